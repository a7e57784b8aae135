// The minimiser and bootstrap settings, changed through the options dialog.
#include "Convert.h"
#include "FitSeams.h"
#include "clsMethManager.h"
#include "modMIVOGlobals.h"

void clsMethManager::MinimisationOptions() {
    const mivo::MinimiserOptions current{gMaxIts, mivo::CInt(gNumBootStraps), gFTOL, gXTOL,
                                         gConvergeOn};
    // An empty answer skips the block, so the five globals change together or not at all. The
    // dialog opens on the values now in force, with the replicate count first passed through CInt.
    if (const auto chosen = mivo::Services::OptionsDialog().EditOptions(current)) {
        gFTOL = chosen->ftol;
        gXTOL = chosen->xtol;
        gMaxIts = chosen->maxIts;
        gNumBootStraps = chosen->bs;
        gConvergeOn = chosen->convergeOn;
    }
    mivo::Services::DoEvents();
}
