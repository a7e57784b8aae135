#pragma once
// The saved-fits window apart from its widgets: the rows and label that
// list the fits logged in the data set, the states of its three commands,
// and the commands themselves (add the current fit, delete a logged fit,
// load one as the current fit). Each command tells the user of a failure
// once and writes it to the error log.
#include <string>
#include <vector>

#include "PELK_Error.h"

class clsMIVOData;
class clsMethManager;

struct SavedFitRow {
    std::string name, model, fit, date, time;
    bool operator==(const SavedFitRow&) const = default;
};

// The logging date of a fit as the list shows it, from its date value (days
// since 30 December 1899); empty for a fit without a date.
std::string LoggedDateText(double theDate);

class SavedFits {
  public:
    static constexpr int32_t kHelpContext = 102;

    SavedFits(clsMethManager& meth, clsMIVOData& data) : meth_(meth), data_(data) {}

    // One row per logged fit, in log order: the name without surrounding
    // blanks, the model and error-model names ("?" for a code out of
    // range), the date (none for a fit without one) and time of logging.
    std::vector<SavedFitRow> Rows() const;
    // "Currently there are n saved fits."
    std::string Label() const;
    bool AddEnabled() const;
    bool LoadEnabled() const;
    bool DeleteEnabled() const { return LoadEnabled(); }

    // Logs the current fit under a name the user gives.
    void Add();
    // Asks, then deletes the named fit and rebuilds the file; a failed
    // rebuild leaves the fit in the log and the file as it was.
    void Delete(const std::string& name);
    // Asks before replacing a current fit (and unsaved data), then makes the
    // named fit the current one. True when it was loaded.
    bool Load(const std::string& name);

  private:
    clsMethManager& meth_;
    clsMIVOData& data_;
    PELK_Error err_;
};
