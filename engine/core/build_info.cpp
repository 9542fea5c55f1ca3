#include "engine/core/build_info.h"

#include "engine/core/build_commit.h"  // generated at build time
#include "engine/core/version.h"       // generated from version.h.in

namespace eng::BuildInfo {

const char* Version() { return kVersion; }
const char* Commit() { return kBuildCommit; }
const char* Type() { return kBuildType; }

}  // namespace eng::BuildInfo
