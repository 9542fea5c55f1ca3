/*
 * Describes a lab run by its build and the hashes of its tuning, and explains in words how two
 * such descriptions differ.
 */
#include "platform/headless/lab_fingerprint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/build_info.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace ba {

nlohmann::ordered_json LabFingerprint(const BalanceOptions& o) {
    nlohmann::ordered_json f;
    f["version"] = eng::BuildInfo::Version();
    f["commit"] = eng::BuildInfo::Commit();
    f["buildType"] = eng::BuildInfo::Type();
    // B is null without a compare directory, so a run of A alone never equals a run that compares
    // two variants.
    f["tuning"] = {
        {"A", TuningHash(o.assetsDir)},
        {"B", o.compareDir.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(TuningHash(o.compareDir))}};
    return f;
}

// Empty means equal; otherwise the text names only the first difference found, build before
// tuning.
std::string FingerprintDifference(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    if (a == b) return {};
    if (!a.is_object() || !b.is_object()) return "one of them has no fingerprint";
    // A missing key reads as null here, so it matches a stored null instead of throwing.
    for (const char* key : {"version", "commit", "buildType"})
        if (a.value(key, nlohmann::ordered_json()) != b.value(key, nlohmann::ordered_json()))
            return std::string(key) + " " + a.value(key, nlohmann::ordered_json()).dump() + " vs " +
                   b.value(key, nlohmann::ordered_json()).dump();
    for (const char* v : {"A", "B"}) {
        const nlohmann::ordered_json ta =
            a.value("tuning", nlohmann::ordered_json::object()).value(v, nlohmann::ordered_json());
        const nlohmann::ordered_json tb =
            b.value("tuning", nlohmann::ordered_json::object()).value(v, nlohmann::ordered_json());
        if (ta != tb) return std::string("tuning ") + v + " " + ta.dump() + " vs " + tb.dump();
    }
    // Reached when the difference lies outside the keys checked above, such as an additional one.
    return "fingerprints differ: " + a.dump() + " vs " + b.dump();
}

}  // namespace ba
