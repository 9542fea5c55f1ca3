/*
 * Turns a store into DES-CBC ciphertext and back, and moves it between memory and disk. A save
 * runs from Save through SaveAsked and WriteTo to Encode, which serializes into a buffer kept per
 * engine and enciphers that; a load runs from Load through Decode to DecodeWithKey, which
 * deciphers and parses. Both directions take the pass phrase from Key, which keeps its answer
 * until Configure drops it. The save path reports failure by false, the load path by SaveFileError
 * with a reason. EncryptFile and DencryptFile stand apart: their key comes from the caller and
 * they treat the content as plain bytes.
 */
#include "src/saver/saver.h"

#include <cstdlib>
#include <optional>

#include "engine/core/data_folder.h"
#include "engine/core/engine_local.h"
#include "engine/core/log.h"
#include "engine/io/binary_reader.h"
#include "engine/io/binary_writer.h"
#include "engine/io/data_folder_access.h"
#include "engine/io/des_cbc.h"
#include "engine/io/file_read.h"
#include "engine/io/file_write.h"

namespace ba {
namespace {

// The built-in default of the pass phrase setting; files written with it
// must stay readable, so it keeps its value.
constexpr std::string_view kDefaultPassPhrase = "MorloKey";

struct KeyState {
    std::string setting{kDefaultPassPhrase};
    // Three states: no value means not looked up yet, an empty text means looked up and rejected,
    // anything else is a usable key.
    std::optional<std::string> resolved;
};

// The pass phrase is a setting of each engine (a match of its own).
eng::EngineLocal<KeyState> g_keys;

KeyState& Keys() { return g_keys; }

// A view, not a copy: the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Reused between saves, so a save allocates only what grows the buffers.
eng::EngineLocal<std::vector<std::uint8_t>> g_plain;

std::vector<std::uint8_t>& PlainBuffer() { return g_plain; }

// Reads a regular file of at most Saver::kMaxFileBytes whole.
bool ReadWholeFile(const std::filesystem::path& p, std::vector<std::uint8_t>& out, std::string& error) {
    return eng::ReadFileWhole(p, Saver::kMaxFileBytes, out, error, "a save file");
}

DataSave DecodeWithKey(std::span<const std::uint8_t> cipher, std::string_view key) {
    // Key answers a rejected pass phrase with an empty text, so that case ends here as BadKey
    // before any deciphering.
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
    // Without this reset Key would go on returning the phrase resolved earlier.
    Keys().resolved.reset();
}

void Saver::ResetPassPhrase() { Configure(std::string(kDefaultPassPhrase)); }

const std::string& Saver::Key() {
    KeyState& k = Keys();
    if (!k.resolved) {
        const char* env = std::getenv(kKeyEnvironment);
        // A variable that is set but empty counts as unset. A non-empty one wins even when
        // unusable: with "abc" in it and a valid setting, the 3 bytes are rejected and the setting
        // is not tried.
        std::string chosen = env && *env ? std::string(env) : k.setting;
        if (chosen.size() != eng::DesCbc::kKeySize) {
            eng::Log::Error(std::string("Save pass phrase rejected: it must be 8 bytes long (") +
                            (env && *env ? kKeyEnvironment : "setting") + ")");
            chosen.clear();
        }
        // A rejection is kept too, so its error is logged once per Configure and not at each save.
        k.resolved = std::move(chosen);
    }
    return *k.resolved;
}

// Compares the phrase itself, not where it came from; false after a rejection, since Key is then
// empty.
bool Saver::UsesDefaultPassPhrase() { return Key() == kDefaultPassPhrase; }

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
    // Never write what Load would refuse to read back.
    if ((plain.size() / eng::DesCbc::kBlockSize + 1) * eng::DesCbc::kBlockSize > kMaxFileBytes) {
        // PKCS#7 adds 1 to 8 bytes, hence the extra block in the sum: 16777215 plain bytes make
        // 16777216 and pass, one more makes 16777224 and is refused here.
        error = "the store takes " + std::to_string(plain.size()) + " bytes, over the limit of " +
                std::to_string(kMaxFileBytes) + " for a save file";
        return false;
    }
    return eng::DesCbc::Encrypt(plain, Bytes(key), Bytes(key), out, error);
}

DataSave Saver::Decode(std::span<const std::uint8_t> cipher) { return DecodeWithKey(cipher, Key()); }

bool Saver::WriteTo(const DataSave& save, const std::filesystem::path& file, std::string& error, eng::FileFlush flush) {
    std::vector<std::uint8_t> cipher;
    // The ciphertext is complete before the file is touched, so a failed Encode leaves the old
    // file as it was.
    if (!Encode(save, cipher, error)) return false;
    return eng::WriteFileAtomically(file, cipher, error, eng::kPrivateFile, flush);
}

bool Saver::Save(const DataSave& save) {
    // Another game holds the folder, or this run only inspects it: said once
    // already, and nothing to write.
    if (!eng::DataFolderAccess::CanWrite()) return false;
    return SaveAsked(save);
}

bool Saver::SaveAsked(const DataSave& save) {
    std::string error;
    if (WriteTo(save, FilePath(), error, eng::DataFolderAccess::Flush())) return true;
    eng::Log::Error("Error while saving file: " + error + "\n  at ba::Saver::Save");
    eng::DataFolderAccess::NoteWriteFailure();
    return false;
}

DataSave Saver::Load() { return Load(FilePath()); }

DataSave Saver::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // exists also answers false when the query itself fails. Without this check an unreachable
        // file would pass for a missing one and give an empty store.
        if (ec) throw SaveFileError(SaveFileError::Reason::Io, "cannot reach " + file.string() + ": " + ec.message());
        return DataSave{};
    }
    std::vector<std::uint8_t> cipher;
    std::string error;
    if (!ReadWholeFile(file, cipher, error)) throw SaveFileError(SaveFileError::Reason::Io, error);
    return Decode(cipher);
}

void Saver::Clear() {
    if (!eng::DataFolderAccess::CanWrite()) return;
    std::error_code ec;
    // Removing a file that is not there sets no error, so clearing twice logs nothing.
    std::filesystem::remove(FilePath(), ec);
    if (ec) eng::Log::Error("Error: " + ec.message());
}

// Nothing marks a file as already enciphered: a second call enciphers it again, and it then takes
// two decipherings to get the content back.
void Saver::EncryptFile(const std::filesystem::path& filePath, std::string_view key) {
    std::vector<std::uint8_t> plain, cipher;
    std::string error;
    if (key.size() != eng::DesCbc::kKeySize)
        throw SaveFileError(SaveFileError::Reason::BadKey, "the pass phrase is not 8 bytes long");
    if (!ReadWholeFile(filePath, plain, error)) throw SaveFileError(SaveFileError::Reason::Io, error);
    if (!eng::DesCbc::Encrypt(plain, Bytes(key), Bytes(key), cipher, error) ||
        !eng::WriteFileAtomically(filePath, cipher, error))
        throw SaveFileError(SaveFileError::Reason::Io, error);
}

// Returns the deciphered bytes unparsed and leaves the file as it is.
std::vector<std::uint8_t> Saver::DencryptFile(const std::filesystem::path& filePath, std::string_view key) {
    std::vector<std::uint8_t> cipher, plain;
    std::string error;
    if (key.size() != eng::DesCbc::kKeySize)
        throw SaveFileError(SaveFileError::Reason::BadKey, "the pass phrase is not 8 bytes long");
    if (!ReadWholeFile(filePath, cipher, error)) throw SaveFileError(SaveFileError::Reason::Io, error);
    if (!eng::DesCbc::Decrypt(cipher, Bytes(key), Bytes(key), plain, error))
        throw SaveFileError(SaveFileError::Reason::Cipher, error);
    return plain;
}

}  // namespace ba
