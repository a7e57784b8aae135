#pragma once
// One projection scenario: a title, the future value of each period of the
// data set (effort, total catch weight or total catch numbers) and the
// population trajectory the model computed under it. Stored as one
// ScenarioRecord after the data set's record.
#include <cstdint>
#include <string>

#include "Array1.h"
#include "IObjectIO.h"
#include "Variant.h"

class IMethod;
class clsMIVOData;

inline constexpr int32_t ScenarioCells = 201;
inline constexpr int16_t ScenarioTitleLength = 30;

class clsProjScenario : public IObjectIO {
  public:
    clsProjScenario();

    const std::string& Title() const { return title_; }
    void Title(const std::string& vData) { title_ = vData; }
    // 0 effort, 1 total catch weight, 2 total catch numbers.
    int32_t VecType() const { return vecType_; }
    void VecType(int32_t eData) { vecType_ = eData; }

    // A cell never written holds the Integer 0; a written cell a Long,
    // rounded half to even (error 6 beyond the Long range). Error 9
    // outside 1..201.
    mivo::Variant Vector(int32_t vIndex) const;
    void Vector(int32_t vIndex, double vData);

    float PopTraj(int32_t vIndex) const;
    void PopTraj(int32_t vIndex, double vData);

    // PopTraj(t) := oMeth.Nt(t) for t = 1 to oData.NDPoints(); the model
    // raises for a t beyond its stock values.
    void CalcPopTraj(IMethod& oMeth, const clsMIVOData& oData);

    // Writes or reads the ScenarioRecord at lseek exactly as given; lseek
    // comes back after the record.
    void Save(int32_t& lseek);
    void Read(int32_t& lseek);

    // IObjectIO
    void FNo(int16_t fno) override { fno_ = fno; }
    int16_t FNo() const override { return fno_; }
    IOStatus WriteMe() override;
    IOStatus ReadMe() override;

  private:
    std::string title_;
    mivo::Array1<mivo::Variant> vector_;
    int32_t vecType_ = 0;
    mivo::Array1<float> popTraj_;
    int16_t fno_ = 0;
    int32_t pos_ = 0;
};
