#pragma once
// The Projections menu's commands as the windows reach them: Project draws
// the chosen scenarios with the fit's trajectory, Project With Conf. Ints
// one scenario with the bootstrap band.
class clsMethManager;

// Asks for scenarios and, when some were chosen, projects them with the fit.
void ProjectScenarios(clsMethManager& meth);
// Asks for one scenario and, when one was chosen, projects it with its band.
void ProjectWithConfInts(clsMethManager& meth);
