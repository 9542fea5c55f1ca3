/*
 * Turns a replay into one checked run of bytes and back, and moves those bytes to and from disk.
 * Writing lays down magic, version, JSON header, profile, touches and polls in a fixed order, then
 * a checksum over all of it. Reading settles magic, version, length and checksum first, and only
 * then parses the sections in that same order. Parsing throws inside; ParseReplay turns the
 * exception into a reason, and the caller's replay changes only once everything was read.
 */
#include "platform/replay/replay_file.h"

#include <nlohmann/json.hpp>

#include "engine/core/build_info.h"
#include "engine/io/binary_reader.h"
#include "engine/io/binary_writer.h"
#include "engine/io/file_read.h"
#include "engine/io/file_write.h"
#include "platform/replay/replay_touches.h"

namespace ba {

namespace {

constexpr char kMagic[4] = {'B', 'A', 'R', 'P'};
// Goes up with any change to the layout or to the header's keys, since ReadHeader has no defaults
// for files written before.
constexpr std::uint8_t kVersion = 3;
// A match called off at its longest, with every finger down on every poll,
// fits well inside; anything larger is no replay of ours.
constexpr std::uint64_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxTouches = 5'000'000;  // some 46 hours of a finger down
constexpr std::uint32_t kMaxPolls = 5'000'000;

// FNV-1a: the byte is xored in first, then the product wraps at 32 bits. Swapping the two steps
// gives another hash, and replays already on disk would fail their check.
std::uint32_t Fnv32(std::span<const std::uint8_t> bytes) {
    std::uint32_t h = 2166136261u;
    for (std::uint8_t c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

// The keys here and in ReadHeader must stay in step. ordered_json keeps them in the order they are
// set, where the plain json type would sort them.
std::string HeaderJson(const ReplayFile& r) {
    nlohmann::ordered_json h;
    h["fingerprint"] = {{"version", r.version}, {"commit", r.commit}, {"buildType", r.buildType}};
    h["tuning"] = r.tuningHash;
    h["seed"] = r.seed;
    h["arena"] = r.arena;
    h["rank"] = r.rank;
    h["opponentRank"] = r.opponentRank;
    h["policy"] = r.policy;
    h["control"] = r.control;
    h["maxSeconds"] = r.maxSeconds;
    h["skipLogin"] = r.skipLogin;
    h["stopAtGameOver"] = r.stopAtGameOver;
    h["match"] = r.match;
    h["text"] = r.fontLayout ? "font" : "estimate";
    h["outcome"] = {{"winner", r.winner}, {"duration", r.duration}, {"frames", r.frames}, {"digest", r.digest}};
    return h.dump();
}

// No key has a default: at() throws on a missing one and the conversions throw on a wrong kind,
// which ParseReplay reports as its reason. Extra keys are ignored.
void ReadHeader(const std::string& json, ReplayFile& r) {
    const auto h = nlohmann::json::parse(json);
    r.version = h.at("fingerprint").at("version");
    r.commit = h.at("fingerprint").at("commit");
    r.buildType = h.at("fingerprint").at("buildType");
    r.tuningHash = h.at("tuning");
    r.seed = h.at("seed");
    r.arena = h.at("arena");
    r.rank = h.at("rank");
    r.opponentRank = h.at("opponentRank");
    r.policy = h.at("policy");
    r.control = h.at("control");
    r.maxSeconds = h.at("maxSeconds");
    r.skipLogin = h.at("skipLogin");
    r.stopAtGameOver = h.at("stopAtGameOver");
    r.match = h.at("match");
    const std::string text = h.at("text");
    if (text != "font" && text != "estimate")
        throw eng::BinaryReadError("names an unknown text layout \"" + text + "\"");
    r.fontLayout = text == "font";
    const auto& o = h.at("outcome");
    r.winner = o.at("winner");
    r.duration = o.at("duration");
    r.frames = o.at("frames");
    r.digest = o.at("digest");
}

}  // namespace

void StampBuild(ReplayFile& r) {
    r.version = eng::BuildInfo::Version();
    r.commit = eng::BuildInfo::Commit();
    r.buildType = eng::BuildInfo::Type();
}

std::string ReplayBytes(const ReplayFile& r) {
    std::vector<std::uint8_t> bytes;
    eng::BinaryWriter out(bytes);
    for (char c : kMagic) out.WriteUInt8(static_cast<std::uint8_t>(c));
    out.WriteUInt8(kVersion);
    const std::string header = HeaderJson(r);
    out.WriteUInt32(static_cast<std::uint32_t>(header.size()));
    for (char c : header) out.WriteUInt8(static_cast<std::uint8_t>(c));
    out.WriteString(r.saveFile);
    EncodeTouches(r.touches, out);
    // Appends to the same vector `out` writes to, so its place between the touches and the check
    // matters.
    WriteRecordedFrames(r.polls, bytes);
    // The hash is worked out before the write, so it covers the bytes up to here and not itself.
    out.WriteUInt32(Fnv32(bytes));
    return {bytes.begin(), bytes.end()};
}

bool ParseReplay(const std::string& text, ReplayFile& r, std::string& error) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (bytes.size() < 5 || text.compare(0, 4, kMagic, 4) != 0) {
        error = "not a replay";
        return false;
    }
    // Asked before the checksum, so a file of another version is told its version rather than
    // called damaged.
    if (bytes[4] != kVersion) {
        error = "a replay of format version " + std::to_string(bytes[4]) + "; this build reads version " +
                std::to_string(kVersion) + " only (record the match again with this build)";
        return false;
    }
    // Five bytes of magic and version, four of header length and four of check make 13, the least
    // a replay can have.
    if (bytes.size() < 13) {
        error = "the file ends early";
        return false;
    }
    const auto body = bytes.first(bytes.size() - 4);
    if (eng::BinaryReader(bytes.last(4)).ReadUInt32() != Fnv32(body)) {
        error = "the file is damaged (its check does not match)";
        return false;
    }
    // Filled apart from r, so a throw halfway leaves the caller's replay as it was.
    ReplayFile read;
    try {
        eng::BinaryReader in(body);
        for (int i = 0; i < 5; ++i) in.ReadUInt8();
        const std::uint32_t headerBytes = in.ReadUInt32();
        // Checked before the string is made, as a wrong length could ask for nearly 4 GiB.
        if (headerBytes > in.Remaining()) throw eng::BinaryReadError("the file ends early");
        std::string header(headerBytes, '\0');
        for (char& c : header) c = static_cast<char>(in.ReadUInt8());
        ReadHeader(header, read);
        in.ReadString(read.saveFile);
        read.touches = DecodeTouches(in, kMaxTouches);
        read.polls = ReadRecordedFrames(in, kMaxPolls);
        if (!in.AtEnd()) throw eng::BinaryReadError("bytes after the last poll");
    } catch (const std::exception& e) {  // the reader's errors and the header's (JSON, wrong kinds)
        error = e.what();
        return false;
    }
    r = std::move(read);
    return true;
}

bool WriteReplay(const std::string& path, const ReplayFile& replay, std::string* error) {
    std::string why;
    if (eng::WriteFileAtomically(path, ReplayBytes(replay), why, eng::kSharedFile)) return true;
    if (error) *error = why;
    return false;
}

bool ReadReplay(const std::string& path, ReplayFile& replay, std::string* error) {
    std::string bytes, why;
    // This reason goes out as it comes; only a parse reason gets the path put in front, below.
    if (!eng::ReadFileWhole(path, kMaxFileBytes, bytes, why, "a replay")) {
        if (error) *error = why;
        return false;
    }
    if (ParseReplay(bytes, replay, why)) return true;
    if (error) *error = path + ": " + why;
    return false;
}

}  // namespace ba
