/*
 * Reads a save, a binary object stream of the .NET BinaryFormatter kind, into a PlayerData.
 * SaveStreamReader::read runs a Parser over tables kept per thread: run checks the header, tries
 * the ownPrologue shortcut, then pulls records until the end marker. During that stage objects go
 * into flat tables and point at one another by id alone, since a reference may come before its
 * object. Once the stream has ended, the ids are indexed and checked, and interpret copies the
 * root object's values into the record through the member table. A failure stores its reason once
 * and travels up as false or a Failed value.
 */
#include "progress/SaveStreamReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "progress/SaveMembers.h"
#include "progress/SaveStreamCodes.h"
#include "progress/SaveStreamWriter.h"

namespace {

using namespace savecode;

// Bytes of a fixed-size primitive; 0 for the variable ones (Char, Decimal); -1 for no primitive.
int primitiveSize(uint8_t p) {
    switch (p) {
        case kBoolean:
        case kByte:
        case kSByte:
            return 1;
        case kInt16:
        case kUInt16:
            return 2;
        case kInt32:
        case kUInt32:
        case kSingle:
            return 4;
        case kDouble:
        case kInt64:
        case kUInt64:
        case kTimeSpan:
        case kDateTime:
            return 8;
        case kChar:
        case kDecimal:
            return 0;
        default:
            return -1;
    }
}

// One slot of an object or array as the stream gave it. `prim` and `bits` matter for a Primitive,
// `id` for a Reference. A run of nulls takes a single slot with its count in `bits`, so a run that
// claims millions costs no more memory than one null.
struct Value {
    // Failed is never kept: it tells a caller that reading the value failed (the reason is set).
    enum Kind : uint8_t { Null, Primitive, Reference, NullRun, End, Failed };
    Kind kind = Null;
    uint8_t prim = 0;
    int32_t id = 0;
    uint64_t bits = 0;  // a primitive's little-endian bytes, or a null run's count
};

// One member of a class in the stream. The name is a view into the input, or into the member table
// for the shortcut's class.
struct Member {
    std::string_view name;
    // The default means "read a whole record for the value", which is right for members of an
    // untyped class the game does not know.
    uint8_t type = kBtObject;
    uint8_t prim = 0;
};

// The layout of a class, stored once and shared by its objects. `id` is that of the object whose
// record first described the class; later kClassWithId records use it to name the layout. Members
// are held as a range of indexes, because the member table moves when it grows.
struct ClassMeta {
    int32_t id = 0;
    std::string_view name;
    uint32_t first = 0;  // into members
    uint32_t count = 0;
    bool typed = false;
    // A record without member types of a class the game knows: its members' types come from the game.
    bool known = false;
    // The record's class exactly as the game writes it: its members are the member table's, in order.
    bool ownLayout = false;
    // A list of strings: where its `_items` and `_size` are among its members (kNoSlot if absent).
    static constexpr uint32_t kNoSlot = 0xFFFFFFFF;
    bool stringList = false;
    uint32_t itemsSlot = kNoSlot;
    uint32_t sizeSlot = kNoSlot;
};

// The start of the class name of a list of strings, whatever library version it names.
constexpr std::string_view kStringListPrefix = "System.Collections.Generic.List`1[[System.String,";

// One object of the stream, whatever its kind; the contents live in the other tables and are found
// by index. For an array, `length` and `count` can differ: one string followed by a run of nine
// nulls has length 10 and count 2.
struct Object {
    enum Kind : uint8_t { String, Class, PrimitiveArray, ReferenceArray };
    Kind kind = String;
    uint8_t prim = 0;
    int32_t id = 0;
    uint32_t meta = 0;   // Class: into classes
    uint32_t first = 0;  // Class and ReferenceArray: into values; PrimitiveArray of Single: into floats
    uint32_t count = 0;  // entries in values (runs count once)
    int64_t length = 0;  // arrays: the element count
    std::string_view text;
};

// Where a record stands decides which kinds are allowed: the end marker only at the top, runs of
// nulls only among array elements, and single nulls, references and wrapped primitives anywhere
// but the top.
enum class Where { Top, Member, Element };

// The offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points past
// U+10FFFF included), or npos when the whole text is UTF-8.
size_t invalidUtf8(std::string_view s) {
    // Nearly every text of a save is ASCII: skip it eight bytes at a time.
    size_t i = 0;
    for (uint64_t word; i + 8 <= s.size(); i += 8) {
        // memcpy, because the text may start at an address not aligned for a 64-bit load.
        std::memcpy(&word, s.data() + i, 8);
        // The mask picks the top bit of each of the eight bytes, which ASCII leaves clear. On a
        // hit `i` stays at the start of the word, and the loop below goes through it byte by byte.
        if (word & 0x8080808080808080ull) break;
    }
    while (i < s.size()) {
        auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
        uint8_t lead = b(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t cp = 0;
        // The lead byte gives the number of bytes that follow and the top bits of the code point.
        // For C3 A9: one more byte, cp starts as 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return i;
        }
        for (size_t k = 1; k <= extra; ++k) {
            // A character cut off by the end of the text and one with a wrong following byte are
            // both reported at the lead byte.
            if (i + k >= s.size() || (b(i + k) & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        // The smallest code point that needs each number of extra bytes. C0 AF decodes to 0x2F,
        // below the 0x80 that two bytes require, so it is refused as overlong.
        static constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += extra + 1;
    }
    return std::string_view::npos;
}

// Text from the stream, made safe for a one-line reason: printable ASCII only, and short.
std::string printable(std::string_view s) {
    std::string out;
    // Bytes from 0x80 up become '?' whether char is signed or not: they are either negative or
    // above 0x7F.
    for (char c : s.substr(0, 60))
        out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    if (s.size() > 60) out += "...";
    return out;
}

// The parser's tables, kept from one read to the next (one set per thread) so that a read reuses
// their memory instead of growing them anew.
struct ParserTables {
    std::vector<Object> objects;
    std::vector<Value> values;
    std::vector<float> floats;
    std::vector<Member> members;
    std::vector<ClassMeta> classes;
    std::vector<int32_t> libraries;
    // One gathering buffer per nesting depth, because an array inside an array is read while the
    // outer one is still being gathered.
    std::array<std::vector<Value>, SaveStreamReader::kMaxDepth + 2> scratch;
    std::vector<uint32_t> dense;
    std::vector<std::pair<int32_t, uint32_t>> index;
    // Lists already built, by object id, so that members referring to the same object receive the
    // same list; `arrays` does the same for float arrays.
    std::vector<std::pair<int32_t, StringList>> lists;
    std::vector<std::pair<int32_t, FloatArray>> arrays;

    ParserTables() {
        objects.reserve(128);
        // Room for the record's 57 values and those of its lists without growing at the start.
        values.reserve(256);
        members.reserve(80);
        classes.reserve(4);
    }
    // clear on a vector keeps its capacity, which is what lets the next read go without new
    // allocations.
    void clear() {
        objects.clear();
        values.clear();
        floats.clear();
        members.clear();
        classes.clear();
        libraries.clear();
        for (auto& v : scratch)
            v.clear();
        dense.clear();
        index.clear();
        lists.clear();
        arrays.clear();
    }
};

// Works on one input, once: the constructor empties the borrowed tables, run fills them, and the
// destructor releases what must not outlive the read. The input bytes must stay valid meanwhile,
// since names and texts in the tables are views into them.
class Parser {
public:
    Parser(std::string_view in, ParserTables& t)
        : in_(in),
          objects_(t.objects),
          values_(t.values),
          floats_(t.floats),
          members_(t.members),
          classes_(t.classes),
          libraries_(t.libraries),
          scratch_(t.scratch),
          dense_(t.dense),
          index_(t.index),
          lists_(t.lists),
          arrays_(t.arrays),
          tables_(t) {
        // Until this point the tables may still hold views into the previous input, which may be
        // gone by now.
        t.clear();
    }
    // The lists and arrays read go with the record, not with the tables; tables grown far past a
    // save's size by a strange stream give their memory back.
    ~Parser() {
        // These hold shared pointers; leaving them would keep a record's lists alive until the
        // thread's next read.
        lists_.clear();
        arrays_.clear();
        // 16384 entries. One of the tested tables exceeding it is enough to replace the whole set
        // with a new one.
        constexpr size_t kKeep = 1 << 14;
        if (values_.capacity() > kKeep || objects_.capacity() > kKeep || floats_.capacity() > kKeep ||
            members_.capacity() > kKeep || dense_.capacity() > kKeep)
            tables_ = ParserTables();
    }
    // A copy would borrow the same tables, and its destructor would empty them under the first
    // parser.
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    SaveReadResult run();

private:
    // The failures are kept out of line, so that the small readers below stay small enough to be
    // inlined where the stream is read.
    [[gnu::cold, gnu::noinline]] bool fail(std::string reason) {
        // The first reason wins. It comes from the innermost reader, which knows the exact place,
        // and a caller that fails afterwards cannot overwrite it.
        if (error_.empty()) error_ = std::move(reason);
        return false;
    }
    [[gnu::cold, gnu::noinline]] bool truncated() {
        return fail("the stream ends early, at byte " + std::to_string(in_.size()));
    }
    [[gnu::cold, gnu::noinline]] bool badCount(int32_t v, size_t at, const char* what) {
        if (v < 0) return fail(std::string("a negative ") + what + " at byte " + std::to_string(at));
        return fail(std::string("a ") + what + " of " + std::to_string(v) + " at byte " + std::to_string(at) +
                    " is more than the stream holds");
    }
    [[gnu::cold, gnu::noinline]] bool badText(size_t at, uint32_t length, bool lengthBroken) {
        if (lengthBroken) return fail("a bad string length at byte " + std::to_string(at));
        if (length > left())
            return fail("a string of " + std::to_string(length) + " bytes at byte " + std::to_string(at) +
                        " is longer than the rest of the stream");
        // text does not pass on the offset it found, so the check runs again here. This relies on
        // pos_ still standing at the first byte of the string, which holds because text moves it
        // only on success.
        size_t bad = invalidUtf8(in_.substr(pos_, length));
        return fail("a string at byte " + std::to_string(at) + " is not UTF-8 (byte " +
                    std::to_string(pos_ + bad) + ")");
    }
    [[gnu::cold, gnu::noinline]] bool unknownPrimitive(uint8_t p, size_t at) {
        return fail("an unknown primitive type " + std::to_string(p) + " at byte " + std::to_string(at));
    }
    [[gnu::cold, gnu::noinline]] bool zeroId(size_t at) {
        return fail("an object id of 0 at byte " + std::to_string(at));
    }
    // pos_ must not pass the end of the input, or this subtraction would wrap to a huge number.
    // That is why the readers compare with left() before they advance.
    size_t left() const { return in_.size() - pos_; }

    bool u8(uint8_t& v) {
        if (left() < 1) return truncated();
        v = static_cast<uint8_t>(in_[pos_++]);
        return true;
    }
    bool i32(int32_t& v) {
        if (left() < 4) return truncated();
        uint32_t u = 0;
        // The position need not be aligned, hence memcpy. The bytes are taken in the host's order,
        // which has to be little-endian like the stream.
        std::memcpy(&u, in_.data() + pos_, 4);
        v = static_cast<int32_t>(u);
        pos_ += 4;
        return true;
    }
    // Reads a count and refuses one that the remaining bytes cannot hold, before a caller sizes a
    // table by it. `bytesEach` is the least one entry can take; 0 turns that test off, for arrays
    // whose elements may be runs of nulls, where a few bytes can stand for many elements.
    bool count(int32_t& v, size_t bytesEach, const char* what) {
        size_t at = pos_;
        if (!i32(v)) return false;
        // The product is made in 64 bits, so a large count cannot wrap round and pass.
        if (v < 0 || (bytesEach > 0 && static_cast<uint64_t>(v) * bytesEach > left()))
            return badCount(v, at, what);
        return true;
    }
    // Reads a string with its length in front, seven bits per byte, low bits first, the top bit
    // meaning that more follow. AC 02 gives 0x2C | (2 << 7) = 300. The result is a view into the
    // input; nothing is copied.
    bool text(std::string_view& s) {
        size_t at = pos_;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = 0;
            if (!u8(b)) return false;
            // The fifth byte may add just three bits, 28 to 30, and must be the last. This keeps
            // the length within a positive 32-bit integer and ends the loop.
            if (shift == 28 && (b & 0xF8) != 0) return badText(at, 0, true);
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > left() || invalidUtf8(in_.substr(pos_, length)) != std::string_view::npos)
            return badText(at, length, false);
        s = in_.substr(pos_, length);
        pos_ += length;
        return true;
    }
    bool primitiveType(uint8_t& p) {
        size_t at = pos_;
        if (!u8(p)) return false;
        if (primitiveSize(p) < 0) return unknownPrimitive(p, at);
        return true;
    }
    bool objectId(int32_t& id) {
        size_t at = pos_;
        if (!i32(id)) return false;
        // Negative ids are accepted, zero is not; run depends on that when it uses 0 to mean that
        // no duplicate was found.
        if (id == 0) return zeroId(at);
        return true;
    }

    bool ownPrologue();
    bool primitive(uint8_t p, Value& out);
    bool library();
    bool memberTypes(uint32_t first, uint32_t n);
    bool knownMemberTypes(ClassMeta& meta);
    bool classRecord(uint8_t kind, int depth, int32_t& id);
    bool classValues(uint32_t metaIndex, int depth, int32_t id);
    bool primitiveArray(int32_t id, int32_t length, uint8_t p);
    bool referenceArray(int32_t id, int32_t length, int depth);
    bool binaryArray(int depth, int32_t& id);
    // The next record, returned whole (a value in registers, not pieced together in memory).
    Value record(int depth, Where where);
    // Takes the bool that fail returns so that a reason and a Failed value fit in one return
    // statement; the argument itself is ignored.
    static constexpr Value lost(bool) { return Value{Value::Failed, 0, 0, 0}; }

    // Looks up an object by id. It works once run has built one of the two indexes, when objects_
    // has stopped growing and a pointer into it stays valid. The result is null for an unknown id.
    const Object* find(int32_t id) const {
        if (!dense_.empty()) {
            // The sign is tested first, because a negative id cast to size_t would be a huge
            // index.
            if (id <= 0 || static_cast<size_t>(id) >= dense_.size() ||
                dense_[static_cast<size_t>(id)] == kNone)
                return nullptr;
            return &objects_[dense_[static_cast<size_t>(id)]];
        }
        // Pairs sort by id and then by index, so (id, 0) is not above an entry of that id and
        // lower_bound lands on the entry itself.
        auto it = std::lower_bound(index_.begin(), index_.end(), std::make_pair(id, 0u));
        if (it == index_.end() || it->first != id) return nullptr;
        return &objects_[it->second];
    }
    // Finds a member by name and gives its position within the class in `slot`. The hint is tried
    // first: a stream whose members stand in the table's order then needs one comparison per
    // member instead of a search. `slot` is left alone when nothing is found.
    const Member* memberNamed(const ClassMeta& meta, std::string_view name, uint32_t hint,
                              uint32_t& slot) const {
        if (hint < meta.count && members_[meta.first + hint].name == name) {
            slot = hint;
            return &members_[meta.first + hint];
        }
        for (uint32_t i = 0; i < meta.count; ++i)
            if (members_[meta.first + i].name == name) {
                slot = i;
                return &members_[meta.first + i];
            }
        return nullptr;
    }

    bool interpret(const Object& root, PlayerData& record, std::vector<uint8_t>& order);
    bool readList(const SaveMember& m, const Value& v, StringList& out);
    bool readFloats(const SaveMember& m, const Value& v, FloatArray& out);
    bool readString(const SaveMember& m, const Value& v, std::optional<std::string>& out);

    std::string_view in_;
    size_t pos_ = 0;
    // Empty until something fails; fail uses that to tell whether a reason is already set.
    std::string error_;
    std::vector<Object>& objects_;
    std::vector<Value>& values_;
    std::vector<float>& floats_;
    std::vector<Member>& members_;
    std::vector<ClassMeta>& classes_;
    std::vector<int32_t>& libraries_;
    std::array<std::vector<Value>, SaveStreamReader::kMaxDepth + 2>& scratch_;
    // Id to object: a table by id when the ids are small and positive (as writers number them),
    // else a sorted list.
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    std::vector<uint32_t>& dense_;
    std::vector<std::pair<int32_t, uint32_t>>& index_;
    std::vector<std::pair<int32_t, StringList>>& lists_;
    std::vector<std::pair<int32_t, FloatArray>>& arrays_;
    ParserTables& tables_;
};

bool Parser::primitive(uint8_t p, Value& out) {
    // The value is made whole and stored at once: a caller reading it back soon after is not held up
    // by the parts of a piecemeal store.
    out = Value{Value::Primitive, p, 0, 0};
    int size = primitiveSize(p);
    if (size > 0) {
        if (left() < static_cast<size_t>(size)) return truncated();
        // Fixed-size copies: loads, where a copy of a size known only at run time is a call.
        uint64_t bits = 0;
        const char* at = in_.data() + pos_;
        if (size == 1) {
            // Narrower values are widened with zeros, so `bits` holds just the bytes read; the
            // sign is restored where a value is interpreted.
            bits = static_cast<uint8_t>(*at);
        } else if (size == 2) {
            uint16_t v = 0;
            std::memcpy(&v, at, 2);
            bits = v;
        } else if (size == 4) {
            uint32_t v = 0;
            std::memcpy(&v, at, 4);
            bits = v;
        } else {
            std::memcpy(&bits, at, 8);
        }
        pos_ += static_cast<size_t>(size);
        out = Value{Value::Primitive, p, 0, bits};
        return true;
    }
    // A Decimal is written as text. It is read to get past it and its value is dropped, so `bits`
    // stays 0.
    if (p == kDecimal) {
        std::string_view s;
        return text(s);
    }
    if (p == kChar) {  // one UTF-8 character
        uint8_t lead = 0;
        if (!u8(lead)) return false;
        // The high bits of the lead byte give the number of bytes that follow: 0xE2 >> 4 is 0xE,
        // so two more. A result of 4 marks a byte that cannot start a character. As with Decimal,
        // the value is not kept.
        size_t extra = lead < 0x80           ? 0
                       : (lead >> 5) == 0x6  ? 1
                       : (lead >> 4) == 0xE  ? 2
                       : (lead >> 3) == 0x1E ? 3
                                             : 4;
        if (extra == 4) return fail("a bad character at byte " + std::to_string(pos_ - 1));
        if (left() < extra) return truncated();
        pos_ += extra;
        return true;
    }
    return fail("an unknown primitive type " + std::to_string(p));
}

// A save the game wrote starts with the same bytes every time, up to the record's first value: the
// header, the library and the record's class. Such a stream takes the class from the member table
// instead of reading its 57 names and types; the values that follow are read as any other's.
bool Parser::ownPrologue() {
    const std::string& prologue = SaveStreamWriter::prologue();
    // Returning true here is no failure: pos_ is untouched, and run goes on to read the class
    // record the long way. A stream that is no longer than the prologue takes that path too, as it
    // has no values to read.
    if (in_.size() <= prologue.size() || in_.compare(0, prologue.size(), prologue) != 0) return true;
    // Built once and then copied into the tables by each read that takes the shortcut. Its types
    // must agree with those the writer puts in the prologue, since they decide how the bytes that
    // follow are read.
    static const std::array<Member, kSaveMemberCount> kOwnMembers = [] {
        std::array<Member, kSaveMemberCount> members{};
        for (size_t i = 0; i < kSaveMemberCount; ++i) {
            const SaveMember& m = saveMembers()[i];
            switch (m.kind) {
                case SaveMemberKind::Int32:
                    members[i] = {m.name, kBtPrimitive, kInt32};
                    break;
                case SaveMemberKind::Single:
                    members[i] = {m.name, kBtPrimitive, kSingle};
                    break;
                case SaveMemberKind::Boolean:
                    members[i] = {m.name, kBtPrimitive, kBoolean};
                    break;
                case SaveMemberKind::String:
                    members[i] = {m.name, kBtString, 0};
                    break;
                case SaveMemberKind::List:
                    members[i] = {m.name, kBtSystemClass, 0};
                    break;
                case SaveMemberKind::Floats:
                    members[i] = {m.name, kBtPrimitiveArray, kSingle};
                    break;
            }
        }
        return members;
    }();
    // These must be the ids the prologue's bytes carry, because later records refer to the class
    // and the library by them.
    constexpr int32_t kRecordId = 1, kLibraryId = 2;
    // The prologue begins with the header that run has already read, so the position is set from
    // the start of the stream, not advanced from where it stands.
    pos_ = prologue.size();
    libraries_.push_back(kLibraryId);
    ClassMeta meta;
    meta.id = kRecordId;
    meta.name = "PlayerData";
    meta.first = static_cast<uint32_t>(members_.size());
    meta.count = static_cast<uint32_t>(kSaveMemberCount);
    meta.typed = true;
    // Lets interpret take table index i as slot i without comparing names.
    meta.ownLayout = true;
    members_.insert(members_.end(), kOwnMembers.begin(), kOwnMembers.end());
    classes_.push_back(meta);
    return classValues(static_cast<uint32_t>(classes_.size() - 1), 0, kRecordId);
}

bool Parser::library() {
    int32_t id = 0;
    std::string_view name;
    if (!objectId(id) || !text(name)) return false;
    // Class records name their library by this id, so it has to be unique. The library's name is
    // checked as text and then dropped.
    if (std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end())
        return fail("library id " + std::to_string(id) + " appears twice");
    libraries_.push_back(id);
    return true;
}

// Reads the types in the two parts the stream keeps them in: first one type byte for each member,
// then the extra data of those members that have some. For a primitive, a string and a primitive
// array that is three type bytes followed by two primitive codes, for the first and the third.
bool Parser::memberTypes(uint32_t first, uint32_t n) {
    if (n > left()) return truncated();
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t t = 0;
        if (!u8(t)) return false;
        if (t > kBtPrimitiveArray)
            return fail("an unknown member type " + std::to_string(t) + " at byte " +
                        std::to_string(pos_ - 1));
        members_[first + i].type = t;
    }
    for (uint32_t i = 0; i < n; ++i) {
        Member& m = members_[first + i];
        std::string_view s;
        int32_t lib = 0;
        switch (m.type) {
            case kBtPrimitive:
            case kBtPrimitiveArray:
                if (!primitiveType(m.prim)) return false;
                break;
            case kBtSystemClass:
                // Class names and library ids are read just to get past them; the record that
                // holds the value says what it is.
                if (!text(s)) return false;
                break;
            case kBtClass:
                if (!text(s) || !i32(lib)) return false;
                break;
            // Strings, objects and arrays of either have no extra data; reading some for them
            // would shift everything after.
            default:
                break;
        }
    }
    return true;
}

// A class record without member types leaves the reader to know them. The game knows two classes:
// its PlayerData record and the list of strings. Their primitive members are then read as bare values;
// a member the game does not know has a size no one can tell, so the file cannot be read. Other
// classes' members are read as records, as the format requires of them.
bool Parser::knownMemberTypes(ClassMeta& meta) {
    bool record = meta.name == "PlayerData";
    bool list = meta.name.starts_with(kStringListPrefix);
    // Members of other classes keep the default kBtObject, which makes classValues read a record
    // for each.
    if (!record && !list) return true;
    for (uint32_t i = 0; i < meta.count; ++i) {
        Member& m = members_[meta.first + i];
        bool found = false;
        // The stream does not mark these types, so they must match what the list class writes: a
        // wrong size for `_size` would misread the rest of the file.
        if (list) {
            if (m.name == "_items") {
                m.type = kBtStringArray;
                found = true;
            } else if (m.name == "_size" || m.name == "_version") {
                m.type = kBtPrimitive;
                m.prim = kInt32;
                found = true;
            }
        } else {
            for (const SaveMember& sm : saveMembers()) {
                if (sm.name != m.name) continue;
                found = true;
                switch (sm.kind) {
                    case SaveMemberKind::Int32:
                        m.type = kBtPrimitive;
                        m.prim = kInt32;
                        break;
                    case SaveMemberKind::Single:
                        m.type = kBtPrimitive;
                        m.prim = kSingle;
                        break;
                    case SaveMemberKind::Boolean:
                        m.type = kBtPrimitive;
                        m.prim = kBoolean;
                        break;
                    case SaveMemberKind::String:
                        m.type = kBtString;
                        break;
                    case SaveMemberKind::List:
                        // Among the types, classValues singles out kBtPrimitive alone; a member of
                        // another type is read as a record, so the exact choice here does not
                        // change how the bytes are taken.
                        m.type = kBtClass;
                        break;
                    case SaveMemberKind::Floats:
                        m.type = kBtPrimitiveArray;
                        m.prim = kSingle;
                        break;
                }
                break;
            }
        }
        if (!found)
            return fail("class " + printable(meta.name) + " without member types has a member " +
                        printable(m.name) + " of unknown type");
    }
    // Tells classValues that the primitive members stand as bare values even though the record
    // carried no types.
    meta.known = true;
    return true;
}

// Reads a class object, with its own description or with a reference to an earlier one, and hands
// both to classValues. The parts must be read in the stream's order: id, name, member names,
// types, library id, values. `id` goes back to the caller, which turns it into a reference.
bool Parser::classRecord(uint8_t kind, int depth, int32_t& id) {
    // This kind carries two ids, the new object's and that of an earlier object with the same
    // layout, so no names or types are repeated.
    if (kind == kClassWithId) {
        int32_t metaId = 0;
        if (!objectId(id) || !i32(metaId)) return false;
        for (uint32_t i = 0; i < classes_.size(); ++i)
            if (classes_[i].id == metaId) return classValues(i, depth, id);
        return fail("object " + std::to_string(id) + " refers to class metadata " + std::to_string(metaId) +
                    " that has not appeared");
    }
    ClassMeta meta;
    int32_t n = 0;
    // Each member name takes at least its length byte, so a member count above the bytes left is
    // refused before the table is resized.
    if (!objectId(id) || !text(meta.name) || !count(n, 1, "member count")) return false;
    meta.id = id;
    meta.first = static_cast<uint32_t>(members_.size());
    meta.count = static_cast<uint32_t>(n);
    meta.typed = kind == kClassWithMembersAndTypes || kind == kSystemClassWithMembersAndTypes;
    members_.resize(members_.size() + meta.count);
    for (uint32_t i = 0; i < meta.count; ++i)
        if (!text(members_[meta.first + i].name)) return false;
    if (meta.typed && !memberTypes(meta.first, meta.count)) return false;
    if (!meta.typed && !knownMemberTypes(meta)) return false;
    // Every list object of the class is read through these: they are looked up once.
    if (meta.name.starts_with(kStringListPrefix)) {
        meta.stringList = true;
        for (uint32_t i = 0; i < meta.count; ++i) {
            std::string_view member = members_[meta.first + i].name;
            // When a name occurs twice, the first one is used.
            if (member == "_items" && meta.itemsSlot == ClassMeta::kNoSlot) meta.itemsSlot = i;
            if (member == "_size" && meta.sizeSlot == ClassMeta::kNoSlot) meta.sizeSlot = i;
        }
    }
    // The two system kinds have no library id in the stream; reading one for them would swallow
    // the first value.
    if (kind == kClassWithMembers || kind == kClassWithMembersAndTypes) {
        int32_t lib = 0;
        if (!i32(lib)) return false;
        if (std::find(libraries_.begin(), libraries_.end(), lib) == libraries_.end())
            return fail("class " + printable(meta.name) + " names library " + std::to_string(lib) +
                        " that has not appeared");
    }
    // Stored before the values are read, because an object nested among them may already refer to
    // this class by id.
    classes_.push_back(meta);
    return classValues(static_cast<uint32_t>(classes_.size() - 1), depth, id);
}

// Reads one object's values by the layout at metaIndex. Primitives the layout describes are taken
// bare; other members go through record, which may come back here for a nested object.
bool Parser::classValues(uint32_t metaIndex, int depth, int32_t id) {
    // A copy, not a reference: a nested object of a new class adds to classes_, which can move the
    // table. The same goes for `member` below and members_.
    const ClassMeta meta = classes_[metaIndex];
    Object obj;
    obj.kind = Object::Class;
    obj.id = id;
    obj.meta = metaIndex;
    obj.first = static_cast<uint32_t>(values_.size());
    obj.count = meta.count;
    // The object's slots are taken in one block before a value is read, so they stay together
    // while nested objects add theirs behind. The record read through the shortcut gets slots 0 to
    // 56, and a list inside it starts at 57 or later.
    values_.resize(values_.size() + meta.count);
    for (uint32_t i = 0; i < meta.count; ++i) {
        const Member member = members_[meta.first + i];
        // A primitive goes straight to its slot; anything else may add values of its own (an inline
        // object), which can move the table, so it is stored once read.
        if (meta.known && member.type == kBtPrimitive) {
            // A record without member types may still wrap a primitive in a typed member record.
            bool wrapped = left() >= 2 && static_cast<uint8_t>(in_[pos_]) == kMemberPrimitiveTyped &&
                           static_cast<uint8_t>(in_[pos_ + 1]) == member.prim;
            if (wrapped) pos_ += 2;
            if (!primitive(member.prim, values_[obj.first + i])) return false;
        } else if (meta.typed && member.type == kBtPrimitive) {
            if (!primitive(member.prim, values_[obj.first + i])) return false;
        } else {
            Value v = record(depth + 1, Where::Member);
            if (v.kind == Value::Failed) return false;
            values_[obj.first + i] = v;
        }
    }
    // Nested objects are thus listed before the one that holds them. That does no harm, as objects
    // are looked up by id and not before the stream has ended.
    objects_.push_back(obj);
    return true;
}

bool Parser::primitiveArray(int32_t id, int32_t length, uint8_t p) {
    int size = primitiveSize(p);
    // Computed in 64 bits and checked before floats_ grows. A type of variable size counts as one
    // byte per element, the least it can take.
    if (static_cast<uint64_t>(length) * static_cast<uint64_t>(size > 0 ? size : 1) > left())
        return fail("an array of " + std::to_string(length) + " at byte " + std::to_string(pos_) +
                    " is longer than the rest of the stream");
    Object obj;
    obj.kind = Object::PrimitiveArray;
    obj.prim = p;
    obj.id = id;
    obj.length = length;
    // Float arrays are the primitive arrays a save needs, so theirs are the contents kept. For
    // other types the position moves past the data, and the object is still recorded so that
    // references to it can be resolved.
    if (p == kSingle) {
        obj.first = static_cast<uint32_t>(floats_.size());
        floats_.resize(floats_.size() + static_cast<size_t>(length));
        // An empty array copies nothing (and the table may not have storage yet).
        if (length > 0)
            std::memcpy(floats_.data() + obj.first, in_.data() + pos_, static_cast<size_t>(length) * 4);
        pos_ += static_cast<size_t>(length) * 4;
    } else if (size > 0) {
        pos_ += static_cast<size_t>(length) * static_cast<size_t>(size);
    } else {
        // Elements of variable size have to be read one by one to find where the array ends.
        Value skipped;
        for (int32_t i = 0; i < length; ++i)
            if (!primitive(p, skipped)) return false;
    }
    objects_.push_back(obj);
    return true;
}

// Reads array elements as records until `length` of them are accounted for. `filled` counts
// elements while `entries` counts slots, and the two part ways at a run of nulls.
bool Parser::referenceArray(int32_t id, int32_t length, int depth) {
    // The elements are gathered apart, since inline objects among them add values of their own.
    std::vector<Value>& entries = scratch_[static_cast<size_t>(depth)];
    entries.clear();
    int64_t filled = 0;
    while (filled < length) {
        // Looking ahead for the end marker gives a message that names the array and its shortfall,
        // where record would just call the marker out of place.
        if (pos_ < in_.size() && static_cast<uint8_t>(in_[pos_]) == kMessageEnd)
            return fail("array " + std::to_string(id) + " claims " + std::to_string(length) +
                        " elements but holds " + std::to_string(filled));
        Value v = record(depth + 1, Where::Element);
        if (v.kind == Value::Failed) return false;
        if (v.kind == Value::NullRun) {
            // With a length of 10 and 4 elements filled, a run of 7 is refused because 6 places
            // remain.
            if (v.bits > static_cast<uint64_t>(length - filled))
                return fail("a run of nulls overflows array " + std::to_string(id));
            // An empty run fills nothing and gets no slot, so each stored run stands for at least
            // one null.
            if (v.bits == 0) continue;
            filled += static_cast<int64_t>(v.bits);
        } else {
            ++filled;
        }
        entries.push_back(v);
    }
    Object obj;
    obj.kind = Object::ReferenceArray;
    obj.id = id;
    obj.length = length;
    obj.first = static_cast<uint32_t>(values_.size());
    obj.count = static_cast<uint32_t>(entries.size());
    // Copied in one go now that the nested objects are done, which keeps the array's slots side by
    // side from obj.first on.
    values_.insert(values_.end(), entries.begin(), entries.end());
    objects_.push_back(obj);
    return true;
}

// Reads the general array record, accepting one dimension that starts at index 0. Primitive
// elements follow as bare values; for other element types each element is a record of its own, so
// the type details are read past and not kept.
bool Parser::binaryArray(int depth, int32_t& id) {
    uint8_t shape = 0;
    int32_t rank = 0, length = 0;
    if (!objectId(id) || !u8(shape) || !i32(rank)) return false;
    if ((shape != 0 && shape != 3) || rank != 1)
        return fail("array " + std::to_string(id) + " is not a single-dimension array");
    if (!count(length, 0, "array length")) return false;
    // Shape 3 has a lower bound after the length, which shape 0 lacks; these four bytes must be
    // taken before the element type.
    if (shape == 3) {
        int32_t lower = 0;
        if (!i32(lower)) return false;
        if (lower != 0) return fail("array " + std::to_string(id) + " does not start at index 0");
    }
    uint8_t type = 0;
    if (!u8(type)) return false;
    std::string_view s;
    int32_t lib = 0;
    switch (type) {
        case kBtPrimitive: {
            uint8_t p = 0;
            if (!primitiveType(p)) return false;
            return primitiveArray(id, length, p);
        }
        // The elements here are arrays, not primitives: the code after the type describes the
        // inner ones, and each element is read as a record.
        case kBtPrimitiveArray: {
            uint8_t p = 0;
            if (!primitiveType(p)) return false;
            break;
        }
        case kBtSystemClass:
            if (!text(s)) return false;
            break;
        case kBtClass:
            if (!text(s) || !i32(lib)) return false;
            break;
        case kBtString:
        case kBtObject:
        case kBtObjectArray:
        case kBtStringArray:
            break;
        default:
            return fail("an unknown element type " + std::to_string(type) + " in array " +
                        std::to_string(id));
    }
    return referenceArray(id, length, depth);
}

// Reads the next record and says what belongs in the slot it fills. An object written in place is
// stored in the tables and comes back as a Reference to its id, the same as a reference written
// out, so later steps handle one form. A kind that is not allowed at this place leaves the switch
// by break and ends in the "out of place" failure below.
Value Parser::record(int depth, Where where) {
    // Nested objects come back here through classValues and referenceArray, so this limit bounds
    // the use of the stack as well as the index into scratch_.
    if (depth > SaveStreamReader::kMaxDepth)
        return lost(
            fail("objects nest deeper than " + std::to_string(SaveStreamReader::kMaxDepth) + " levels"));
    for (;;) {
        size_t at = pos_;
        uint8_t kind = 0;
        if (!u8(kind)) return lost(false);
        int32_t id = 0;
        switch (kind) {
            case kLibrary:
                if (!library()) return lost(false);
                continue;  // a library comes before the record it serves
            case kObjectNull:
                if (where == Where::Top) break;
                return Value{};
            case kNullMultiple256:
            case kNullMultiple: {
                // Outside an array a slot holds one value, so a run has no meaning there.
                if (where != Where::Element) break;
                uint64_t n;
                if (kind == kNullMultiple256) {
                    uint8_t c = 0;
                    if (!u8(c)) return lost(false);
                    n = c;
                } else {
                    int32_t c = 0;
                    if (!i32(c)) return lost(false);
                    if (c < 0) return lost(fail("a negative null count at byte " + std::to_string(at)));
                    n = static_cast<uint64_t>(c);
                }
                return Value{Value::NullRun, 0, 0, n};
            }
            case kMemberReference:
                if (where == Where::Top) break;
                if (!objectId(id)) return lost(false);
                // The object may still be to come, so whether it exists is not checked here but in
                // run, after the last record.
                return Value{Value::Reference, 0, id, 0};
            case kMemberPrimitiveTyped: {
                if (where == Where::Top) break;
                uint8_t p = 0;
                Value v;
                if (!primitiveType(p) || !primitive(p, v)) return lost(false);
                return v;
            }
            case kMessageEnd:
                if (where != Where::Top) break;
                return Value{Value::End, 0, 0, 0};
            case kObjectString: {
                // A new Object is a String by default, so its kind needs no setting.
                Object obj;
                if (!objectId(obj.id) || !text(obj.text)) return lost(false);
                objects_.push_back(obj);
                return Value{Value::Reference, 0, obj.id, 0};
            }
            case kClassWithId:
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes:
                if (!classRecord(kind, depth, id)) return lost(false);
                return Value{Value::Reference, 0, id, 0};
            case kArraySinglePrimitive: {
                int32_t length = 0;
                uint8_t p = 0;
                if (!objectId(id) || !count(length, 0, "array length") || !primitiveType(p) ||
                    !primitiveArray(id, length, p))
                    return lost(false);
                return Value{Value::Reference, 0, id, 0};
            }
            case kArraySingleObject:
            case kArraySingleString: {
                int32_t length = 0;
                if (!objectId(id) || !count(length, 0, "array length") || !referenceArray(id, length, depth))
                    return lost(false);
                return Value{Value::Reference, 0, id, 0};
            }
            case kBinaryArray:
                if (!binaryArray(depth, id)) return lost(false);
                return Value{Value::Reference, 0, id, 0};
            case kHeader:
                return lost(fail("a second stream header at byte " + std::to_string(at)));
            default:
                return lost(fail("an unknown record kind " + std::to_string(kind) + " at byte " +
                                 std::to_string(at)));
        }
        return lost(
            fail("a record of kind " + std::to_string(kind) + " out of place at byte " + std::to_string(at)));
    }
}

// Takes the stream through its stages: header, records, id index, reference check, root, record.
// The order matters, since find needs the index and the member readers rely on the references
// having been checked.
SaveReadResult Parser::run() {
    SaveReadResult result;
    auto refused = [&] {
        result.status = SaveReadResult::Status::Refused;
        result.reason = error_;
        return result;
    };
    uint8_t kind = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (in_.empty()) {
        fail("the file is empty");
        return refused();
    }
    if (!u8(kind)) return refused();
    if (kind != kHeader) {
        fail("the stream does not start with a header");
        return refused();
    }
    // The root id is used at the end to pick the object to interpret. The header id has no further
    // use and is read to reach the version numbers.
    if (!i32(rootId) || !i32(headerId) || !i32(major) || !i32(minor)) return refused();
    if (major != 1 || minor != 0) {
        fail("stream version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        return refused();
    }
    if (!ownPrologue()) return refused();
    for (;;) {
        Value v = record(0, Where::Top);
        if (v.kind == Value::Failed) return refused();
        if (v.kind == Value::End) break;
    }
    // Bytes after the end marker do not make the read fail; their number is reported to the
    // caller.
    result.trailingBytes = left();

    // With no objects these starting values stand: the table below gets one empty entry, find
    // returns null, and the missing root is reported.
    int32_t lowest = 1, highest = 0;
    for (const Object& o : objects_) {
        lowest = std::min(lowest, o.id);
        highest = std::max(highest, o.id);
    }
    int32_t duplicate = 0;
    // Limits the table to a size in proportion to the objects actually read. With 200 objects, ids
    // up to 200 * 4 + 1024 = 1824 use the table; one id of two billion, or a negative one, leads
    // to the sorted list instead.
    if (lowest > 0 && static_cast<size_t>(highest) <= objects_.size() * 4 + 1024) {
        // The table has at least one entry, for id 0, so it is not empty once chosen; find tells
        // by this which of the two indexes to use.
        dense_.assign(static_cast<size_t>(highest) + 1, kNone);
        for (uint32_t i = 0; i < objects_.size() && duplicate == 0; ++i) {
            uint32_t& slot = dense_[static_cast<size_t>(objects_[i].id)];
            if (slot != kNone) duplicate = objects_[i].id;
            slot = i;
        }
    } else {
        index_.reserve(objects_.size());
        for (uint32_t i = 0; i < objects_.size(); ++i)
            index_.emplace_back(objects_[i].id, i);
        // Sorting puts equal ids next to each other, so comparing neighbours finds a duplicate.
        std::sort(index_.begin(), index_.end());
        for (size_t i = 1; i < index_.size() && duplicate == 0; ++i)
            if (index_[i].first == index_[i - 1].first) duplicate = index_[i].first;
    }
    if (duplicate != 0) {
        fail("object id " + std::to_string(duplicate) + " appears twice");
        return refused();
    }
    // Covers the slots of every object, including those the record does not use. After this loop,
    // find on the id of a stored reference cannot return null, and readList and readFloats use its
    // result without a test.
    for (const Value& v : values_)
        if (v.kind == Value::Reference && !find(v.id)) {
            fail("a reference to object " + std::to_string(v.id) + " that does not exist");
            return refused();
        }
    const Object* root = find(rootId);
    if (!root) {
        fail("the root object " + std::to_string(rootId) + " does not exist");
        return refused();
    }
    // Kept apart from a refusal: the stream itself was read to its end, but it holds some other
    // object.
    if (root->kind != Object::Class || classes_[root->meta].name != "PlayerData") {
        result.status = SaveReadResult::Status::NotPlayerData;
        result.reason = "the root object is not a PlayerData";
        return result;
    }
    // interpret either sets each member of the table or fails, and on failure this record is
    // dropped, so a partly filled one does not reach the caller.
    PlayerData record{PlayerData::Unset{}};
    if (!interpret(*root, record, result.memberOrder)) return refused();
    result.status = SaveReadResult::Status::Record;
    result.record = std::move(record);
    return result;
}

// Stores a string member, with null as an empty optional. The text is copied out of the input, so
// the record does not depend on the caller's bytes.
bool Parser::readString(const SaveMember& m, const Value& v, std::optional<std::string>& out) {
    if (v.kind == Value::Null) {
        out.reset();
        return true;
    }
    const Object* o = v.kind == Value::Reference ? find(v.id) : nullptr;
    if (!o || o->kind != Object::String) return fail("member " + std::string(m.name) + " is not a string");
    out.emplace(o->text);
    return true;
}

// Builds a list member from the stream's list object, whose `_items` array may be larger than the
// `_size` entries in use. A null in place of the list is refused, unlike a null string.
bool Parser::readList(const SaveMember& m, const Value& v, StringList& out) {
    // The member's name, for a failure's message only.
    const std::string_view name = m.name;
    if (v.kind != Value::Reference) return fail("member " + std::string(name) + " is not a list of strings");
    // Members that refer to one object get the same list, not equal copies, so the sharing in the
    // stream carries over to the record.
    for (auto& [id, list] : lists_)
        if (id == v.id) {
            out = list;
            return true;
        }
    const Object* o = find(v.id);
    if (o->kind != Object::Class || !classes_[o->meta].stringList)
        return fail("member " + std::string(name) + " is not a list of strings");
    const ClassMeta& meta = classes_[o->meta];
    if (meta.itemsSlot == ClassMeta::kNoSlot || meta.sizeSlot == ClassMeta::kNoSlot)
        return fail("the list of member " + std::string(name) + " has no _items or _size");
    // The slots are positions within the class; adding the object's first index gives the place in
    // values_.
    const Value& items = values_[o->first + meta.itemsSlot];
    const Value& size = values_[o->first + meta.sizeSlot];
    if (size.kind != Value::Primitive || size.prim != kInt32)
        return fail("the _size of member " + std::string(name) + " is not an Int32");
    const Object* array = items.kind == Value::Reference ? find(items.id) : nullptr;
    if (!array || array->kind != Object::ReferenceArray)
        return fail("the _items of member " + std::string(name) + " is not an array of strings");
    int32_t n = static_cast<int32_t>(static_cast<uint32_t>(size.bits));
    // The array's length is its full element count with runs expanded, so it is the right limit
    // for `_size`.
    if (n < 0 || n > array->length)
        return fail("the _size " + std::to_string(n) + " of member " + std::string(name) +
                    " is outside its array of " + std::to_string(array->length));
    auto list = newStringList();
    // Never more than the entries actually present: the unused capacity after _size costs nothing,
    // and null entries inside _size are kept only up to a fixed number.
    list->reserve(std::min<size_t>(static_cast<size_t>(n), array->count));
    size_t nulls = 0;
    // Stops at `_size`, leaving spare capacity unread. For `_size` 2 over "a", "b" and a run of
    // two nulls, the run is not looked at.
    for (uint32_t e = 0; e < array->count && static_cast<int32_t>(list->size()) < n; ++e) {
        const Value& entry = values_[array->first + e];
        if (entry.kind == Value::Null || entry.kind == Value::NullRun) {
            size_t run = entry.kind == Value::Null ? 1 : static_cast<size_t>(entry.bits);
            // A run may reach past `_size`: with `_size` 3 and one string in the list, a run of 7
            // is cut to 2.
            run = std::min(run, static_cast<size_t>(n) - list->size());
            nulls += run;
            // Tested before the insert, so a short stream that claims a very long run of nulls
            // cannot make the list grow to that length.
            if (nulls > SaveStreamReader::kMaxListNulls)
                return fail("the list of member " + std::string(name) + " holds more than " +
                            std::to_string(SaveStreamReader::kMaxListNulls) + " null entries");
            list->insert(list->end(), run, std::nullopt);
            continue;
        }
        const Object* s = entry.kind == Value::Reference ? find(entry.id) : nullptr;
        if (!s || s->kind != Object::String)
            return fail("element " + std::to_string(list->size()) + " of member " + std::string(name) +
                        " is not a string");
        list->emplace_back(std::in_place, s->text);
    }
    // Remembered once complete, so a later member with the same id finds a finished list.
    lists_.emplace_back(v.id, list);
    out = std::move(list);
    return true;
}

bool Parser::readFloats(const SaveMember& m, const Value& v, FloatArray& out) {
    // The member's name, for a failure's message only.
    const std::string_view name = m.name;
    if (v.kind != Value::Reference) return fail("member " + std::string(name) + " is not an array of floats");
    // As with lists, members that refer to one array object share it.
    for (auto& [id, array] : arrays_)
        if (id == v.id) {
            out = array;
            return true;
        }
    const Object* o = find(v.id);
    if (o->kind != Object::PrimitiveArray || o->prim != kSingle)
        return fail("member " + std::string(name) + " is not an array of floats");
    // The fixed length also makes the copy below sound, since it takes ten floats from the array's
    // start.
    if (o->length != 10)
        return fail("member " + std::string(name) + " has " + std::to_string(o->length) +
                    " entries instead of 10");
    // Copied out, because floats_ belongs to the thread's tables and is emptied by the next read.
    auto array =
        std::make_shared<std::vector<float>>(floats_.begin() + o->first, floats_.begin() + o->first + 10);
    arrays_.emplace_back(v.id, array);
    out = std::move(array);
    return true;
}

// Fills the record by going through the member table, not the stream's class: members may stand in
// a different order, a missing one is a failure, and extra ones are passed over. `order` is filled
// when the stream's order differs from the table's.
bool Parser::interpret(const Object& root, PlayerData& record, std::vector<uint8_t>& order) {
    const ClassMeta& meta = classes_[root.meta];
    const auto& table = saveMembers();
    // slots[i] is the position in the stream's class of table member i.
    std::array<uint32_t, kSaveMemberCount> slots{};
    bool tableOrder = true;
    for (uint32_t i = 0; i < table.size(); ++i) {
        const SaveMember& m = table[i];
        uint32_t slot = i;
        if (!meta.ownLayout && !memberNamed(meta, m.name, i, slot))
            return fail("member " + std::string(m.name) + " is missing");
        slots[i] = slot;
        tableOrder = tableOrder && slot == i;
        const Value& v = values_[root.first + slot];
        auto primitiveOf = [&](uint8_t p, const char* what) {
            // Both the kind and the exact primitive type must match; an Int64 where an Int32
            // belongs is refused, not converted.
            if (v.kind == Value::Primitive && v.prim == p) return true;
            return fail("member " + std::string(m.name) + " is not " + what);
        };
        switch (m.kind) {
            case SaveMemberKind::Int32:
                if (!primitiveOf(kInt32, "an Int32")) return false;
                // Cut to 32 bits first, then read as signed: 0xFFFFFFFF becomes -1.
                record.*m.int32Field = static_cast<int32_t>(static_cast<uint32_t>(v.bits));
                break;
            case SaveMemberKind::Single:
                if (!primitiveOf(kSingle, "a Single")) return false;
                // The bits are taken over as they are, so negative zero and NaN survive:
                // 0x3F800000 gives 1.0.
                record.*m.singleField = std::bit_cast<float>(static_cast<uint32_t>(v.bits));
                break;
            case SaveMemberKind::Boolean:
                if (!primitiveOf(kBoolean, "a Boolean")) return false;
                record.*m.booleanField = v.bits != 0;
                break;
            case SaveMemberKind::String:
                if (!readString(m, v, record.*m.stringField)) return false;
                break;
            case SaveMemberKind::List:
                if (!readList(m, v, record.*m.listField)) return false;
                break;
            case SaveMemberKind::Floats:
                if (!readFloats(m, v, record.*m.floatsField)) return false;
                break;
        }
    }
    // For the table's own order the result is left empty, which SaveJson::dump also takes to mean
    // the table's order.
    if (!tableOrder) {
        order.resize(kSaveMemberCount);
        for (size_t i = 0; i < kSaveMemberCount; ++i)
            order[i] = static_cast<uint8_t>(i);
        // Sorts the table indexes by stream position. If three members had slots {2, 0, 1}, the
        // order would be {1, 2, 0}: member 1 stands first in the stream, then 2, then 0.
        std::sort(order.begin(), order.end(), [&](uint8_t a, uint8_t b) { return slots[a] < slots[b]; });
    }
    return true;
}

}  // namespace

// Reads a whole save held in memory. The result owns its strings, lists and arrays, so `bytes` may
// go once this returns.
SaveReadResult SaveStreamReader::read(std::string_view bytes) {
    // One set per thread lets reads on different threads run side by side without a lock.
    thread_local ParserTables tables;
    // The temporary parser lives until the result has been made; its destructor then lets go of
    // the shared lists and arrays.
    return Parser(bytes, tables).run();
}
