/*
 * Three commands that share one manager and one route: bootstraps are made where needed, the user
 * confirms the interval levels, and only then are the histograms drawn.
 */
#include "IntervalCommands.h"

#include "FitSeams.h"
#include "UserBoxes.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

namespace {
constexpr int32_t kRecalculate = 1945;  // "Confidence Intervals have already been generated, ..."
}

void GenerateConfInts(clsMethManager& meth) {
    // Yes is the starting answer, so without bootstraps the run begins unasked; No keeps the
    // existing ones and goes straight to the display.
    int16_t answer = mivo::vbYes;
    if (meth.IsBSDone())
        answer = mivo::Services::MessageBox().Show(ResText(kRecalculate),
                                                   mivo::vbYesNoCancel + mivo::vbQuestion,
                                                   mivo::kProgramTitle, "", 0);
    if (answer == mivo::vbCancel) return;
    if (answer == mivo::vbYes) meth.GenerateBootStraps();
    if (meth.IsBSDone()) DisplayConfInts(meth);
}

void DisplayConfInts(clsMethManager& meth) {
    if (!meth.IsBSDone()) meth.GenerateBootStraps();
    if (meth.GetUserConfidenceIntervals()) {
        meth.DisplayBootStrapHistograms();
        mivo::Services::MainWindow().EnableControls();
    }
}

void ReportConfInts(clsMethManager& meth) {
    if (!meth.IsBSDone()) meth.GenerateBootStraps();
    // Tested again because the run above can end without bootstraps; the levels are then not
    // asked.
    if (meth.IsBSDone() && meth.GetUserConfidenceIntervals()) meth.DisplayBootStrapHistograms();
}
