#include "src/saver/save_cli.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/io/data_folder_access.h"
#include "src/saver/save_json.h"
#include "src/saver/saver.h"

namespace ba {
namespace {

std::filesystem::path SaveFile(const SaveCommandOptions& o) {
    return o.file.empty() ? Saver::FilePath() : std::filesystem::path(o.file);
}

// A JSON file this large cannot describe a save file under the limit.
constexpr std::uintmax_t kMaxJsonBytes = 4 * Saver::kMaxFileBytes;

bool ReadText(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
        // Standard input, within the same limit as a file.
        text.clear();
        char buffer[1 << 16];
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
            if (text.size() > kMaxJsonBytes) {
                error = "standard input holds more than a save file's JSON can be (" + std::to_string(kMaxJsonBytes) +
                        " bytes)";
                return false;
            }
        }
        if (std::cin.bad()) {
            error = "cannot read standard input";
            return false;
        }
        return true;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot open " + path + ": " + ec.message();
        return false;
    }
    if (size > kMaxJsonBytes) {
        error = path + " is " + std::to_string(size) + " bytes, more than a save file's JSON can be (" +
                std::to_string(kMaxJsonBytes) + ")";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.resize(static_cast<std::size_t>(size));
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

// The data folder in use, or one a game has used (it holds the writer's lock file).
bool IsDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto normal = [&ec](const std::filesystem::path& p) {
        return std::filesystem::absolute(p, ec).lexically_normal();
    };
    if (normal(folder) == normal(eng::DataFolder::Path()) ||
        std::filesystem::equivalent(folder, eng::DataFolder::Path(), ec))
        return true;
    return std::filesystem::is_regular_file(
        std::filesystem::symlink_status(folder / eng::DataFolderAccess::kLockFileName, ec));
}

// Standard output can fail too (a full disk, a closed pipe).
int Finish(std::ostream& out, std::ostream& err, const char* verb) {
    out.flush();
    if (out) return 0;
    err << "save " << verb << ": cannot write standard output\n";
    return 1;
}

// Reads only: nothing in the data folder is locked, moved or created.
int Dump(const SaveCommandOptions& o, std::ostream& out, std::ostream& err) {
    std::filesystem::path file = SaveFile(o);
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        err << "save dump: cannot reach " << file.string() << ": " << ec.message() << "\n";
        return 1;
    }
    if (!std::filesystem::is_regular_file(status)) {
        err << "save dump: no save file at " << file.string() << "\n";
        return 1;
    }
    try {
        DataSave store = Saver::Load(file);
        out << StoreToJsonText(store);
        return Finish(out, err, "dump");
    } catch (const SaveFileError& e) {
        err << "save dump: cannot read " << file.string() << ": " << e.what() << "\n";
        return 1;
    }
}

// The JSON reader builds the whole document before the store: up to about
// 24 times the text's size was measured (numbers in long arrays), so 32 are
// asked for. Running out inside the library's parser cannot be caught
// cleanly (its values free themselves with memory of their own), so a
// memory limit too low for that is told before reading starts.
constexpr std::uint64_t kJsonMemoryFactor = 32;

std::string MemoryProblem(std::size_t textBytes) {
    std::uint64_t limit = RLIM_INFINITY;
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit r {};
        if (::getrlimit(resource, &r) == 0 && r.rlim_cur != RLIM_INFINITY)
            limit = std::min<std::uint64_t>(limit, r.rlim_cur);
    }
    const std::uint64_t needed = kJsonMemoryFactor * textBytes + (64u << 20);
    if (limit == RLIM_INFINITY || needed <= limit) return {};
    return "reading " + std::to_string(textBytes) + " bytes of JSON takes up to " + std::to_string(needed >> 20) +
           " MB, more than the memory limit of " + std::to_string(limit >> 20) + " MB; nothing was written";
}

int Write(const SaveCommandOptions& o, std::ostream& err) {
    const std::string& jsonPath = o.jsonFile;
    std::string text, error;
    if (!ReadText(jsonPath, text, error)) {
        err << "save write: " << error << "\n";
        return 1;
    }
    if (const std::string problem = MemoryProblem(text.size()); !problem.empty()) {
        err << "save write: " << jsonPath << ": " << problem << "\n";
        return 1;
    }
    DataSave store;
    if (!StoreFromJsonText(text, store, error)) {
        err << "save write: " << jsonPath << ": " << error << "\n";
        return 1;
    }
    std::filesystem::path file = SaveFile(o);
    // One writer per data folder: a game (or another tool) using it keeps
    // it. Any other folder is someone else's: the file is written atomically
    // there, and nothing else in it is made, locked or removed.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (IsDataFolder(folder) && !eng::DataFolderAccess::Lock(folder, &error)) {
        err << "save write: " << error << "\n";
        return 1;
    }
    if (!Saver::WriteTo(store, file, error)) {
        err << "save write: cannot write " << file.string() << ": " << error << "\n";
        return 1;
    }
    err << "wrote " << store.EntryCount() << " entries to " << file.string() << "\n";
    return 0;
}

}  // namespace

int RunSaveCommand(const SaveCommandOptions& options, std::ostream& out, std::ostream& err) {
    // The data folder and the pass phrase are an engine's settings: the
    // caller's, or those a fresh engine starts with.
    std::optional<eng::Engine> own;
    if (!eng::Engine::HasCurrent()) own.emplace();
    try {
        return options.verb == SaveCommandOptions::Verb::Dump ? Dump(options, out, err) : Write(options, err);
    } catch (const std::bad_alloc&) {
        // Nothing was written: a file is replaced only once it is complete.
        err << "save " << (options.verb == SaveCommandOptions::Verb::Dump ? "dump" : "write")
            << ": not enough memory; nothing was written\n";
        return 1;
    }
}

}  // namespace ba
