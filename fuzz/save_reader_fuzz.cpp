// Feeds arbitrary bytes to the save-file reader, both as a file's ciphertext
// and as already deciphered plaintext. Whatever loads must write back and
// load again to the same store; nothing may crash, hang or overread.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/binary_reader.h"
#include "engine/io/binary_writer.h"
#include "src/saver/data_save.h"
#include "src/saver/saver.h"

namespace {

std::vector<std::uint8_t> Plain(const ba::DataSave& s) {
    std::vector<std::uint8_t> out;
    eng::BinaryWriter w(out);
    s.Serialize(w);
    return out;
}

void CheckRoundTrip(const ba::DataSave& store) {
    std::vector<std::uint8_t> once = Plain(store);
    ba::DataSave again;
    eng::BinaryReader r(once);
    again.Deserialize(r);  // must not throw: we wrote it
    if (Plain(again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEcho(eng::Log::Echo::None);
    // The saver keeps its pass phrase in the current engine: one engine, made
    // once and never destroyed (it would outlive the thread's engine list at
    // exit), is enough for the reader.
    static eng::Engine* engine = new eng::Engine();
    (void)engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    try {
        ba::DataSave plain;
        eng::BinaryReader r(bytes);
        plain.Deserialize(r);
        CheckRoundTrip(plain);
    } catch (const eng::BinaryReadError&) {}
    try {
        CheckRoundTrip(ba::Saver::Decode(bytes));
    } catch (const ba::SaveFileError&) {}
    return 0;
}
