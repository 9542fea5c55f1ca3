#include "src/saver/save_cli.h"

#include <filesystem>
#include <fstream>
#include <optional>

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
    if (!std::filesystem::is_regular_file(file, ec)) {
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

int Write(const SaveCommandOptions& o, std::ostream& err) {
    const std::string& jsonPath = o.jsonFile;
    std::string text, error;
    if (!ReadText(jsonPath, text, error)) {
        err << "save write: " << error << "\n";
        return 1;
    }
    DataSave store;
    if (!StoreFromJsonText(text, store, error)) {
        err << "save write: " << jsonPath << ": " << error << "\n";
        return 1;
    }
    std::filesystem::path file = SaveFile(o);
    // One writer per folder: a game (or another tool) using it keeps it.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!eng::DataFolderAccess::Lock(folder, &error)) {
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
    return options.verb == SaveCommandOptions::Verb::Dump ? Dump(options, out, err) : Write(options, err);
}

}  // namespace ba
