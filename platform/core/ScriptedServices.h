#pragma once
// A scripted implementation of every seam, for tests: answers come from
// queues, everything shown is recorded. Constructing one installs it;
// destroying it restores what was installed before. Each family's doubles,
// with what a test queues and reads, are in its own header.
#include "ScriptedFitSeams.h"
#include "ScriptedGraphSeams.h"
#include "ScriptedSystemServices.h"
#include "ScriptedUserBoxes.h"

namespace mivo {

class ScriptedServices final : public ScriptedUserBoxes,
                               public ScriptedSystemServices,
                               public ScriptedGraphSeams,
                               public ScriptedFitSeams {
  public:
    ScriptedServices();
    ~ScriptedServices() override;
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

  private:
    ServiceTable previous_;
};

}  // namespace mivo
