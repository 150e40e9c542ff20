// The save file's stream: the independent writer's files read exactly, damaged files are refused,
// other conforming record choices read the same, and our writer's layout reads back.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"
#include "progress/PlayerData.h"
#include "progress/SaveJson.h"
#include "progress/SaveMembers.h"
#include "progress/SaveStreamReader.h"
#include "progress/SaveStreamWriter.h"
#include "progress/SaveSystem.h"

namespace {

namespace fs = std::filesystem;
using Status = SaveReadResult::Status;

const fs::path kFixtures = fs::path(HILLHAUL_TEST_DATA_DIR) / "nrbf";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

PlayerData readFixture(const std::string& name) {
    SaveReadResult r = SaveStreamReader::read(slurp(kFixtures / (name + ".fun1")));
    EXPECT_EQ(r.status, Status::Record) << name << ": " << r.reason;
    return r.record ? *r.record : PlayerData();
}

TEST(SaveStream, EveryFixtureReadsToItsValues) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(kFixtures)) {
        if (entry.path().extension() != ".fun1") continue;
        ++count;
        SaveReadResult r = SaveStreamReader::read(slurp(entry.path()));
        std::string expected = slurp(fs::path(entry.path()).replace_extension(".json"));
        std::string name = entry.path().filename().string();
        if (expected == "null\n") {
            EXPECT_EQ(r.status, Status::NotPlayerData) << name;
            continue;
        }
        ASSERT_EQ(r.status, Status::Record) << name << ": " << r.reason;
        EXPECT_TRUE(r.memberOrder.empty()) << name;
        EXPECT_EQ(SaveJson::dump(*r.record), expected) << name;
        // Our writer's file reads back to the same values.
        SaveReadResult again = SaveStreamReader::read(SaveStreamWriter::write(*r.record));
        ASSERT_EQ(again.status, Status::Record) << name << ": " << again.reason;
        EXPECT_EQ(SaveJson::dump(*again.record), expected) << name;
    }
    EXPECT_EQ(count, 9);
}

TEST(SaveStream, EveryDamagedFileIsRefusedWithOneLine) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(kFixtures / "damaged")) {
        ++count;
        SaveReadResult r = SaveStreamReader::read(slurp(entry.path()));
        EXPECT_EQ(r.status, Status::Refused) << entry.path().filename();
        EXPECT_FALSE(r.record.has_value());
        EXPECT_FALSE(r.reason.empty());
        EXPECT_EQ(r.reason.find('\n'), std::string::npos);
    }
    EXPECT_EQ(count, 10);
}

TEST(SaveStream, EveryTruncationOfANewGameIsRefused) {
    std::string bytes = slurp(kFixtures / "newgame.fun1");
    for (size_t n = 0; n + 1 < bytes.size(); ++n)
        ASSERT_EQ(SaveStreamReader::read(std::string_view(bytes).substr(0, n)).status, Status::Refused) << n;
}

// Bytes after the stream's end do not spoil the save; the reader counts them and the save system
// says so in the log.
TEST(SaveStream, BytesAfterTheEndAreCountedAndLogged) {
    const std::string good = slurp(kFixtures / "newgame.fun1");
    SaveReadResult r = SaveStreamReader::read(good + std::string(5, '\0'));
    ASSERT_EQ(r.status, SaveReadResult::Status::Record) << r.reason;
    EXPECT_EQ(r.trailingBytes, 5u);
    EXPECT_EQ(SaveStreamReader::read(good).trailingBytes, 0u);

    std::string why;
    auto dir = hh::TempFolder::make("hillhaul-trailing-", why);
    ASSERT_TRUE(dir) << why;
    const std::string path = dir->path() + "/GameSaved.fun1";
    std::ofstream(path, std::ios::binary) << good << std::string(5, '\0');
    hh::Log::setEcho(false);
    hh::Log::clear();
    EXPECT_EQ(SaveSystem::readRecord(path).status, SaveReadResult::Status::Record);
    EXPECT_TRUE(hh::Log::contains("Save file " + path + ": 5 bytes after the save's end ignored"));
}

TEST(SaveStream, SharedObjectsStayShared) {
    PlayerData r = readFixture("shared_strings");
    // One list object is the value of two members, one float array likewise.
    EXPECT_EQ(r.storgTimeWinner0000, r.storgeVehicleValidWinner0000);
    EXPECT_EQ(r.storgeTiresPrice0000, r.storgeColorPrice0000);
    EXPECT_EQ(r.storgeCarsEngine0000, r.storgeCarsFuel0000);
    EXPECT_NE(r.storgeCar01Selected0000, r.storgeCar02Selected0000);
    // And our writer keeps them one object.
    PlayerData back = *SaveStreamReader::read(SaveStreamWriter::write(r)).record;
    EXPECT_EQ(back.storgTimeWinner0000, back.storgeVehicleValidWinner0000);
    EXPECT_EQ(back.storgeTiresPrice0000, back.storgeColorPrice0000);
    EXPECT_NE(back.transPrice0000, back.enginePrice0000);
}

TEST(SaveStream, ListsReadOnlyTheirSize) {
    PlayerData r = readFixture("capacity");
    EXPECT_EQ(r.StorgeBuyCar000->size(), 5u);  // 5 in a capacity of 8
    EXPECT_EQ(*r.storgeLevelComplate0000,
              std::vector<ListEntry>{"car01Level (01)"});  // stale entries past _size
    EXPECT_TRUE(r.storgeVehicleValidWinner0000->empty());
}

// The first bytes of a new game's file are reproduced exactly: header, library, the record's class
// with its member types, every member value and reference, and the first list records, up to the
// first selection list's _version (a count of the list's changes, which readers ignore and we do
// not keep: we write the size).
// Null strings inside a list's size are entries of their own: kept where they stand, matching no key,
// and written back as nulls, so a read and a write give the file back byte for byte.
TEST(SaveStream, NullEntriesInsideAListAreKeptAndWrittenBack) {
    std::string file = slurp(kFixtures / "null_entries.fun1");
    SaveReadResult r = SaveStreamReader::read(file);
    ASSERT_EQ(r.status, Status::Record) << r.reason;
    const auto& levels = *r.record->storgeLevelComplate0000;
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_FALSE(levels[0]);
    EXPECT_EQ(levels[1], "car01LockLevel (02)");
    EXPECT_FALSE(levels[2] || levels[3]);
    EXPECT_TRUE(listContains(r.record->storgeLevelComplate0000, "car01Level (01)"));
    EXPECT_FALSE(listContains(r.record->storgeLevelComplate0000, ""));
    EXPECT_EQ(listText(r.record->storgeLevelComplate0000, 0), "");
    EXPECT_EQ(r.record->StorgeBuyCar000->size(), 2u);
    EXPECT_EQ(SaveStreamWriter::write(*r.record), file);
}

TEST(SaveStream, TextBeyondAsciiReadsBack) {
    PlayerData r = readFixture("newgame");
    r.levelSelected0000 = "Étape \xF0\x9F\x9A\x9A \xE2\x82\xAC";
    SaveReadResult back = SaveStreamReader::read(SaveStreamWriter::write(r));
    ASSERT_EQ(back.status, Status::Record) << back.reason;
    EXPECT_EQ(back.record->levelSelected0000, r.levelSelected0000);
}

TEST(SaveStream, WriterReproducesTheLayoutOfANewGame) {
    std::string theirs = slurp(kFixtures / "newgame.fun1");
    PlayerData r = readFixture("newgame");
    std::string ours = SaveStreamWriter::write(r);
    size_t same = 0;
    while (same < ours.size() && same < theirs.size() && ours[same] == theirs[same])
        ++same;
    EXPECT_GE(same, 4070u) << "first difference at byte " << same;
    EXPECT_EQ(ours.back(), '\x0b');  // message end
    // "car01" is written once: inline in carNameSelect, referred to from the owned-truck list.
    size_t first = ours.find(
        "\x05"
        "car01");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(ours.find("\x05"
                        "car01",
                        first + 1),
              std::string::npos);
}

// A save the game wrote starts with the bytes it always writes, and the reader takes the record's
// class from its own table there. The same stream with the library under another id has to be read
// the long way, member names and types and all: both ways must give the same record.
TEST(SaveStream, TheGamesOwnSavesReadAsTheLongWayReadsThem) {
    const std::string& prologue = SaveStreamWriter::prologue();
    constexpr size_t kLibraryIdAt = 18;  // after the header's 17 bytes and the library's record kind
    for (const char* name : {"newgame", "after_level1", "shared_strings", "capacity", "null_entries"}) {
        std::string ours = SaveStreamWriter::write(readFixture(name));
        ASSERT_EQ(ours.compare(0, prologue.size(), prologue), 0) << name;
        std::string longWay = ours;
        const int32_t otherLibrary = 700;
        std::memcpy(longWay.data() + kLibraryIdAt, &otherLibrary, 4);
        std::memcpy(longWay.data() + prologue.size() - 4, &otherLibrary, 4);
        SaveReadResult quick = SaveStreamReader::read(ours), slow = SaveStreamReader::read(longWay);
        ASSERT_EQ(quick.status, Status::Record) << name << ": " << quick.reason;
        ASSERT_EQ(slow.status, Status::Record) << name << ": " << slow.reason;
        EXPECT_EQ(SaveJson::dump(*quick.record), SaveJson::dump(*slow.record)) << name;
        EXPECT_EQ(SaveStreamWriter::write(*slow.record), ours) << name;
        EXPECT_EQ(SaveStreamWriter::write(*quick.record), ours) << name;
    }
    // Past the known start the stream is checked as closely: the owned-truck list's reference (after
    // 3 Int32, 3 Single, 11 Boolean and 11 Single values, and its record kind) to no object is refused.
    std::string ours = SaveStreamWriter::write(readFixture("newgame"));
    const size_t listId = prologue.size() + 3 * 4 + 3 * 4 + 11 + 11 * 4 + 1;
    ASSERT_EQ(ours[listId - 1], '\x09');
    const int32_t nothing = 9999;
    std::memcpy(ours.data() + listId, &nothing, 4);
    SaveReadResult r = SaveStreamReader::read(ours);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.reason, "a reference to object 9999 that does not exist");
}

TEST(SaveStream, NewGameNullsZeroTablesAndExactFloats) {
    PlayerData r = readFixture("newgame");
    EXPECT_FALSE(r.levelSelected0000 || r.lastcarNameSelect0000 || r.colliderTires0000);
    EXPECT_EQ(*r.storgeCarsEngine0000, std::vector<float>(10, 0.0f));
    EXPECT_EQ(*r.storgeCarsFuel0000, std::vector<float>(10, 0.0f));
    r.BalanceintSave = 1500.5f;
    r.Time_Player000 = -0.0f;
    r.gameVolume0001 = 0.1f;
    PlayerData back = *SaveStreamReader::read(SaveStreamWriter::write(r)).record;
    EXPECT_EQ(back.BalanceintSave, 1500.5f);
    EXPECT_TRUE(std::signbit(back.Time_Player000));
    EXPECT_EQ(back.gameVolume0001, 0.1f);
}

// ---- Hand-built streams ----

class Stream {
public:
    Stream& u8(uint8_t v) {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    Stream& i32(int32_t v) {
        char b[4];
        std::memcpy(b, &v, 4);
        bytes.append(b, 4);
        return *this;
    }
    Stream& f32(float v) { return i32(std::bit_cast<int32_t>(v)); }
    Stream& text(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            u8(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        u8(static_cast<uint8_t>(n));
        bytes.append(s);
        return *this;
    }
    Stream& header(int32_t root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Stream& library(int32_t id) { return u8(12).i32(id).text(kSaveLibraryName); }
    Stream& string(int32_t id, std::string_view s) { return u8(6).i32(id).text(s); }
    Stream& ref(int32_t id) { return u8(9).i32(id); }
    Stream& end() { return u8(11); }
    std::string bytes;
};

// The record written with the record choices a conforming writer may make and ours does not: a root
// id other than 1, libraries between objects, a class without member types whose members come in
// reverse order, its primitives either wrapped in typed member records or bare (the reader knows the
// record's types), strings referred to
// before they appear, lists inline and referred to, a list class without member types and with
// members in another order, general array records, object arrays as list storage, long null runs.
std::string otherConformingForm(const PlayerData& r, bool barePrimitives = false) {
    Stream s;
    s.header(7).library(5);
    const auto& members = saveMembers();
    s.u8(3).i32(7).text("PlayerData").i32(static_cast<int32_t>(members.size()));
    for (size_t i = members.size(); i-- > 0;)
        s.text(members[i].name);
    s.i32(5);
    // A primitive member of a record without member types: wrapped in a typed record, or bare.
    auto prim = [&](uint8_t type) -> Stream& { return barePrimitives ? s : s.u8(8).u8(type); };

    int32_t nextId = 5000;
    int lists = 0, arrays = 0;
    bool forwardString = false;
    struct Later {
        int32_t id;
        const std::vector<ListEntry>* list;
        const std::vector<float>* floats;
    };
    std::vector<Later> later;
    std::vector<std::pair<int32_t, std::string>> laterStrings;
    auto items = [&](Stream& out, const std::vector<ListEntry>& l, int extra) {
        for (const ListEntry& e : l)
            if (e)
                out.string(nextId++, *e);
            else
                out.u8(10);
        if (extra == 1)
            out.u8(10);
        else if (extra > 1)
            out.u8(14).i32(extra);
    };
    for (size_t i = members.size(); i-- > 0;) {
        const SaveMember& m = members[i];
        switch (m.kind) {
            case SaveMemberKind::Int32:
                prim(8).i32(r.*m.int32Field);
                break;
            case SaveMemberKind::Single:
                prim(11).f32(r.*m.singleField);
                break;
            case SaveMemberKind::Boolean:
                prim(1).u8((r.*m.booleanField) ? 1 : 0);
                break;
            case SaveMemberKind::String: {
                const auto& v = r.*m.stringField;
                if (!v)
                    s.u8(10);
                else if (!forwardString) {
                    forwardString = true;
                    s.ref(900);
                    laterStrings.emplace_back(900, *v);
                } else {
                    s.string(nextId++, *v);
                }
                break;
            }
            case SaveMemberKind::List: {
                const auto& l = *(r.*m.listField);
                int32_t size = static_cast<int32_t>(l.size());
                if (lists == 0) {  // inline, no member types, _size first; items a general array
                    s.u8(2).i32(100).text(kStringListClassName).i32(2).text("_size").text("_items");
                    prim(8).i32(size);
                    s.u8(7).i32(101).u8(0).i32(1).i32(size + 300).u8(1);
                    items(s, l, 300);
                } else if (lists == 1) {  // inline, the same class's metadata; items later
                    s.u8(1).i32(102).i32(100);
                    prim(8).i32(size);
                    s.ref(103);
                    later.push_back({103, &l, nullptr});
                } else {
                    s.ref(200 + lists);
                    later.push_back({200 + lists, &l, nullptr});
                }
                ++lists;
                break;
            }
            case SaveMemberKind::Floats: {
                const auto& a = *(r.*m.floatsField);
                if (arrays == 0) {
                    s.u8(7).i32(300).u8(3).i32(1).i32(static_cast<int32_t>(a.size())).i32(0).u8(0).u8(11);
                    for (float f : a)
                        s.f32(f);
                } else {
                    s.ref(300 + arrays);
                    later.push_back({300 + arrays, nullptr, &a});
                }
                ++arrays;
                break;
            }
        }
    }
    s.library(6);
    for (auto& [id, text] : laterStrings)
        s.string(id, text);
    int32_t typedListClass = 0;
    for (const Later& l : later) {
        if (l.floats) {
            s.u8(15).i32(l.id).i32(static_cast<int32_t>(l.floats->size())).u8(11);
            for (float f : *l.floats)
                s.f32(f);
        } else if (l.id == 103) {  // the second list's items: a string array with a short null run
            s.u8(17).i32(103).i32(static_cast<int32_t>(l.list->size()) + 2);
            items(s, *l.list, 0);
            s.u8(13).u8(2);
        } else {
            int32_t size = static_cast<int32_t>(l.list->size());
            if (typedListClass == 0) {
                typedListClass = l.id;
                s.u8(4)
                    .i32(l.id)
                    .text(kStringListClassName)
                    .i32(3)
                    .text("_items")
                    .text("_size")
                    .text("_version");
                s.u8(6).u8(0).u8(0).u8(8).u8(8);
            } else {
                s.u8(1).i32(l.id).i32(typedListClass);
            }
            s.ref(l.id + 1000).i32(size).i32(99);
            s.u8(16).i32(l.id + 1000).i32(size + 1);  // storage as an object array, inline after its list
            items(s, *l.list, 1);
        }
    }
    s.end();
    return s.bytes;
}

TEST(SaveStream, OtherConformingRecordChoicesReadTheSame) {
    for (bool bare : {false, true})
        for (const char* name : {"newgame", "after_level1", "shared_strings", "null_entries"}) {
            SCOPED_TRACE(bare ? "bare primitives" : "wrapped primitives");
            PlayerData r = readFixture(name);
            SaveReadResult other = SaveStreamReader::read(otherConformingForm(r, bare));
            ASSERT_EQ(other.status, Status::Record) << name << ": " << other.reason;
            EXPECT_EQ(SaveJson::dump(*other.record), SaveJson::dump(r)) << name;
            // That stream has the members in reverse order; the record remembers it for showing.
            ASSERT_EQ(other.memberOrder.size(), kSaveMemberCount);
            EXPECT_EQ(other.memberOrder.front(), kSaveMemberCount - 1);
            EXPECT_EQ(other.memberOrder.back(), 0);
            EXPECT_EQ(SaveJson::dump(*other.record, other.memberOrder).find("winSomeCoinBool000"), 5u);
        }
}

struct Refusal {
    const char* what;
    std::string bytes;
    const char* reasonContains;
};

std::string nested(int depth) {
    Stream s;
    s.header(1).library(2).u8(5).i32(1).text("PlayerData").i32(1).text("deep").u8(2).i32(2);
    for (int i = 0; i < depth; ++i)
        s.u8(16).i32(10 + i).i32(1);
    s.u8(10);
    return s.end().bytes;
}

TEST(SaveStream, MalformedStreamsAreRefusedWithAReason) {
    const Refusal cases[] = {
        {"unknown record kind", Stream().header(1).u8(0x42).bytes, "unknown record kind"},
        {"object id zero", Stream().header(1).string(0, "x").end().bytes, "id of 0"},
        {"duplicated id", Stream().header(1).string(4, "a").string(4, "b").end().bytes, "appears twice"},
        {"dangling reference", Stream().header(1).u8(16).i32(3).i32(1).ref(77).end().bytes, "does not exist"},
        {"missing root", Stream().header(9).string(4, "a").end().bytes, "root object 9"},
        // An empty float array as the stream's first copies nothing (the fuzzer found a copy from it).
        {"only an empty float array", Stream().header(1).u8(15).i32(3).i32(0).u8(11).end().bytes,
         "root object 1"},
        {"member count beyond the input", Stream().header(1).u8(2).i32(3).text("C").i32(0x10000000).bytes,
         "more than"},
        {"float array beyond the input", Stream().header(1).u8(15).i32(3).i32(0x7fffffff).u8(11).bytes,
         "longer than"},
        {"string beyond the input", Stream().header(1).u8(6).i32(3).u8(0xff).u8(0xff).u8(0x7f).bytes,
         "longer than"},
        {"null run beyond the array", Stream().header(1).u8(17).i32(3).i32(2).u8(13).u8(3).end().bytes,
         "overflows"},
        {"version 2", Stream().u8(0).i32(1).i32(-1).i32(2).i32(0).end().bytes, "version"},
        {"no message end", Stream().header(1).string(1, "a").bytes, "ends early"},
        {"a second header", Stream().header(1).header(1).bytes, "second stream header"},
        {"a null at the top", Stream().header(1).u8(10).bytes, "out of place"},
        {"nesting too deep", nested(SaveStreamReader::kMaxDepth + 4), "deeper"},
        {"two-dimensional array", Stream().header(1).u8(7).i32(3).u8(2).i32(2).i32(1).i32(1).u8(1).bytes,
         "single-dimension"},
        {"class metadata unknown", Stream().header(1).u8(1).i32(3).i32(50).bytes, "metadata 50"},
        {"library unknown", Stream().header(1).u8(3).i32(3).text("C").i32(0).i32(8).bytes, "library 8"},
        // A record without member types may hold only members the game knows the types of.
        {"unknown member without types",
         Stream()
             .header(1)
             .library(2)
             .u8(3)
             .i32(1)
             .text("PlayerData")
             .i32(1)
             .text("fromAnotherBuild")
             .i32(2)
             .bytes,
         "fromAnotherBuild of unknown type"},
        {"unknown list member without types",
         Stream().header(1).u8(2).i32(1).text(kStringListClassName).i32(1).text("_capacity").bytes,
         "_capacity of unknown type"},
        // Strings must be UTF-8: a stray continuation byte, a cut sequence, an overlong form, a surrogate.
        {"not UTF-8", Stream().header(1).string(1, "car\x80").end().bytes, "not UTF-8 (byte 26)"},
        {"cut UTF-8", Stream().header(1).string(1, "ab\xC3").end().bytes, "not UTF-8"},
        {"overlong UTF-8", Stream().header(1).string(1, "\xC0\xAF").end().bytes, "not UTF-8"},
        {"surrogate", Stream().header(1).string(1, "\xED\xA0\x80").end().bytes, "not UTF-8"},
        {"past U+10FFFF", Stream().header(1).string(1, "\xF4\x90\x80\x80").end().bytes, "not UTF-8"},
    };
    for (const Refusal& c : cases) {
        SaveReadResult r = SaveStreamReader::read(c.bytes);
        EXPECT_EQ(r.status, Status::Refused) << c.what;
        EXPECT_NE(r.reason.find(c.reasonContains), std::string::npos) << c.what << ": " << r.reason;
    }
}

// Streams that are well formed but cannot be this record's.
TEST(SaveStream, WrongShapesOfTheRecordAreRefused) {
    PlayerData r = readFixture("newgame");
    std::string good = SaveStreamWriter::write(r);
    ASSERT_EQ(SaveStreamReader::read(good).status, Status::Record);

    PlayerData shortTable = r;
    shortTable.fuelPrice0000 = newFloatArray(9);
    EXPECT_EQ(SaveStreamReader::read(SaveStreamWriter::write(shortTable)).status, Status::Refused);

    // A member renamed away is missing.
    std::string renamed = good;
    size_t at = renamed.find("BalanceintSave");
    renamed[at] = 'X';
    SaveReadResult missing = SaveStreamReader::read(renamed);
    EXPECT_EQ(missing.status, Status::Refused);
    EXPECT_NE(missing.reason.find("BalanceintSave is missing"), std::string::npos) << missing.reason;
}

// A list that claims two billion entries, all in one run of nulls: refused without reserving room.
TEST(SaveStream, AHugeListOfNullsIsRefusedWithoutAllocating) {
    PlayerData r;
    StringList one = std::make_shared<std::vector<ListEntry>>(std::vector<ListEntry>{"a"});
    FloatArray table = newFloatArray();
    for (const SaveMember& m : saveMembers()) {
        if (m.kind == SaveMemberKind::List) r.*m.listField = one;
        if (m.kind == SaveMemberKind::Floats) r.*m.floatsField = table;
    }
    std::string bytes = SaveStreamWriter::write(r);
    // The stream ends with the list's items (string array, "a", a run of three nulls) and message end.
    const size_t itemsSize = 1 + 4 + 4 + (1 + 4 + 1 + 1) + 2;
    ASSERT_EQ(bytes[bytes.size() - 1 - itemsSize], '\x11');
    int32_t itemsId;
    std::memcpy(&itemsId, bytes.data() + bytes.size() - itemsSize, 4);
    bytes.resize(bytes.size() - 1 - itemsSize);
    Stream tail;
    tail.u8(17).i32(itemsId).i32(0x7fffffff).u8(14).i32(0x7fffffff).end();
    bytes += tail.bytes;
    // The list's _size follows its _items reference.
    size_t size = bytes.rfind("_version") + 8 + 5 + 5;
    int32_t huge = 0x7fffffff;
    std::memcpy(bytes.data() + size, &huge, 4);
    SaveReadResult result = SaveStreamReader::read(bytes);
    EXPECT_EQ(result.status, Status::Refused);
    EXPECT_NE(result.reason.find("null entries"), std::string::npos) << result.reason;
}

}  // namespace
