// The replay file: "HHRP", the version (4 bytes), the body, and a CRC-32 of everything before it.
// Numbers in the body are little-endian varints (signed ones zigzagged), floats and doubles their
// raw bits; frame times of a real-time run are two bits each (same as the last, one more, one less,
// or a full value from a second list), since they hardly change from frame to frame.
#include "replay/ReplayFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/Files.h"

// Compares bits, not values: 0.0 and -0.0 count as different, and a NaN equals one with the same
// bits. A playback must hit the recorded pose exactly.
bool ReplayPose::operator==(const ReplayPose& o) const {
    return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(o.x) &&
           std::bit_cast<uint32_t>(y) == std::bit_cast<uint32_t>(o.y) &&
           std::bit_cast<uint32_t>(angle) == std::bit_cast<uint32_t>(o.angle);
}

// A name already in the list gives its old index, a new one is appended. Events store these
// indices as targets, so the list must not be reordered once events refer to it.
uint32_t ReplayRun::nameIndex(std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<uint32_t>(i);
    names.emplace_back(name);
    return static_cast<uint32_t>(names.size() - 1);
}

namespace {

constexpr char kMagic[4] = {'H', 'H', 'R', 'P'};

uint32_t crc32(std::string_view bytes) {
    // The table is built once, on the first call, one entry for each byte value, with the bits
    // taken lowest first.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes)
        c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Writer {
public:
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Values below 128 take one byte.
    void u(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<char>(v));
    }
    // Zigzag puts the sign in the lowest bit so that small negative numbers stay short: 0, -1, 1,
    // -2 become 0, 1, 2, 3. The left shift is done unsigned because the top bit may fall out.
    void s(int64_t v) { u((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    // Writes the lowest byte first by shifting, so the file does not depend on the machine's byte
    // order.
    void fixed(uint64_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    }
    void f(float v) { fixed(std::bit_cast<uint32_t>(v), 4); }
    void d(double v) { fixed(std::bit_cast<uint64_t>(v), 8); }
    // The length in bytes comes first and no terminator follows, so the text may hold zero bytes.
    void text(std::string_view t) {
        u(t.size());
        out.append(t);
    }
    void pose(const ReplayPose& p) {
        f(p.x);
        f(p.y);
        f(p.angle);
    }
    std::string out;
};

// Reads the body; the first problem found stays in `why` and every later read returns zeros.
class Reader {
public:
    explicit Reader(std::string_view b) : bytes(b) {}
    bool ok() const { return why.empty(); }
    void fail(const std::string& reason) {
        // Keeps the first reason, since later failures are often only its consequences.
        if (why.empty()) why = reason;
    }
    uint64_t u() {
        uint64_t v = 0;
        // Shifts run from 0 to 63, so at most ten bytes are taken; a tenth that still announces
        // another is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) {
                // The body starts after the 8 bytes of magic and version, so adding 8 turns the
                // position into an offset in the file.
                fail("it is cut short (at byte " + std::to_string(at + 8) + ")");
                return 0;
            }
            const auto b = static_cast<uint8_t>(bytes[at++]);
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number in it runs past 64 bits");
        return 0;
    }
    // A whole number at most `limit`, named for the message.
    uint64_t upTo(uint64_t limit, const char* what) {
        const uint64_t v = u();
        if (v > limit) {
            fail(std::string(what) + " " + std::to_string(v) + " is out of range (at most " +
                 std::to_string(limit) + ")");
            return 0;
        }
        return v;
    }
    int64_t s() {
        const uint64_t v = u();
        // Undoes the zigzag: the lowest bit becomes a mask of all zeros or all ones. For 3 that is
        // 1 flipped by all ones, which gives -2.
        return static_cast<int64_t>((v >> 1) ^ (~(v & 1) + 1));
    }
    uint64_t fixed(int n) {
        if (bytes.size() - at < static_cast<size_t>(n)) {
            fail("it is cut short (at byte " + std::to_string(at + 8) + ")");
            // Moving to the end makes the reads after this one find nothing either, instead of
            // taking leftover bytes for a number.
            at = bytes.size();
            return 0;
        }
        uint64_t v = 0;
        for (int k = 0; k < n; ++k)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at++])) << (8 * k);
        return v;
    }
    float f() { return std::bit_cast<float>(static_cast<uint32_t>(fixed(4))); }
    double d() { return std::bit_cast<double>(fixed(8)); }
    // A finite float (poses, balances): NaN or infinity is damage.
    float finite(const char* what) {
        const float v = f();
        if (!std::isfinite(v)) fail(std::string(what) + " is not a number");
        return v;
    }
    std::string text(uint32_t limit, const char* what) {
        // The length is held to the limit and then to the bytes left before anything is copied, so
        // a false length cannot cause a large allocation.
        const auto n = static_cast<size_t>(upTo(limit, what));
        if (!ok()) return {};
        if (bytes.size() - at < n) {
            fail("it is cut short (at byte " + std::to_string(at + 8) + ")");
            at = bytes.size();
            return {};
        }
        std::string t(bytes.substr(at, n));
        at += n;
        return t;
    }
    ReplayPose pose(const char* what) {
        ReplayPose p;
        p.x = finite(what);
        p.y = finite(what);
        p.angle = finite(what);
        return p;
    }
    size_t left() const { return bytes.size() - at; }
    std::string_view bytes;
    size_t at = 0;
    std::string why;
};

// Seed first, then draws; decode reads the pair back in this order.
void writeRandom(Writer& w, const hh::RandomState& r) {
    w.u(r.seed);
    w.u(r.draws);
}

// Frame times of a real-time run: a 2-bit code a frame, four to a byte, then the full values.
void writeFrameTimes(Writer& w, const std::vector<uint16_t>& ms) {
    // Rounds up to whole bytes: five frames need two.
    std::string codes((ms.size() + 3) / 4, '\0');
    std::vector<uint16_t> full;
    uint16_t last = 0;
    for (size_t i = 0; i < ms.size(); ++i) {
        // The times 16, 16, 17, 16, 40 give the codes 3, 0, 1, 2, 3 and the full values 16 and 40.
        // As `last` starts at 0, the first frame normally needs a full value. The sums are done as
        // int, so they cannot wrap at 16 bits.
        unsigned code = ms[i] == last ? 0 : ms[i] == last + 1 ? 1 : ms[i] + 1 == last ? 2 : 3;
        if (code == 3) full.push_back(ms[i]);
        // The first frame sits in the lowest two bits of its byte; the reader shifts by the same
        // amounts.
        codes[i / 4] = static_cast<char>(static_cast<uint8_t>(codes[i / 4]) | (code << (2 * (i % 4))));
        last = ms[i];
    }
    w.out.append(codes);
    w.u(full.size());
    for (uint16_t v : full)
        w.u(v);
}

void readFrameTimes(Reader& r, uint32_t count, std::vector<uint16_t>& ms) {
    // Widened before the addition so that a count near the 32-bit limit cannot wrap.
    const size_t codeBytes = (static_cast<size_t>(count) + 3) / 4;
    if (r.left() < codeBytes) {
        r.fail("it is cut short (in the frame times)");
        return;
    }
    const std::string_view codes = r.bytes.substr(r.at, codeBytes);
    r.at += codeBytes;
    // Counts the frames with code 3 ahead of decoding. Each of them takes one full value, so the
    // stored count must agree or the reads after the list would start in the wrong place.
    size_t escapes = 0;
    for (uint32_t i = 0; i < count; ++i)
        escapes += ((static_cast<uint8_t>(codes[i / 4]) >> (2 * (i % 4))) & 3) == 3;
    const uint64_t full = r.upTo(count, "the count of full frame times");
    if (!r.ok()) return;
    if (full != escapes) {
        r.fail("its frame times do not add up");
        return;
    }
    // The list is sized only now, after the code bytes are known to be there and the counts agree.
    ms.assign(count, 0);
    int last = 0;
    for (uint32_t i = 0; i < count && r.ok(); ++i) {
        const unsigned code = (static_cast<uint8_t>(codes[i / 4]) >> (2 * (i % 4))) & 3;
        int v = code == 0 ? last : code == 1 ? last + 1 : code == 2 ? last - 1 : static_cast<int>(r.u());
        // A step down from 0 gives -1, so `v` is signed and is checked before it is narrowed to 16
        // bits.
        if (v < 0 || v > static_cast<int>(kReplayMaxFrameMs)) {
            r.fail("frame " + std::to_string(i) + " lasts " + std::to_string(v) + " ms, out of range");
            return;
        }
        ms[i] = static_cast<uint16_t>(v);
        last = v;
    }
}

}  // namespace

// The order of the writes is the format: nothing in the file names a field, and decode reads them
// in the same order. A change here needs the same change there and a new version number, or older
// files would be misread.
std::string ReplayFile::encode(const ReplayRun& run) {
    Writer w;
    w.out.append(kMagic, 4);
    w.fixed(run.version, 4);
    w.text(run.truck);
    w.s(run.level);
    w.u(run.seed);
    w.s(run.recordedAt);
    writeRandom(w, run.randomAtBuild);
    writeRandom(w, run.randomAtStart);
    w.d(run.gameTime);
    w.d(run.unscaledTime);
    w.u(run.fixedSteps);
    w.u(run.frames);
    w.f(run.timeScale);
    w.text(run.save);
    w.d(run.rewardAfter);
    w.d(run.interstitialCloseAfter);
    w.d(run.autoCloseAfter);
    w.s(run.reachability);
    w.u(run.adsLoadedAtStart);
    w.text(run.remoteSettings);
    w.u(run.names.size());
    for (const std::string& n : run.names)
        w.text(n);
    w.d(run.frameStep);
    w.u(run.frameCount);
    // A positive frame step means that frames share one length and no list is written; otherwise
    // the list follows, with its length taken from frameCount.
    if (run.frameStep <= 0) writeFrameTimes(w, run.frameMs);
    w.u(run.events.size());
    // Events store the distance from the one before: frames 100 and 103 are written as 100 and 3.
    // They must be in order of frame and of step, because a step back wraps to a huge unsigned
    // number and decode refuses the file.
    uint32_t frame = 0, step = 0;
    for (const ReplayEvent& e : run.events) {
        w.u(e.frame - frame);
        w.u(e.step - step);
        frame = e.frame;
        step = e.step;
        // The kind takes the low seven bits and `between` the eighth: kind 2 between frames is
        // 0x82, which as a varint takes two bytes.
        w.u(static_cast<uint8_t>(e.kind) | (e.between ? 0x80 : 0));
        w.u(e.target);
        w.s(e.code);
    }
    w.u(run.poses.size());
    for (const ReplayPose& p : run.poses)
        w.pose(p);
    w.text(run.outcome);
    w.u(run.endSteps);
    w.pose(run.endPose);
    w.f(run.endBalance);
    w.f(run.startX);
    w.s(run.runUps);
    // The checksum is worked out before its own four bytes are appended, so it covers the magic,
    // the version and the body.
    w.fixed(crc32(w.out), 4);
    return w.out;
}

// Checks run from cheap to detailed: size, magic, version, checksum, then each field against its
// range. `why` is set only when nothing is returned.
std::optional<ReplayRun> ReplayFile::decode(std::string_view bytes, std::string& why) {
    if (bytes.size() > kReplayMaxBytes) {
        why = "it is too large for a replay (" + std::to_string(bytes.size()) + " bytes, at most " +
              std::to_string(kReplayMaxBytes) + ")";
        return std::nullopt;
    }
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        why = "it is not a replay file";
        return std::nullopt;
    }
    Reader head(bytes.substr(4, 4));
    ReplayRun run;
    run.version = static_cast<uint32_t>(head.fixed(4));
    // Tested before the checksum, so a file of another version is reported as such whatever its
    // layout.
    if (run.version != kReplayVersion) {
        why = "it is replay version " + std::to_string(run.version) + "; this game plays replay version " +
              std::to_string(kReplayVersion);
        return std::nullopt;
    }
    // Magic, version and checksum take four bytes each; below 12 the last four bytes would overlap
    // the header.
    if (bytes.size() < 12) {
        why = "it is cut short (at byte " + std::to_string(bytes.size()) + ")";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    if (crc32(body) != static_cast<uint32_t>(tail.fixed(4))) {
        why = "it is damaged or cut short (its checksum does not match)";
        return std::nullopt;
    }
    Reader r(body.substr(8));
    run.truck = r.text(16, "the truck name's length");
    // The names it carries go into reports as they stand: only the game's own are taken.
    if (r.ok() && !(run.truck.size() == 5 && run.truck.rfind("car", 0) == 0 &&
                    std::isdigit(static_cast<unsigned char>(run.truck[3])) &&
                    std::isdigit(static_cast<unsigned char>(run.truck[4]))))
        r.fail("its truck is not one of the game's");
    run.level = static_cast<int32_t>(r.s());
    if (r.ok() && (run.level < 1 || run.level > 12))
        r.fail("level " + std::to_string(run.level) + " is out of range");
    run.seed = r.u();
    run.recordedAt = r.s();
    // Braces evaluate their values from left to right, so seed and draws are read in file order;
    // ordinary call arguments would not promise that.
    run.randomAtBuild = {r.u(), r.u()};
    run.randomAtStart = {r.u(), r.u()};
    run.gameTime = r.d();
    run.unscaledTime = r.d();
    run.fixedSteps = r.u();
    run.frames = r.u();
    run.timeScale = r.f();
    // The scale's range is tested for being inside and then negated, so a NaN, which fails each
    // comparison, is refused too.
    if (r.ok() && (!std::isfinite(run.gameTime) || !std::isfinite(run.unscaledTime) || run.gameTime < 0 ||
                   run.unscaledTime < 0 || !(run.timeScale >= 0 && run.timeScale <= 100)))
        r.fail("its clocks are out of range");
    // A step counts as 0.02 seconds, with one second of slack: 500 steps need a game time of at
    // least 9 seconds.
    if (r.ok() && static_cast<double>(run.fixedSteps) * 0.02 > run.gameTime + 1)
        r.fail("its physics steps run ahead of its clock");
    run.save = r.text(kReplayMaxText, "the starting save's length");
    run.rewardAfter = r.d();
    run.interstitialCloseAfter = r.d();
    run.autoCloseAfter = r.d();
    // Values from -1 up to but not including a million pass, so -1 itself is allowed.
    for (double v : {run.rewardAfter, run.interstitialCloseAfter, run.autoCloseAfter})
        if (r.ok() && !(std::isfinite(v) && v < 1e6 && v >= -1))
            r.fail("its advertising settings are out of range");
    run.reachability = static_cast<int32_t>(r.s());
    if (r.ok() && (run.reachability < 0 || run.reachability > 2))
        r.fail("its network reachability is out of range");
    run.adsLoadedAtStart = static_cast<uint32_t>(r.upTo(7, "the advertisements loaded at the start"));
    run.remoteSettings = r.text(kReplayMaxText, "the remote settings' length");
    // Nothing is reserved for this count, and the loop stops at the first failed read, so a false
    // count costs little.
    const auto names = static_cast<uint32_t>(r.upTo(kReplayMaxNames, "the count of control names"));
    for (uint32_t i = 0; i < names && r.ok(); ++i)
        run.names.push_back(r.text(1024, "a control name's length"));
    // Either exactly 0, which means that a list of frame times follows, or a step from 1 ms to
    // about a third of a second.
    run.frameStep = r.d();
    if (r.ok() && !(run.frameStep == 0 || (run.frameStep >= 0.001 && run.frameStep <= 0.3333334)))
        r.fail("its frame step is out of range");
    run.frameCount = static_cast<uint32_t>(r.upTo(kReplayMaxFrames, "the count of frames"));
    if (r.ok() && run.frameStep <= 0) readFrameTimes(r, run.frameCount, run.frameMs);
    const auto events = static_cast<uint32_t>(r.upTo(kReplayMaxEvents, "the count of events"));
    // Each event takes at least five bytes: a count beyond what is left is damage, not an allocation.
    if (r.ok() && events > r.left() / 5) r.fail("it is cut short (in the events)");
    if (r.ok()) run.events.reserve(events);
    // Summed in 64 bits, so a total past the 32-bit range is caught by the check below instead of
    // wrapping to an early frame.
    uint64_t frame = 0, step = 0;
    for (uint32_t i = 0; i < events && r.ok(); ++i) {
        ReplayEvent e;
        frame += r.u();
        step += r.u();
        const uint64_t kind = r.u();
        e.between = kind & 0x80;
        e.target = static_cast<uint32_t>(r.u());
        const int64_t code = r.s();
        if (!r.ok()) break;
        // A press between frames after the last one is the one that ended the run.
        if (frame > run.frameCount || step > 0xFFFFFFFFu) {
            r.fail("event " + std::to_string(i) + " comes after the last frame");
            break;
        }
        // Checked as a plain number before the cast, so the enum never gets a value it does not
        // define; anything above 0xFF has bits that mean nothing here.
        if ((kind & 0x7F) >= static_cast<uint64_t>(ReplayEvent::Kind::Count) || kind > 0xFF) {
            r.fail("event " + std::to_string(i) + " is of an unknown kind");
            break;
        }
        e.kind = static_cast<ReplayEvent::Kind>(kind & 0x7F);
        // Relies on the order of the enum: kinds from AdLoaded on take one of three advertisements
        // as target, those before it an index into the names. A new control kind has to go before
        // AdLoaded.
        const bool ad = e.kind >= ReplayEvent::Kind::AdLoaded;
        if (e.target >= (ad ? 3u : run.names.size())) {
            r.fail("event " + std::to_string(i) + " names no control or advertisement");
            break;
        }
        if (code < INT32_MIN || code > INT32_MAX) {
            r.fail("event " + std::to_string(i) + " has a code out of range");
            break;
        }
        // Narrowed only after the range checks above, so no value changes here.
        e.frame = static_cast<uint32_t>(frame);
        e.step = static_cast<uint32_t>(step);
        e.code = static_cast<int32_t>(code);
        run.events.push_back(e);
    }
    const auto poses = static_cast<uint32_t>(r.upTo(kReplayMaxFrames, "the count of poses"));
    // A pose is three floats, 12 bytes, so a count the remaining bytes cannot hold is refused
    // before the loop.
    if (r.ok() && poses > r.left() / 12) r.fail("it is cut short (in the poses)");
    for (uint32_t i = 0; i < poses && r.ok(); ++i)
        run.poses.push_back(r.pose("a pose"));
    run.outcome = r.text(32, "the outcome's length");
    if (r.ok()) {
        // An outcome missing from this list makes the whole file unreadable, so a new one in
        // missionOutcome must be added here too.
        static const char* const kOutcomes[] = {"finished",  "time",   "fuel", "cargo",
                                                "explosion", "health", "quit", "stuck"};
        if (std::find(std::begin(kOutcomes), std::end(kOutcomes), run.outcome) == std::end(kOutcomes))
            r.fail("its outcome is not one the game knows");
    }
    run.endSteps = static_cast<uint32_t>(r.upTo(0xFFFFFFFFu, "the step count"));
    run.endPose = r.pose("the last pose");
    run.endBalance = r.finite("the balance");
    run.startX = r.finite("the start");
    run.runUps = static_cast<int32_t>(r.s());
    // With the fields read, nothing may remain; leftover bytes mean that writer and reader
    // disagree about the layout.
    if (r.ok() && r.left() != 0) r.fail("it has " + std::to_string(r.left()) + " bytes past its end");
    // The reads above may go on after a failure, so this test keeps a half-filled run from
    // reaching the caller.
    if (!r.ok()) {
        why = r.why;
        return std::nullopt;
    }
    return run;
}

std::optional<ReplayRun> ReplayFile::read(const std::string& path, std::string& why) {
    // Only a plain file, and its size first: a pipe or a device would never end, a huge file is not
    // read in at all.
    std::error_code ec;
    // The calls that take `ec` report errors through it instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = path + ": " + (std::filesystem::exists(path, ec) ? "is not a plain file" : "does not exist");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // If the size cannot be had, reading goes on, and decode applies the same limit to the bytes
    // themselves.
    if (!ec && size > kReplayMaxBytes) {
        why = path + ": it is too large for a replay (" + std::to_string(size) + " bytes, at most " +
              std::to_string(kReplayMaxBytes) + ")";
        return std::nullopt;
    }
    std::optional<std::string> bytes = hh::readFile(path);
    if (!bytes) {
        why = path + ": cannot be read";
        return std::nullopt;
    }
    // Decode's reason goes into its own string so that the path can be put in front of it.
    std::string reason;
    std::optional<ReplayRun> run = decode(*bytes, reason);
    if (!run) why = path + ": " + reason;
    return run;
}
