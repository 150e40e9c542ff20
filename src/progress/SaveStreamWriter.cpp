/*
 * Turns a PlayerData record into one byte string by appending little-endian values,
 * length-prefixed text and record codes through a growing cursor. The fixed prologue goes first,
 * then the members' values in table order. Strings are written where they are met, while lists and
 * float arrays are written as references and queued; the queue is then worked through to its end,
 * with lists adding their item arrays to it. Ids come from one counter, and two per-thread tables
 * remember which strings and objects already have one.
 */
#include "progress/SaveStreamWriter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "progress/SaveMembers.h"
#include "progress/SaveStreamCodes.h"

namespace {

using namespace savecode;

// Bytes written at a cursor into the output string, which grows ahead in steps of a kilobyte or
// more and is cut to what was written at the end: writing a value is a bounds check and a store.
class Sink {
public:
    // Writing starts after whatever the string already holds. Until finish runs, the string is
    // longer than its real content, so finish has to come before anyone reads it.
    explicit Sink(std::string& s) : s_(s), n_(s.size()) { s_.resize(n_ + 1024); }
    [[gnu::always_inline]] char* room(size_t k) {
        // With 1000 bytes written, 100 more wanted and a size of 1024, the string grows to 1100 +
        // 1024 = 2124. Growing may move the buffer, so a pointer from room is good just until the
        // next call.
        if (n_ + k > s_.size()) s_.resize(n_ + k + std::max<size_t>(1024, n_ / 2));
        char* p = s_.data() + n_;
        n_ += k;
        return p;
    }
    void finish() { s_.resize(n_); }

private:
    std::string& s_;
    size_t n_;
};

[[gnu::always_inline]] inline void putU8(Sink& out, uint8_t v) {
    *out.room(1) = static_cast<char>(v);
}
[[gnu::always_inline]] inline void putI32(Sink& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    char* p = out.room(4);
    p[0] = static_cast<char>(u);
    p[1] = static_cast<char>(u >> 8);
    p[2] = static_cast<char>(u >> 16);
    p[3] = static_cast<char>(u >> 24);
}
void putF32(Sink& out, float v) {
    putI32(out, static_cast<int32_t>(std::bit_cast<uint32_t>(v)));
}
void putBytes(Sink& out, std::string_view s) {
    if (!s.empty()) std::memcpy(out.room(s.size()), s.data(), s.size());
}
// The byte length goes first, seven bits at a time with the low ones leading, and 0x80 is set on a
// byte that has another after it. A length of 300 is written as 0xAC 0x02; up to 127 takes one
// byte.
void putText(Sink& out, std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        putU8(out, static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    putU8(out, static_cast<uint8_t>(n));
    putBytes(out, s);
}

}  // namespace

// The header, the library and the record's class description never change: built once.
const std::string& SaveStreamWriter::prologue() {
    static const std::string bytes = [] {
        std::string text;
        Sink out(text);
        putU8(out, kHeader);  // root 1, header -1, version 1.0
        putI32(out, 1);
        putI32(out, -1);
        putI32(out, 1);
        putI32(out, 0);
        putU8(out, kLibrary);  // library 2
        putI32(out, 2);
        putText(out, kSaveLibraryName);
        putU8(out, kClassWithMembersAndTypes);  // the record's class
        putI32(out, 1);
        putText(out, "PlayerData");
        putI32(out, static_cast<int32_t>(kSaveMemberCount));
        for (const SaveMember& m : saveMembers())
            putText(out, m.name);
        // The stream wants the names, then one type code per member, then the extra details of the
        // types that have them, so the table is walked three times in the same order.
        for (const SaveMember& m : saveMembers()) {
            switch (m.kind) {
                case SaveMemberKind::Int32:
                case SaveMemberKind::Single:
                case SaveMemberKind::Boolean:
                    putU8(out, kBtPrimitive);
                    break;
                case SaveMemberKind::String:
                    putU8(out, kBtString);
                    break;
                case SaveMemberKind::List:
                    putU8(out, kBtSystemClass);
                    break;
                case SaveMemberKind::Floats:
                    putU8(out, kBtPrimitiveArray);
                    break;
            }
        }
        for (const SaveMember& m : saveMembers()) {
            switch (m.kind) {
                case SaveMemberKind::Int32:
                    putU8(out, kInt32);
                    break;
                case SaveMemberKind::Single:
                case SaveMemberKind::Floats:
                    putU8(out, kSingle);
                    break;
                case SaveMemberKind::Boolean:
                    putU8(out, kBoolean);
                    break;
                case SaveMemberKind::List:
                    putText(out, kStringListClassName);
                    break;
                case SaveMemberKind::String:
                    break;
            }
        }
        putI32(out, 2);
        out.finish();
        return text;
    }();
    return bytes;
}

namespace {

// A list's capacity as the list grows by appending: none while empty, then 4, doubling.
int32_t capacityFor(size_t size) {
    if (size == 0) return 0;
    // Size 4 gives 4, 5 gives 8 and 9 gives 16.
    size_t c = 4;
    while (c < size)
        c *= 2;
    return static_cast<int32_t>(c);
}

// Ids of what a save has written so far (equal strings, the list and array objects), so that what
// is met again is written as a reference: an open-addressing table kept from one save to the next
// (one per thread). A save allocates nothing for it once the first has sized it, and starting a save
// only moves the table to a new generation, which empties every slot at once.
template <class Key, class Hash>
class IdTable {
public:
    void clear() {
        count_ = 0;
        // Slots stamped with an older generation read as empty, so usually nothing is wiped. When
        // the counter wraps to 0, the stamp of a slot that was never filled, the slots are really
        // reset and counting restarts at 1.
        if (++generation_ != 0) return;
        std::fill(slots_.begin(), slots_.end(), Slot{});
        generation_ = 1;
    }
    // The id the key was first given; the given id (and true) when it is new.
    std::pair<int32_t, bool> find(const Key& key, int32_t id) {
        // Growing before the table gets more than half full leaves free slots, which the probe
        // loop below needs in order to end. It also gives the first call on an empty table its 256
        // slots.
        if ((count_ + 1) * 2 > slots_.size()) grow();
        size_t mask = slots_.size() - 1;
        for (size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            // The generation is tested before the key: a slot from an earlier save may hold a view
            // of text that is gone, and comparing it would read freed memory.
            if (slot.generation != generation_) {
                slot = {key, id, generation_};
                ++count_;
                return {id, true};
            }
            if (slot.key == key) return {slot.id, false};
        }
    }

private:
    struct Slot {
        Key key{};
        int32_t id = 0;
        uint32_t generation = 0;  // the slot is empty unless it is the table's
    };
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(256, old.size() * 2), Slot{});
        uint32_t live = generation_;
        generation_ = 1;
        count_ = 0;
        for (const Slot& slot : old)
            if (slot.generation == live) find(slot.key, slot.id);
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
    uint32_t generation_ = 1;
};

class Writer {
public:
    // The tables belong to the thread, not to this object, so two writers must not be in use at
    // once on one thread. The string keys point into the record, which has to stay unchanged
    // during run.
    explicit Writer(Sink& out) : out_(out) {
        strings_.clear();
        objects_.clear();
        pending_.reserve(64);
    }

    void run(const PlayerData& r) {
        putBytes(out_, SaveStreamWriter::prologue());
        for (const SaveMember& m : saveMembers()) {
            switch (m.kind) {
                case SaveMemberKind::Int32:
                    putI32(out_, r.*m.int32Field);
                    break;
                case SaveMemberKind::Single:
                    putF32(out_, r.*m.singleField);
                    break;
                case SaveMemberKind::Boolean:
                    putU8(out_, (r.*m.booleanField) ? 1 : 0);
                    break;
                case SaveMemberKind::String: {
                    const auto& s = r.*m.stringField;
                    if (s)
                        string(*s);
                    else
                        putU8(out_, kObjectNull);
                    break;
                }
                case SaveMemberKind::List:
                    reference(Pending::List, (r.*m.listField).get());
                    break;
                case SaveMemberKind::Floats:
                    reference(Pending::Floats, (r.*m.floatsField).get());
                    break;
            }
        }
        // Objects met so far, and those met while writing them, in order.
        for (size_t i = 0; i < pending_.size(); ++i) {
            // Taken by index and by copy, since writing a list calls reference, which can push
            // onto pending_ and move its storage.
            const Pending p = pending_[i];
            if (p.kind == Pending::List)
                list(p);
            else if (p.kind == Pending::Floats)
                floats(p);
            else
                items(p);
        }
        putU8(out_, kMessageEnd);
    }

private:
    struct Pending {
        enum Kind : uint8_t { List, Floats, Items } kind;
        const void* object;
        int32_t id;
    };
    struct ObjectKey {
        const void* object;
        // A list and its item array are keyed by the same vector address, so the kind keeps their
        // ids apart.
        Pending::Kind kind;
        bool operator==(const ObjectKey&) const = default;
    };
    struct ObjectHash {
        size_t operator()(const ObjectKey& k) const {
            uint64_t bits = reinterpret_cast<uintptr_t>(k.object) ^ k.kind;
            return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32);
        }
    };
    using StringIds = IdTable<std::string_view, std::hash<std::string_view>>;
    using ObjectIds = IdTable<ObjectKey, ObjectHash>;

    // Equality is by content, so two members with the same text share one id. A new text uses up
    // the next id; a repeat writes the first id and leaves the counter alone.
    void string(const std::string& s) {
        auto [id, fresh] = strings_.find(s, nextId_);
        if (!fresh) {
            putU8(out_, kMemberReference);
            putI32(out_, id);
            return;
        }
        putU8(out_, kObjectString);
        putI32(out_, nextId_++);
        putText(out_, s);
    }

    // A member reference to an object written later; an object met again gets its first id.
    void reference(Pending::Kind kind, const void* object) {
        static const std::vector<ListEntry> kNoItems;
        // A null member is still written as a real object: a null list becomes the shared empty
        // list, a null float array the ten zeros of emptyFloats_. The stream does not show that
        // the member was null.
        if (!object) object = kind == Pending::Floats ? static_cast<const void*>(&emptyFloats_) : &kNoItems;
        if (kind == Pending::Items && static_cast<const std::vector<ListEntry>*>(object)->empty())
            object = &kNoItems;
        putU8(out_, kMemberReference);
        auto [id, fresh] = objects_.find({object, kind}, nextId_);
        putI32(out_, id);
        if (!fresh) return;
        pending_.push_back({kind, object, nextId_});
        ++nextId_;
    }

    void list(const Pending& p) {
        const auto& l = *static_cast<const std::vector<ListEntry>*>(p.object);
        // 0 means no list has been written yet, as object ids start at 3. The first list spells
        // out the class; later ones give that list's id and skip the description.
        if (listClassId_ == 0) {
            listClassId_ = p.id;
            putU8(out_, kSystemClassWithMembersAndTypes);
            putI32(out_, p.id);
            putText(out_, kStringListClassName);
            putI32(out_, 3);
            putText(out_, "_items");
            putText(out_, "_size");
            putText(out_, "_version");
            putU8(out_, kBtStringArray);
            putU8(out_, kBtPrimitive);
            putU8(out_, kBtPrimitive);
            putU8(out_, kInt32);
            putU8(out_, kInt32);
        } else {
            putU8(out_, kClassWithId);
            putI32(out_, p.id);
            putI32(out_, listClassId_);
        }
        // The values follow the order declared above: _items, _size, _version. The size is used
        // for _version too.
        reference(Pending::Items, &l);
        putI32(out_, static_cast<int32_t>(l.size()));
        putI32(out_, static_cast<int32_t>(l.size()));
    }

    void floats(const Pending& p) {
        const auto& a = *static_cast<const std::vector<float>*>(p.object);
        putU8(out_, kArraySinglePrimitive);
        putI32(out_, p.id);
        putI32(out_, static_cast<int32_t>(a.size()));
        putU8(out_, kSingle);
        for (float f : a)
            putF32(out_, f);
    }

    void items(const Pending& p) {
        const auto& l = *static_cast<const std::vector<ListEntry>*>(p.object);
        int32_t capacity = capacityFor(l.size());
        putU8(out_, kArraySingleString);
        putI32(out_, p.id);
        putI32(out_, capacity);
        // Null entries inside the list and the unused capacity after it are written as runs of nulls.
        int32_t nulls = 0;
        // One null is a single code, 2 to 255 add a count byte and longer runs a four-byte count.
        // With no nulls pending, nothing is written.
        auto flushNulls = [&] {
            if (nulls == 1) {
                putU8(out_, kObjectNull);
            } else if (nulls > 1 && nulls < 256) {
                putU8(out_, kNullMultiple256);
                putU8(out_, static_cast<uint8_t>(nulls));
            } else if (nulls >= 256) {
                putU8(out_, kNullMultiple);
                putI32(out_, nulls);
            }
            nulls = 0;
        };
        for (const ListEntry& s : l) {
            if (!s) {
                ++nulls;
                continue;
            }
            // Nulls before this entry must go out first, or the text would land in an earlier
            // position.
            flushNulls();
            string(*s);
        }
        // For a list of one text and one null the capacity is 4, so the pending null and two
        // unused places make a single run of 3.
        nulls += capacity - static_cast<int32_t>(l.size());
        flushNulls();
    }

    Sink& out_;
    int32_t nextId_ = 3;
    int32_t listClassId_ = 0;
    struct Tables {
        StringIds strings;
        ObjectIds objects;
    };
    static Tables& tables() {
        thread_local Tables t;
        return t;
    }
    std::vector<Pending> pending_;
    StringIds& strings_ = tables().strings;
    ObjectIds& objects_ = tables().objects;
    // Held by the writer because its address serves as the object's key and is followed when the
    // array is written.
    const std::vector<float> emptyFloats_ = std::vector<float>(10, 0.0f);
};

}  // namespace

void SaveStreamWriter::write(const PlayerData& record, std::string& out) {
    out.clear();
    out.reserve(8192);
    Sink sink(out);
    Writer(sink).run(record);
    sink.finish();
}

std::string SaveStreamWriter::write(const PlayerData& record) {
    std::string out;
    write(record, out);
    return out;
}
