#pragma once
// A whole .mv3 file put together and taken apart the way the fit manager
// and the main window do it (full save through a new temporary file, logging
// a fit, opening through a working copy, reloading a fit's block), with a
// stand-in for a model and its ModelRecord, so the layout of the whole file
// can be tested and fuzzed before the models and the fit manager exist.
#include <cstdint>
#include <optional>
#include <string>

#include "FakeMethod.h"
#include "IObjectIO.h"
#include "clsBootStrap.h"
#include "clsFit.h"
#include "clsMIVOData.h"

namespace mv3harness {

// A model with a short record of its own: WhichMeth, FitOp (Longs), one
// estimate (Double), Q (Variant: Double or Empty), so the record, like the
// real ones, has no fixed length. Failed records return eioFail, as the
// models' do.
class StandInModel : public datatest::FakeMethod, public IObjectIO {
  public:
    double estimate = 0.0;
    std::optional<double> q;
    clsBootStrap bootStrap;
    bool failRecord = false;  // makes the record reads and writes fail

    float Nt(int16_t t) override;
    void Create(clsMIVOData& data) override { data_ = &data; }

    // The fit's block: the record, the data set's fit-block record and the
    // bootstrap record, from fit.Start(); sets fit.TheEnd() and fit.FitOp().
    void SaveAsMIVO3(clsFit& fit) override;
    void OpenAsMIVO3(clsFit& fit) override;

    void Save(int32_t& pos);
    void Read(int32_t& pos);
    void FNo(int16_t fno) override { fno_ = fno; }
    int16_t FNo() const override { return fno_; }
    IOStatus WriteMe() override;
    IOStatus ReadMe() override;

  private:
    clsMIVOData* data_ = nullptr;
    int16_t fno_ = 0;
    int32_t filePos_ = 1;
};

// The full save: header, data-set record and scenarios into a new temporary
// file, the logged fits' blocks copied from the working copy (gSource) behind
// room for their index records, the index records, then the new file copied
// over data.DSFName() and made the working copy.
void FullSave(clsMIVOData& data);

// Logging the current fit of a model bound to data: a new fit named sName
// (asked for when empty) whose block is appended to the working copy, then
// the full save. nullptr when the user cancelled.
clsFit* LogCurrentFit(clsMIVOData& data, StandInModel& model, const std::string& sName);

// Opening: a temporary copy of fileName is read (header, record, scenarios,
// then the announced index records) into the new data set `data`.
void OpenMivo3(clsMIVOData& data, const std::string& fileName);

// Reloading a logged fit's block into the model (bound to data) and the
// data set.
void ReloadFit(clsMIVOData& data, clsFit& fit, StandInModel& model);

}  // namespace mv3harness
