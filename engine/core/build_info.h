#pragma once
// What build this program is: results that must not be mixed across builds
// carry these.
namespace eng::BuildInfo {

// The project's version ("0.1.0").
const char* Version();
// The commit the sources were at when built ("-dirty" after it when tracked
// files had changes; "unknown" outside git).
const char* Commit();
// CMake's build type ("Release", "Debug", ...; empty when none was set).
const char* Type();

}  // namespace eng::BuildInfo
