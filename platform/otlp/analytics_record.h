#pragma once
// One analytics event of the services front as it leaves the device: which
// of the front's calls made it (its kind: "design", "custom", "progression"
// or "publisher"), its name, its parameters and when it happened; and the
// sink that takes records.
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

// Where records go once made: a collector's exporter (a thread of its own on
// the desktop, the page's requests in a browser). Add must never block.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void Add(const AnalyticsRecord& record) = 0;
};

}  // namespace ba::collector
