#pragma once
// The index entry of one logged fit: its name, model, error model, when it
// was logged, and where its block lies in the data-set file. Stored as one
// 88-byte FitIndexRecord.
#include <cstdint>
#include <string>

#include "IObjectIO.h"

inline constexpr int16_t FitNameLength = 50;
inline constexpr int32_t FitIndexRecordLength = 88;

class clsFit : public IObjectIO {
  public:
    clsFit();

    // Name := sFitName padded or cut to 50 characters; date and time := now.
    void Create(const std::string& sFitName);
    void SetDateAndTime();

    // All 50 characters, trailing spaces included. The write pads or cuts to
    // 50 characters of the file's code page, so the name in memory is the
    // name the file gives back.
    const std::string& FitName() const { return fitName_; }
    void FitName(const std::string& sData);

    int32_t MethType() const { return methType_; }
    void MethType(int32_t eData) { methType_ = eData; }
    int32_t FitOp() const { return fitOp_; }
    void FitOp(int32_t eData) { fitOp_ = eData; }
    int32_t Start() const { return start_; }
    void Start(int32_t lData) { start_ = lData; }
    int32_t TheEnd() const { return theEnd_; }
    void TheEnd(int32_t lData) { theEnd_ = lData; }

    // Days since 30 December 1899: the date with no time of day, and the
    // time of day on day 0.
    double TheDate() const { return theDate_; }
    double TheTime() const { return theTime_; }
    int16_t Deleted() const { return deleted_; }

    // Write or read the FitIndexRecord at lseek (1 when below 1); lseek
    // comes back after it. A failure is shown, logged and raised again.
    void Save(int32_t& lseek);
    void Read(int32_t& lseek);

    // IObjectIO
    void FNo(int16_t fno) override { fno_ = fno; }
    int16_t FNo() const override { return fno_; }
    IOStatus WriteMe() override;
    IOStatus ReadMe() override;

  private:
    void Process(int32_t& lseek, bool bRead);

    std::string fitName_;
    int32_t methType_ = 0;
    int32_t fitOp_ = 0;
    double theDate_ = 0.0;
    double theTime_ = 0.0;
    int16_t deleted_ = 0;
    int32_t start_ = 0;
    int32_t theEnd_ = 0;
    int16_t fno_ = 0;
    int32_t pos_ = 1;
};
