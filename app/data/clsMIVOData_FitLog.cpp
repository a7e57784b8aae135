// Looking up logged fits, and keeping the log as it was when a change of it
// fails half way.
#include "Convert.h"
#include "clsFit.h"
#include "clsMIVOData.h"

clsFit* clsMIVOData::FindLoggedFit(const std::string& sFitName) {
    const std::string wanted = mivo::Trim(sFitName);
    for (auto& [key, fit] : fits_)
        if (mivo::Trim(fit->FitName()) == wanted) return fit.get();
    return nullptr;
}

clsMIVOData::FitLogState clsMIVOData::SaveFitLog() const {
    FitLogState s;
    for (const auto& [key, fit] : fits_) s.fits.push_back(*fit);
    s.dirty = d_.isDirty;
    return s;
}

void clsMIVOData::RestoreFitLog(const FitLogState& state) {
    FitCollection fits;
    for (const clsFit& f : state.fits) {
        auto fit = std::make_unique<clsFit>(f);
        const std::string key = fit->FitName();
        fits.Add(std::move(fit), key);
    }
    fits_ = std::move(fits);
    d_.isDirty = state.dirty;
}
