/*
 * Reduces the .json files of a folder tree to one short text that changes when a file's name,
 * place or content does. The paths are gathered and sorted first, then each file adds its name,
 * bytes and size to one running 64-bit FNV-1a hash. A failed walk or a file that cannot be opened
 * gives an empty string instead of a partial hash.
 */
#include "platform/replay/tuning_hash.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace ba {

namespace fs = std::filesystem;

namespace {

void Fnv(std::uint64_t& h, const char* bytes, std::size_t n) {
    // The cast keeps bytes above 0x7F from being sign-extended into the upper bits of the hash.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
}

// The folder the game would read its resources from.
fs::path ResourcesRoot(const std::string& dir) {
    if (!dir.empty()) return dir;
    eng::Engine engine;  // the search for the root is per engine
    return eng::Resources::Root();
}

}  // namespace

std::string TuningHash(const std::string& dir, std::string* error) {
    const fs::path root = ResourcesRoot(dir);
    std::error_code ec;
    std::vector<std::string> files;
    // With an error code the walk stops instead of throwing, and ec tells afterwards whether it
    // reached the end.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(root).generic_string());  // below root as iterated
    if (ec) {
        if (error) *error = "cannot read the tuning folder " + root.string() + ": " + ec.message();
        return {};
    }
    // Directory iteration has no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files) {
        Fnv(h, name.c_str(), name.size() + 1);  // the name and its terminating NUL
        std::ifstream in(root / name, std::ios::binary);
        if (!in) {
            if (error) *error = "cannot read " + (root / name).string();
            return {};
        }
        std::uint64_t size = 0;
        // The last block is usually short: read then fails but gcount is above 0, so it still
        // counts. A file of 70000 bytes comes as 65536 and 4464.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
            Fnv(h, buffer.data(), static_cast<std::size_t>(in.gcount()));
            size += static_cast<std::uint64_t>(in.gcount());
        }
        // Closing with the length marks where one file's bytes end and the next name begins.
        Fnv(h, reinterpret_cast<const char*>(&size), sizeof size);
    }
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace ba
