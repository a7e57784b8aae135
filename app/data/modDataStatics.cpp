/*
 * Flags the computed columns; until InitDataStatics runs, all count as data.
 */
#include "modDataStatics.h"

FlagArray gCalcCol(NumDataColumns, 0);

void InitDataStatics() {
    for (int32_t c = 1; c <= NumDataColumns; ++c) gCalcCol(c) = c >= Exp_CPUE;
}
