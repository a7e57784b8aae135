#pragma once
// A stand-in for a model and its ModelRecord, and the steps of logging its
// fit and reloading a fit's block, so the layout of a whole .mv3 file with
// logged fits can be tested and fuzzed through the production open and save
// (modDataSetFile) without a real model.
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

// Logging the current fit of a model bound to data: a new fit named sName
// (asked for when empty) whose block is appended to the working copy, then
// the production save (SaveAsMIVO3). nullptr when the user cancelled.
clsFit* LogCurrentFit(clsMIVOData& data, StandInModel& model, const std::string& sName);

// Reloading a logged fit's block into the model (bound to data) and the
// data set.
void ReloadFit(clsMIVOData& data, clsFit& fit, StandInModel& model);

}  // namespace mv3harness
