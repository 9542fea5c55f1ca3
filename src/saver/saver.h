#pragma once
// Saver: the save file "save.dat" in the data folder, the DES-CBC ciphertext
// (PKCS#7 padding, key = IV = the pass phrase's 8 bytes) of the store's
// serialization. No header, no checksum: any DES-CBC implementation with the
// same pass phrase reads and writes the same files.
//
// The pass phrase is a setting (Configure; ResetPassPhrase restores the
// built-in default, which no public field shows),
// overridden by the environment variable BUFFARENA_SAVE_KEY, resolved once
// on first use and never written to the log.
#include <cstdint>
#include <filesystem>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "engine/io/file_write.h"

#include "engine/core/reflection.h"
#include "src/saver/data_save.h"

namespace ba {

// Why a save file could not be read (Load does not catch it).
class SaveFileError : public std::runtime_error {
public:
    enum class Reason { Io, BadKey, Cipher, Format };
    SaveFileError(Reason r, const std::string& what) : std::runtime_error(what), reason(r) {}
    Reason reason;
};

class Saver {
public:
    static constexpr const char* kKeyEnvironment = "BUFFARENA_SAVE_KEY";
    // A larger file is refused before it is read, and a store that would
    // make one is not written.
    static constexpr std::uint64_t kMaxFileBytes = 16u << 20;

    // Sets the pass phrase setting; the key is resolved again on next use.
    static void Configure(std::string passPhrase);
    // Back to the built-in default setting (what a fresh run uses).
    static void ResetPassPhrase();
    // True when the pass phrase in use is the built-in one (files of other
    // phrases are then unreadable for a reason that is not the phrase).
    static bool UsesDefaultPassPhrase();
    // The data folder's "save.dat".
    static std::filesystem::path FilePath();

    // Writes the whole store, atomically (temporary file, flush, rename).
    // Failures are logged as "Error while saving file: " and never thrown;
    // the store is never changed. True when the file now holds the store;
    // false also when this process may not write the data folder (another
    // game holds it, or the run only inspects it), which is not logged again.
    static bool Save(const DataSave& save);
    // Save for a caller that has just asked DataFolderAccess::CanWrite (the
    // save front): writes and logs the same, without asking again.
    static bool SaveAsked(const DataSave& save);
    // Reads the file into a new store; an empty store when there is no file.
    // Throws SaveFileError when the file exists but cannot be read.
    static DataSave Load();
    static DataSave Load(const std::filesystem::path& file);
    // Deletes the file (when this process may write the data folder). The
    // store in memory is the save front's: SaveManager::Erase forgets both.
    static void Clear();

    // Enciphers a file in place (atomically) / deciphers a file into memory.
    static void EncryptFile(const std::filesystem::path& filePath, std::string_view key);
    static std::vector<std::uint8_t> DencryptFile(const std::filesystem::path& filePath, std::string_view key);

    // The in-memory halves, for tools and tests. Encode replaces out.
    static bool Encode(const DataSave& save, std::vector<std::uint8_t>& out, std::string& error);
    static DataSave Decode(std::span<const std::uint8_t> cipher);
    // Writes a store to any path, atomically; false with a message on failure.
    static bool WriteTo(const DataSave& save, const std::filesystem::path& file, std::string& error,
                        eng::FileFlush flush = eng::FileFlush::ToDisk);

    static void Reflect(eng::TypeBuilder<Saver>& t) {
        // Neither the pass phrase in use nor its built-in default is shown.
        t.Name("ba.Saver")
            .Package("com.Morlo.Saver")
            .Static("kKeyEnvironment", &Saver::kKeyEnvironment)
            .Static("kMaxFileBytes", &Saver::kMaxFileBytes);
    }

private:
    // The resolved pass phrase; empty when it is not 8 bytes long.
    static const std::string& Key();
};

}  // namespace ba
