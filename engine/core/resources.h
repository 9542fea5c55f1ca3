#pragma once
// Resources by path under the assets root, and the engine's JSON reader.
//
// A resource path is relative to the root and may leave out the extension:
// "RankProgress" finds "RankProgress.json" (or ".txt", or the bare name).
// The root is, in this order: the folder given to SetRoot, the environment
// variable BUFFARENA_ASSETS_DIR, PREFIX/share/buffarena/assets for a program
// installed as PREFIX/bin/buffarena, an "assets" folder next to the
// executable (or up to three folders above it), the source tree's "assets"
// folder, and "./assets". Each engine keeps its own root (the calls below
// use the current engine's).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng::Resources {

// The root in use (resolved on first use, then kept until SetRoot).
const std::filesystem::path& Root();
// Overrides every other source of the root; an empty path re-runs the search.
void SetRoot(const std::filesystem::path& folder);
// Lets the search look next to the running program (argv[0] or /proc/self/exe).
void SetExecutablePath(const std::filesystem::path& exe);

// The root that Root() would find, also before any engine exists (for a
// check that runs before a command sets anything up).
std::filesystem::path RootBeforeEngine();
// The first JSON or text file under folder (recursively) that is larger or
// nests deeper than the JSON limits allow, as "<file>: <what is wrong>";
// empty when every file is within them. Run before a game or a tool reads
// a folder of assets, so that no reader meets such a file.
std::string OverLimitJson(const std::filesystem::path& folder);

// The file a resource path names, when it exists (empty otherwise).
std::optional<std::filesystem::path> Find(std::string_view resourcePath);
// Resource paths (without extension, '/'-separated, sorted) of every file
// directly under a resource folder, e.g. "CharacterData" -> "CharacterData/Basic".
// Empty when the folder is missing; hidden files are left out.
std::vector<std::string> List(std::string_view resourceFolder);

// A loaded resource or the reason it could not be loaded.
template <class T>
struct Loaded {
    T value{};          // T{} on failure
    std::string error;  // empty on success; names the file (and line:column for JSON)
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// The whole text of a resource (bytes as stored).
Loaded<std::string> LoadText(std::string_view resourcePath);
// A resource parsed as JSON. Errors read "<file>:<line>:<column>: <what>".
// Failures are also written to the log as errors.
Loaded<nlohmann::json> LoadJson(std::string_view resourcePath);
// Parses JSON text; sourceName stands for the file in error messages.
// Does not log.
Loaded<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName);

}  // namespace eng::Resources
