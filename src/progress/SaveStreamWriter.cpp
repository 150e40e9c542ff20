#include "progress/SaveStreamWriter.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "progress/SaveMembers.h"
#include "progress/SaveStreamCodes.h"

namespace {

using namespace savecode;

void putU8(std::string& out, uint8_t v) {
    out.push_back(static_cast<char>(v));
}
void putI32(std::string& out, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                 static_cast<char>(u >> 24)};
    out.append(b, 4);
}
void putF32(std::string& out, float v) {
    putI32(out, static_cast<int32_t>(std::bit_cast<uint32_t>(v)));
}
void putText(std::string& out, std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        putU8(out, static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    putU8(out, static_cast<uint8_t>(n));
    out.append(s);
}

// The header, the library and the record's class description never change: built once.
const std::string& prologue() {
    static const std::string bytes = [] {
        std::string out;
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
        return out;
    }();
    return bytes;
}

// A list's capacity as the list grows by appending: none while empty, then 4, doubling.
int32_t capacityFor(size_t size) {
    if (size == 0) return 0;
    size_t c = 4;
    while (c < size)
        c *= 2;
    return static_cast<int32_t>(c);
}

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) { strings_.reserve(128); }

    void run(const PlayerData& r) {
        out_.append(prologue());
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

    void string(const std::string& s) {
        auto [it, fresh] = strings_.try_emplace(std::string_view(s), nextId_);
        if (!fresh) {
            putU8(out_, kMemberReference);
            putI32(out_, it->second);
            return;
        }
        putU8(out_, kObjectString);
        putI32(out_, nextId_++);
        putText(out_, s);
    }

    // A member reference to an object written later; an object met again gets its first id.
    void reference(Pending::Kind kind, const void* object) {
        static const std::vector<ListEntry> kNoItems;
        if (!object) object = kind == Pending::Floats ? static_cast<const void*>(&emptyFloats_) : &kNoItems;
        if (kind == Pending::Items && static_cast<const std::vector<ListEntry>*>(object)->empty())
            object = &kNoItems;
        putU8(out_, kMemberReference);
        for (const Pending& p : pending_)
            if (p.object == object && p.kind == kind) {
                putI32(out_, p.id);
                return;
            }
        pending_.push_back({kind, object, nextId_});
        putI32(out_, nextId_++);
    }

    void list(const Pending& p) {
        const auto& l = *static_cast<const std::vector<ListEntry>*>(p.object);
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
            flushNulls();
            string(*s);
        }
        nulls += capacity - static_cast<int32_t>(l.size());
        flushNulls();
    }

    std::string& out_;
    int32_t nextId_ = 3;
    int32_t listClassId_ = 0;
    std::vector<Pending> pending_;
    std::unordered_map<std::string_view, int32_t> strings_;
    const std::vector<float> emptyFloats_ = std::vector<float>(10, 0.0f);
};

}  // namespace

void SaveStreamWriter::write(const PlayerData& record, std::string& out) {
    out.clear();
    out.reserve(8192);
    Writer(out).run(record);
}

std::string SaveStreamWriter::write(const PlayerData& record) {
    std::string out;
    write(record, out);
    return out;
}
