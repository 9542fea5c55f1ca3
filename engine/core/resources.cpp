/*
 * Turns a resource path into a file under the assets root, and that file into text or JSON. The
 * root is found by a search on first use and kept in the current engine's State; SetRoot and
 * SetExecutablePath clear the searched flag so that the next Root() searches again. LoadJson goes
 * through LoadText and Find, then ParseJson, which checks the JSON limits before it parses.
 * Failures travel as the error text of a Loaded value, and LoadJson also logs them. Root and the
 * calls built on it need a current engine.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/json_limits.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace eng::Resources {
namespace {

// The root settings of one engine; resolved means something only while searched is true.
struct State {
    fs::path explicitRoot;
    fs::path exe;
    fs::path resolved;
    bool searched = false;
};

State& S() { return Engine::Current().Subsystem<State>(); }

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing.
bool IsDir(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A path given to SetExecutablePath wins over the system's link. S() needs a current engine, hence
// the HasCurrent test first. A failed link read gives an empty path, and Search then skips the
// folders around the program.
fs::path ExePath() {
    if (Engine::HasCurrent() && !S().exe.empty()) return S().exe;
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : p;
}

// This file sits at engine/core/ of the source tree.
fs::path SourceAssets() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets"; }

fs::path Search() {
    if (Engine::HasCurrent() && !S().explicitRoot.empty()) return S().explicitRoot;
    if (const char* env = std::getenv("BUFFARENA_ASSETS_DIR"); env && *env) {
        if (!IsDir(env)) Log::Warning(std::string("BUFFARENA_ASSETS_DIR is not a folder: ") + env);
        // Returned even when it is not a folder: the setting ends the search, so a wrong one shows
        // up as resources not found, not as files from one of the later places.
        return env;
    }
    fs::path exe = ExePath();
    if (!exe.empty()) {
        // An installed program (PREFIX/bin) keeps its assets in
        // PREFIX/share/buffarena; this comes first, as the folders above the
        // program (a home folder, say) may hold an "assets" of another kind.
        fs::path installed = exe.parent_path().parent_path() / "share" / "buffarena" / "assets";
        // /usr/bin/buffarena gives /usr/share/buffarena/assets; a program in a folder not called
        // "bin" skips this place.
        if (exe.parent_path().filename() == "bin" && IsDir(installed)) return installed;
        fs::path dir = exe.parent_path();
        // Step 0 is the program's own folder, so /a/b/c/app tries /a/b/c/assets, /a/b/assets,
        // /a/assets and /assets. The filesystem root is its own parent, which the break catches.
        for (int up = 0; up <= 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
            if (IsDir(dir / "assets")) return dir / "assets";
            if (dir == dir.parent_path()) break;
        }
    }
    if (IsDir(SourceAssets())) return SourceAssets();
    return fs::path("assets");
}

// Line and column (both from 1) of a byte offset in text.
void LineColumn(std::string_view text, std::size_t offset, std::size_t* line, std::size_t* column) {
    offset = std::min(offset, text.size());
    *line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++*line;
            lineStart = i + 1;
        }
    *column = offset - lineStart + 1;
}

}  // namespace

fs::path RootBeforeEngine() { return Engine::HasCurrent() ? Root() : Search(); }

std::string OverLimitJson(const fs::path& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    // Each step of the walk writes ec afresh, so a file whose type or size cannot be read is
    // skipped without ending the loop; a failed step does end it.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string ext = p.extension().string();
        if ((ext != ".json" && ext != ".txt") || !it->is_regular_file(ec)) continue;
        const std::uintmax_t size = it->file_size(ec);
        if (ec) continue;
        // The size is tested before the file is read, so an oversized one is not pulled into
        // memory.
        if (size > JsonLimits::kMaxBytes)
            return p.string() + ": is " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(JsonLimits::kMaxBytes) + " allowed";
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        if (std::string problem = JsonLimits::Problem(ss.str()); !problem.empty()) return p.string() + ": " + problem;
    }
    return {};
}

// The reference is to the engine's stored path, so its value can change when Root() runs again
// after SetRoot or SetExecutablePath.
const fs::path& Root() {
    State& s = S();
    if (!s.searched) {
        s.resolved = Search();
        s.searched = true;
    }
    return s.resolved;
}

void SetRoot(const fs::path& folder) {
    S().explicitRoot = folder;
    S().searched = false;
    if (!folder.empty() && !IsDir(folder)) Log::Warning("Assets folder does not exist: " + folder.string());
}

// Made absolute at once, so that a later change of working directory does not alter its meaning;
// if that fails, the path is kept as given.
void SetExecutablePath(const fs::path& exe) {
    std::error_code ec;
    fs::path abs = fs::absolute(exe, ec);
    S().exe = ec ? exe : abs;
    S().searched = false;
}

std::optional<fs::path> Find(std::string_view resourcePath) {
    if (resourcePath.empty()) return std::nullopt;
    fs::path base = Root() / fs::path(std::string(resourcePath));
    if (IsFile(base)) return base;
    for (const char* ext : {".json", ".txt"}) {
        fs::path p = base;
        // The extension is appended, not swapped, so "a.b" leads to "a.b.json".
        p += ext;
        if (IsFile(p)) return p;
    }
    return std::nullopt;
}

std::vector<std::string> List(std::string_view resourceFolder) {
    std::vector<std::string> out;
    fs::path dir = Root() / fs::path(std::string(resourceFolder));
    std::error_code ec;
    if (!IsDir(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::string stem = e.path().stem().string();
        if (stem.empty() || stem[0] == '.') continue;
        out.push_back(resourceFolder.empty() ? stem : std::string(resourceFolder) + "/" + stem);
    }
    std::sort(out.begin(), out.end());
    // Basic.json and Basic.txt share the stem "Basic" and must give one entry; unique drops only
    // equal neighbours, so the sort has to come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Loaded<std::string> LoadText(std::string_view resourcePath) {
    Loaded<std::string> r;
    auto file = Find(resourcePath);
    if (!file) {
        r.error = "Resource not found: \"" + std::string(resourcePath) + "\" under " + Root().string();
        return r;
    }
    // Binary mode keeps line endings as stored, so the byte positions in JSON errors match the
    // file.
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        r.error = "Cannot read " + file->string();
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    r.value = ss.str();
    return r;
}

Loaded<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName) {
    Loaded<nlohmann::json> r;
    if (std::string problem = JsonLimits::Problem(text); !problem.empty()) {
        r.error = std::string(sourceName) + ": " + problem + "; it is not read";
        return r;
    }
    // parse_error derives from json::exception, so its handler must stand first or the line and
    // column would be lost.
    try {
        r.value = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // byte is the 1-based position of the offending character.
        std::size_t line = 0, column = 0;
        // The 1-based position becomes an offset; 0 stays 0, as subtracting 1 from the unsigned
        // value would wrap round.
        LineColumn(text, e.byte == 0 ? 0 : e.byte - 1, &line, &column);
        std::string what = e.what();
        // Drop the library's own "[json.exception.parse_error.101] parse error at line 1, column 2: ".
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        r.error = std::string(sourceName) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1E400") is valid JSON the reader cannot hold.
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        r.value = nlohmann::json();
        r.error = std::string(sourceName) + ": " + what;
    }
    return r;
}

Loaded<nlohmann::json> LoadJson(std::string_view resourcePath) {
    Loaded<nlohmann::json> r;
    auto text = LoadText(resourcePath);
    if (!text) {
        r.error = text.error;
        Log::Error(r.error);
        return r;
    }
    // Looked up again only to put the full path in the error message.
    auto file = Find(resourcePath);
    r = ParseJson(text.value, file ? file->string() : std::string(resourcePath));
    if (!r) Log::Error("Bad JSON in " + r.error);
    return r;
}

}  // namespace eng::Resources
