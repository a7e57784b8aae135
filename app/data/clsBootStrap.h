#pragma once
// A model's bootstrap replicates: 8 parameter rows (ParamIndex) by up to
// 1000 replicates, in the order made, and per row a sorted copy for
// percentiles. Only the unsorted table is stored, as the BootStrapRecord at
// the end of a logged fit's block.
#include <cstdint>
#include <optional>

#include "Array1.h"
#include "IObjectIO.h"

inline constexpr int32_t NumParamRows = 8;
inline constexpr int16_t MaxReplicates = 1000;

class clsBootStrap : public IObjectIO {
  public:
    clsBootStrap();

    // Replicate j of row i: empty when never written. Writes convert to a
    // Single (error 6 beyond its range); an empty value is stored as 0.
    std::optional<float> BS(int32_t i, int16_t j) const;
    void BS(int32_t i, int16_t j, std::optional<double> vData);
    // The j-th smallest of row i as the last SortBS(i) left it.
    std::optional<float> SortedBS(int32_t i, int16_t j) const;
    void SortedBS(int32_t i, int16_t j, std::optional<double> vData);

    // Sorts the leading filled replicates of row p into SortedBS; cells of
    // SortedBS above their count keep their values. Error 9 for a row
    // outside 1..8 or a row whose first replicate is empty.
    void SortBS(int32_t p);
    // The replicate whose value the last SortBS(i) put in SortedBS(i, j):
    // equal values keep the order in which their replicates were made.
    // Empty where no sort filled the cell.
    std::optional<int16_t> SortedFrom(int32_t i, int16_t j) const;

    // Empties both tables, so the rows of a new run never mix with
    // replicates that an earlier, longer run left behind.
    void NewRun();

    // Writes or reads the BootStrapRecord at lseek (1 when below 1) through
    // the shared target or source file; lseek comes back after the record.
    void Save(int32_t& lseek);
    void Read(int32_t& lseek);

    // IObjectIO
    void FNo(int16_t fno) override { fno_ = fno; }
    int16_t FNo() const override { return fno_; }
    IOStatus WriteMe() override;
    IOStatus ReadMe() override;

  private:
    using Table = mivo::Array2<std::optional<float>>;
    static Table EmptyTable();

    Table bs_;
    Table sorted_;
    mivo::Array2<std::optional<int16_t>> from_;
    int16_t fno_ = 0;
    int32_t pos_ = 1;
};
