/*
 * Gathers all four families in one table before a single Install, so instances that overlap must
 * be destroyed in reverse order of construction.
 */
#include "ScriptedServices.h"

namespace mivo {

ScriptedServices::ScriptedServices() {
    ServiceTable t;
    ScriptedUserBoxes::AddTo(t);
    ScriptedSystemServices::AddTo(t);
    ScriptedGraphSeams::AddTo(t);
    ScriptedFitSeams::AddTo(t);
    previous_ = Services::Install(t);
}

ScriptedServices::~ScriptedServices() {
    Services::Install(previous_);
}

}  // namespace mivo
