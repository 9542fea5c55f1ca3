#pragma once
// The service backends the services front uses. The platform installs its set
// at start-up (and an empty set before its backends go); every gap is served
// by a silent stand-in, so the front never checks for a missing service. Each
// engine has its own set: these install into and read the current engine's.
#include "engine/services/service_backends.h"

namespace ba {

// Replaces the whole set; the backends must outlive their installation.
void InstallServiceBackends(const eng::ServiceBackends& backends);
// The installed set with every gap filled.
const eng::ServiceBackends& Services();

}  // namespace ba
