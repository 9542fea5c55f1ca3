/*
 * Turns a replay into bytes and back: magic, version, header length, JSON header, touch count,
 * touches, and last a 32-bit hash of all the bytes before it. Numbers are written byte by byte, so
 * the machine's byte order does not matter. Writer and reader have to go through the fields in the
 * same order, as the touches carry no names. Reader throws when bytes run out, and ReadReplay
 * turns every such exception into its error text.
 */
#include "platform/headless/replay_file.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/io/file_write.h"

namespace ba {

namespace {

constexpr char kMagic[4] = {'B', 'A', 'R', 'P'};
constexpr std::uint8_t kVersion = 1;

// FNV-1a: each byte is mixed in before the multiplication, which wraps at 32 bits by design. Going
// through unsigned char keeps bytes from 0x80 up from being sign-extended.
std::uint32_t Fnv32(const std::string& bytes) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void U32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Copies the bits instead of printing the number, so a position comes back exactly as it was.
void F32(std::string& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(out, v);
}
// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02, and
// anything below 128 takes one byte.
void Varint(std::string& out, std::uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : b_(bytes) {}
    std::uint8_t U8() {
        Need(1);
        return static_cast<std::uint8_t>(b_[at_++]);
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
        return v;
    }
    float F32() {
        const std::uint32_t v = U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    std::uint32_t Varint() {
        std::uint32_t v = 0;
        // Five bytes are enough for 32 bits, so a fifth byte that still has its top bit set is
        // refused instead of being read on.
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t byte = U8();
            v |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return v;
        }
        throw std::runtime_error("a frame count runs on");
    }
    std::string Bytes(std::size_t n) {
        Need(n);
        std::string s = b_.substr(at_, n);
        at_ += n;
        return s;
    }
    std::size_t at() const { return at_; }

private:
    void Need(std::size_t n) const {
        // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + n could for a
        // huge n.
        if (b_.size() - at_ < n) throw std::runtime_error("the file ends early");
    }
    const std::string& b_;
    std::size_t at_ = 0;
};

}  // namespace

bool WriteReplay(const std::string& path, const ReplayFile& r, std::string* error) {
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
    h["outcome"] = {{"winner", r.winner}, {"duration", r.duration}, {"frames", r.frames}, {"digest", r.digest}};
    const std::string header = h.dump();
    std::string out(kMagic, 4);
    out.push_back(static_cast<char>(kVersion));
    U32(out, static_cast<std::uint32_t>(header.size()));
    out += header;
    U32(out, static_cast<std::uint32_t>(r.touches.size()));
    std::uint32_t frame = 0;
    for (const RecordedTouch& t : r.touches) {
        // Frames are stored as steps from the touch before: 100, 100, 103 become 100, 0, 3.
        // Touches in frame order keep the steps small.
        Varint(out, t.frame - frame);
        frame = t.frame;
        // One byte each for finger, phase and tap count; fingers and tap counts from 0 to 255 come
        // back unchanged.
        out.push_back(static_cast<char>(t.touch.fingerId & 0xff));
        out.push_back(static_cast<char>(t.touch.phase));
        out.push_back(static_cast<char>(t.touch.tapCount & 0xff));
        F32(out, t.touch.position.x);
        F32(out, t.touch.position.y);
        F32(out, t.touch.deltaPosition.x);
        F32(out, t.touch.deltaPosition.y);
    }
    // The hash is taken before its own four bytes are appended, so it covers everything from the
    // magic to the last touch.
    U32(out, Fnv32(out));
    std::string why;
    if (eng::WriteFileAtomically(path, out, why, eng::kSharedFile)) return true;
    if (error) *error = why;
    return false;
}

bool ReadReplay(const std::string& path, ReplayFile& r, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    try {
        // 13 is the magic (4), version (1), header length (4) and hash (4). It also ensures that
        // taking 4 off the size below cannot wrap.
        if (bytes.size() < 13 || bytes.compare(0, 4, kMagic, 4) != 0) throw std::runtime_error("not a replay");
        const std::string body = bytes.substr(0, bytes.size() - 4);
        // The hash is compared before any field is used, so a damaged file is reported as damaged
        // and not as some odd value further on.
        Reader check(bytes);
        check.Bytes(body.size());
        if (check.U32() != Fnv32(body)) throw std::runtime_error("the file is damaged (its check does not match)");
        // Reads from the body without the hash, so a wrong count cannot take the hash's bytes for
        // a touch.
        Reader rd(body);
        rd.Bytes(4);
        if (rd.U8() != kVersion) throw std::runtime_error("a replay of another format version");
        const auto h = nlohmann::json::parse(rd.Bytes(rd.U32()));
        // Cleared only once the header has parsed: earlier failures leave the caller's r as it
        // was, later ones leave it partly filled.
        r = ReplayFile{};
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
        const auto& o = h.at("outcome");
        r.winner = o.at("winner");
        r.duration = o.at("duration");
        r.frames = o.at("frames");
        r.digest = o.at("digest");
        const std::uint32_t count = rd.U32();
        std::uint32_t frame = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            RecordedTouch t;
            // Undoes the steps by adding them up.
            frame += rd.Varint();
            t.frame = frame;
            t.touch.fingerId = rd.U8();
            const std::uint8_t phase = rd.U8();
            // Tested before the cast, so that no value beyond Canceled gets into the enum.
            if (phase > static_cast<std::uint8_t>(eng::TouchPhase::Canceled))
                throw std::runtime_error("a touch of no known phase");
            t.touch.phase = static_cast<eng::TouchPhase>(phase);
            t.touch.tapCount = rd.U8();
            // Values in braces are evaluated left to right, so x is read before y, as written;
            // plain function arguments would not promise that order.
            t.touch.position = {rd.F32(), rd.F32()};
            t.touch.deltaPosition = {rd.F32(), rd.F32()};
            r.touches.push_back(t);
        }
        // The touch count and the body's length must agree exactly, with nothing left over.
        if (rd.at() != body.size()) throw std::runtime_error("bytes after the last touch");
    } catch (const std::exception& e) {
        if (error) *error = path + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace ba
