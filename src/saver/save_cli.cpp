#include "src/saver/save_cli.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/data_folder.h"
#include "engine/io/data_folder_access.h"
#include "src/saver/save_json.h"
#include "src/saver/saver.h"

namespace ba {
namespace {

constexpr const char* kUsage =
    "usage: buffarena save dump [FILE] [--file PATH] [--data-dir DIR]\n"
    "       buffarena save write JSON-FILE [FILE] [--file PATH] [--data-dir DIR]\n"
    "\n"
    "dump   prints the save file as one JSON object with the members bool, byte,\n"
    "       short, int, long, float, string, vector3, array and dictionary, each\n"
    "       from full key (key_tag) to value, in the file's order.\n"
    "write  builds a save file from JSON of the same shape (replacing FILE).\n"
    "\n"
    "FILE defaults to save.dat in the data folder (--data-dir, BUFFARENA_DATA_DIR).\n"
    "The pass phrase is the game's setting, or BUFFARENA_SAVE_KEY when set.\n"
    "Exit codes: 0 done, 1 failed, 2 bad usage.\n";

struct Options {
    std::string verb;
    std::vector<std::string> positional;
    std::optional<std::string> file;
    std::optional<std::string> dataDir;
    bool help = false;
};

// Empty text when the arguments parse; the message otherwise.
std::string Parse(const std::vector<std::string>& args, Options& o) {
    std::size_t i = !args.empty() && args[0] == "save" ? 1 : 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--file" || a == "--data-dir") {
            if (i + 1 >= args.size()) return a + " needs a value";
            (a == "--file" ? o.file : o.dataDir) = args[++i];
        } else if (a.rfind("--file=", 0) == 0) {
            o.file = a.substr(7);
        } else if (a.rfind("--data-dir=", 0) == 0) {
            o.dataDir = a.substr(11);
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else if (o.verb.empty()) {
            o.verb = a;
        } else {
            o.positional.push_back(a);
        }
    }
    if (o.help) return {};
    if (o.verb.empty()) return "missing command (dump or write)";
    if (o.verb != "dump" && o.verb != "write") return "unknown command " + o.verb;
    std::size_t want = o.verb == "dump" ? 0 : 1;
    if (o.positional.size() < want) return "write needs a JSON file";
    std::size_t extra = o.positional.size() - want;
    if (extra > 1 || (extra == 1 && o.file)) return "too many file arguments";
    if (extra == 1) o.file = o.positional.back();
    return {};
}

std::filesystem::path SaveFile(const Options& o) {
    if (o.dataDir) eng::DataFolder::Set(*o.dataDir);
    return o.file ? std::filesystem::path(*o.file) : Saver::FilePath();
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
int Dump(const Options& o, std::ostream& out, std::ostream& err) {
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

int Write(const Options& o, std::ostream& out, std::ostream& err) {
    const std::string& jsonPath = o.positional.front();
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
    out << "wrote " << store.EntryCount() << " entries to " << file.string() << "\n";
    return Finish(out, err, "write");
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    std::string problem = Parse(args, o);
    if (!problem.empty()) {
        err << "save: " << problem << "\n" << kUsage;
        return 2;
    }
    if (o.help) {
        out << kUsage;
        return 0;
    }
    return o.verb == "dump" ? Dump(o, out, err) : Write(o, out, err);
}

}  // namespace ba
