#pragma once
// Column numbers of the data set, the missing-value marker and the flags that
// tell the computed columns from the data columns.
#include <cstdint>

#include "Array1.h"

// Columns 1 to 9 hold the user's data; 10 to 15 are filled by the models.
enum DataColumn : int32_t {
    Tot_Catch_wt = 1,
    Tot_Catch_Nums = 2,
    Mean_Wt = 3,
    Effort_ = 4,
    Catch_Wt = 5,
    Catch_Nums = 6,
    Abund_Index = 7,
    Var_Abund_Index = 8,
    Recruit_Index = 9,
    Exp_CPUE = 10,
    Obs_CPUE = 11,
    Exp_Catch_Wt = 12,
    Exp_Catch_Nums = 13,
    Pop_Wt = 14,
    Pop_Nums = 15,
};

inline constexpr int32_t NumDataColumns = 15;
inline constexpr int32_t MaxPeriods = 200;

// The value of an empty cell.
inline constexpr float MissingValue = -1.0f;

// Boolean arrays hold one byte per flag (1 True, 0 False): the standard
// vector of bool hands out no references to its elements.
using FlagArray = mivo::Array1<uint8_t>;

// True for the computed columns 10 to 15. Filled by InitDataStatics.
extern FlagArray gCalcCol;

// Fills gCalcCol; filling it again changes nothing.
void InitDataStatics();
