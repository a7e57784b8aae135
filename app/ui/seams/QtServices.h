#pragma once
// Every Qt implementation of the seams, owned in one place. Constructing one
// installs them all over what is installed; destroying it restores what was
// installed before. The clock and chance have none (the headless ones are
// the system's own), and the model-graph sink is the main window's graph
// collection, which the window installs when it is made.
#include <memory>

#include "Seams.h"

class QtFitServices;

class QtServices {
  public:
    QtServices();
    ~QtServices();
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    // The table of the Qt implementations, as installed.
    const mivo::ServiceTable& Table() const { return table_; }
    // The fit's windows, for a test that looks into the report.
    QtFitServices& Fit();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    mivo::ServiceTable table_;
    mivo::ServiceTable previous_;
};
