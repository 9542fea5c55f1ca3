#include "src/saver/save_cli.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/engine.h"
#include "src/saver/save_json.h"
#include "src/saver/saver.h"

namespace ba {
namespace {

std::filesystem::path SaveFile(const SaveCommandOptions& o) {
    return o.file.empty() ? Saver::FilePath() : std::filesystem::path(o.file);
}

int Dump(const SaveCommandOptions& o, std::ostream& out, std::ostream& err) {
    std::filesystem::path file = SaveFile(o);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        err << "save dump: no save file at " << file.string() << "\n";
        return 1;
    }
    try {
        DataSave store = Saver::Load(file);
        out << StoreToJson(store).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    } catch (const SaveFileError& e) {
        err << "save dump: cannot read " << file.string() << ": " << e.what() << "\n";
        return 1;
    }
}

int Write(const SaveCommandOptions& o, std::ostream& err) {
    const std::string& jsonPath = o.jsonFile;
    std::ifstream in(jsonPath);
    if (!in) {
        err << "save write: cannot open " << jsonPath << "\n";
        return 1;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        err << "save write: " << jsonPath << " is not valid JSON\n";
        return 1;
    }
    DataSave store;
    std::string error;
    if (!StoreFromJson(json, store, error)) {
        err << "save write: " << jsonPath << ": " << error << "\n";
        return 1;
    }
    std::filesystem::path file = SaveFile(o);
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
