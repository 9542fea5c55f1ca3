#include "src/saver/saver.h"

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/data_folder.h"
#include "engine/core/engine_local.h"
#include "engine/core/log.h"
#include "engine/io/binary_reader.h"
#include "engine/io/binary_writer.h"
#include "engine/io/des_cbc.h"
#include "src/saver/atomic_file.h"
#include "src/saver/save_manager.h"

namespace ba {
namespace {

struct KeyState {
    std::string setting{Saver::kDefaultPassPhrase};
    std::optional<std::string> resolved;
};

// The pass phrase is a setting of each engine (a match of its own).
eng::EngineLocal<KeyState> g_keys;

KeyState& Keys() { return g_keys; }

std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Reused between saves, so a save allocates only what grows the buffers.
eng::EngineLocal<std::vector<std::uint8_t>> g_plain;

std::vector<std::uint8_t>& PlainBuffer() { return g_plain; }

bool ReadWholeFile(const std::filesystem::path& p, std::vector<std::uint8_t>& out, std::string& error) {
    // A folder (or device) under the file's name opens as a stream whose
    // length reads as huge; only a regular file is a save.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) {
        error = "not a regular file: " + p.string();
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        error = "cannot open " + p.string();
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0) {
        error = "cannot read " + p.string();
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        error = "cannot read " + p.string();
        return false;
    }
    return true;
}

DataSave DecodeWithKey(std::span<const std::uint8_t> cipher, std::string_view key) {
    if (key.size() != eng::DesCbc::kKeySize)
        throw SaveFileError(SaveFileError::Reason::BadKey, "the save pass phrase is not 8 bytes long");
    std::vector<std::uint8_t> plain;
    std::string error;
    if (!eng::DesCbc::Decrypt(cipher, Bytes(key), Bytes(key), plain, error))
        throw SaveFileError(SaveFileError::Reason::Cipher, error);
    DataSave store;
    try {
        eng::BinaryReader reader(plain);
        store.Deserialize(reader);
    } catch (const eng::BinaryReadError& e) {
        throw SaveFileError(SaveFileError::Reason::Format, std::string("damaged save data: ") + e.what());
    }
    return store;
}

}  // namespace

void Saver::Configure(std::string passPhrase) {
    Keys().setting = std::move(passPhrase);
    Keys().resolved.reset();
}

const std::string& Saver::Key() {
    KeyState& k = Keys();
    if (!k.resolved) {
        const char* env = std::getenv(kKeyEnvironment);
        std::string chosen = env && *env ? std::string(env) : k.setting;
        if (chosen.size() != eng::DesCbc::kKeySize) {
            eng::Log::Error(std::string("Save pass phrase rejected: it must be 8 bytes long (") +
                            (env && *env ? kKeyEnvironment : "setting") + ")");
            chosen.clear();
        }
        k.resolved = std::move(chosen);
    }
    return *k.resolved;
}

std::filesystem::path Saver::FilePath() { return eng::DataFolder::Path() / "save.dat"; }

bool Saver::Encode(const DataSave& save, std::vector<std::uint8_t>& out, std::string& error) {
    const std::string& key = Key();
    if (key.empty()) {
        error = "no usable pass phrase";
        return false;
    }
    std::vector<std::uint8_t>& plain = PlainBuffer();
    plain.clear();
    eng::BinaryWriter writer(plain);
    save.Serialize(writer);
    return eng::DesCbc::Encrypt(plain, Bytes(key), Bytes(key), out, error);
}

DataSave Saver::Decode(std::span<const std::uint8_t> cipher) { return DecodeWithKey(cipher, Key()); }

bool Saver::WriteTo(const DataSave& save, const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> cipher;
    if (!Encode(save, cipher, error)) return false;
    return WriteFileAtomically(file, cipher, error);
}

void Saver::Save(const DataSave& save) {
    std::string error;
    if (!WriteTo(save, FilePath(), error))
        eng::Log::Error("Error while saving file: " + error + "\n  at ba::Saver::Save");
}

DataSave Saver::Load() { return Load(FilePath()); }

DataSave Saver::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (ec) throw SaveFileError(SaveFileError::Reason::Io, "cannot reach " + file.string() + ": " + ec.message());
        return DataSave{};
    }
    std::vector<std::uint8_t> cipher;
    std::string error;
    if (!ReadWholeFile(file, cipher, error)) throw SaveFileError(SaveFileError::Reason::Io, error);
    return Decode(cipher);
}

void Saver::Clear() {
    SaveManager::Clear();
    std::error_code ec;
    std::filesystem::remove(FilePath(), ec);
    if (ec) eng::Log::Error("Error: " + ec.message());
}

void Saver::EncryptFile(const std::filesystem::path& filePath, std::string_view key) {
    std::vector<std::uint8_t> plain, cipher;
    std::string error;
    if (key.size() != eng::DesCbc::kKeySize) throw SaveFileError(SaveFileError::Reason::BadKey, "the pass phrase is not 8 bytes long");
    if (!ReadWholeFile(filePath, plain, error)) throw SaveFileError(SaveFileError::Reason::Io, error);
    if (!eng::DesCbc::Encrypt(plain, Bytes(key), Bytes(key), cipher, error) || !WriteFileAtomically(filePath, cipher, error))
        throw SaveFileError(SaveFileError::Reason::Io, error);
}

std::vector<std::uint8_t> Saver::DencryptFile(const std::filesystem::path& filePath, std::string_view key) {
    std::vector<std::uint8_t> cipher, plain;
    std::string error;
    if (key.size() != eng::DesCbc::kKeySize) throw SaveFileError(SaveFileError::Reason::BadKey, "the pass phrase is not 8 bytes long");
    if (!ReadWholeFile(filePath, cipher, error)) throw SaveFileError(SaveFileError::Reason::Io, error);
    if (!eng::DesCbc::Decrypt(cipher, Bytes(key), Bytes(key), plain, error)) throw SaveFileError(SaveFileError::Reason::Cipher, error);
    return plain;
}

}  // namespace ba
