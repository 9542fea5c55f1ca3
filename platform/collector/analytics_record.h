#pragma once
// One analytics event of the services front as it leaves the device: which
// of the front's calls made it (its kind: "design", "custom", "progression"
// or "publisher"), its name, its parameters and when it happened.
#include <cstdint>
#include <string>

#include "engine/services/service_backends.h"

namespace ba::collector {

struct AnalyticsRecord {
    std::string kind;
    std::string name;
    eng::ServiceParameters attributes;
    std::int64_t unixNanos = 0;  // wall-clock time of the event
};

// Now on the wall clock, in nanoseconds since 1970.
std::int64_t NowUnixNanos();

}  // namespace ba::collector
