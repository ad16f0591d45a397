/*
 * Parses a binary-formatter stream into a flat graph of objects, values and class descriptions
 * that can be looked up by id. GraphReader makes a single pass: ReadStream takes the top-level
 * records, ReadRecord dispatches on the type byte, and classes and arrays call it again for what
 * they contain. Each finished object goes through Add and is represented elsewhere by its id, so
 * nested objects and references look the same afterwards. The id index is built at the end, and
 * Find depends on it.
 */
#include "engine/store/NrbfGraph.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/store/NrbfError.h"

namespace engine::nrbf {
namespace {

// The type byte that opens each record. Other values are refused by ReadRecord.
enum Record : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// Tells how a member or element is stored: kPrimitive means bare bytes, any other type means a
// complete record with its own type byte.
enum BinaryType : uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObjectType = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

// Int32 is the one primitive whose value is kept. Char and Decimal have no fixed size and need
// their own way of being skipped.
constexpr uint8_t kInt32 = 8;
constexpr uint8_t kChar = 3;
constexpr uint8_t kDecimal = 5;
// Deeper nesting than any collection needs is an attack on the stack, not data.
constexpr int kMaxDepth = 64;

// A member's (or array element's) type: the BinaryType and, for primitives, which one.
struct MemberType {
    // The default makes a value be read as a record, which is what class records without type
    // information and the object and string arrays rely on.
    uint8_t binary = kObjectType;
    uint8_t primitive = 0;
};

// What a later kClassWithId record needs to read its members. The types matter during parsing
// only, so they stay out of the graph.
struct ClassLayout {
    const ClassInfo* info;
    std::vector<MemberType> types;
};

// Bytes of one primitive value with a fixed size; 0 for the variable-size ones.
int FixedSize(uint8_t primitive) {
    switch (primitive) {
        case 1:
        case 2:
        case 10:
            return 1;  // Boolean, Byte, SByte
        case 7:
        case 14:
            return 2;  // Int16, UInt16
        case 8:
        case 11:
        case 15:
            return 4;  // Int32, Single, UInt32
        case 6:
        case 9:
        case 12:
        case 13:
        case 16:  // Double, Int64, TimeSpan, DateTime, UInt64
            return 8;
        default:
            return 0;
    }
}

// Primitive treats every code it does not recognise as a Decimal, so unknown codes have to be
// turned away before they get there.
bool ValidPrimitive(uint8_t primitive) {
    return FixedSize(primitive) > 0 || primitive == kChar || primitive == kDecimal;
}

}  // namespace

// An object's values lie in one run, in the order of its class's member names. With firstValue 10,
// the third member is values_[12]. Null means the class has no such member, which differs from a
// member holding a null.
const Value* Graph::Member(const ClassObject& object, std::string_view name) const {
    const auto& members = object.info->members;
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i] == name)
            return &values_[object.firstValue + i];
    }
    return nullptr;
}

// positions_ is filled after the last record, so lookups work only once reading is complete.
const Object* Graph::Find(int32_t id) const {
    const auto it = positions_.find(id);
    return it == positions_.end() ? nullptr : &objects_[it->second];
}

// Holds the read position and the class layouts for one pass over the bytes. pos_ moves forward
// only after Need has confirmed the bytes exist, so it never passes the end.
class GraphReader {
  public:
    GraphReader(std::span<const uint8_t> bytes, Graph& graph) : bytes_(bytes), graph_(graph) {}

    void ReadStream() {
        if (Byte("the header") != kHeader)
            Fail("the stream does not start with a header");
        graph_.rootId_ = Int32("the root id");
        // Read only to move past it.
        Int32("the header id");
        int32_t major = Int32("the major version");
        int32_t minor = Int32("the minor version");
        if (major != 1 || minor != 0) {
            Fail("unsupported format version " + std::to_string(major) + "." +
                 std::to_string(minor));
        }
        size_t topLevel = 0;
        bool sawNull = false;
        for (;;) {
            size_t at = pos_;
            uint8_t type = Byte("a record");
            // The end record is accepted only between top-level records. Inside an object it
            // reaches ReadRecord, which fails on it.
            if (type == kMessageEnd)
                break;
            ++topLevel;
            if (type == kObjectNull) {
                sawNull = true;
                continue;
            }
            // Steps back so that ReadRecord sees the type byte itself.
            pos_ = at;
            ReadRecord(0);
        }
        // A null defines no object, so the root id leads nowhere. It counts as a null root only if
        // it was the sole top-level record; otherwise the missing root remains an error for the
        // caller.
        graph_.nullRoot_ = sawNull && topLevel == 1;
        IndexObjects();
    }

  private:
    void IndexObjects() {
        const auto& objects = graph_.objects_;
        graph_.positions_.reserve(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            // Catches ids shared between any two objects, strings and arrays included; ReadClass
            // notices a clash between two class descriptions earlier.
            if (!graph_.positions_.emplace(objects[i].id, i).second)
                Fail("object id " + std::to_string(objects[i].id) + " is defined twice");
        }
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw NrbfError("binary stream, byte " + std::to_string(pos_) + ": " + what);
    }

    void Need(size_t n, const char* what) const {
        // Compares with the bytes left instead of computing pos_ + n, which could wrap for a huge
        // n. The subtraction cannot go below zero because pos_ stays within the input.
        if (bytes_.size() - pos_ < n) {
            throw NrbfError("binary stream truncated at byte " + std::to_string(pos_) +
                            " while reading " + what);
        }
    }

    uint8_t Byte(const char* what) {
        Need(1, what);
        return bytes_[pos_++];
    }

    int32_t Int32(const char* what) {
        Need(4, what);
        // Built as unsigned so that the top byte can be shifted into the sign bit. Four bytes of
        // 0xFF come out as -1, and negative ids are ordinary here.
        uint32_t v = uint32_t{bytes_[pos_]} | (uint32_t{bytes_[pos_ + 1]} << 8) |
                     (uint32_t{bytes_[pos_ + 2]} << 16) | (uint32_t{bytes_[pos_ + 3]} << 24);
        pos_ += 4;
        return static_cast<int32_t>(v);
    }

    int32_t Count(const char* what) {
        int32_t n = Int32(what);
        if (n < 0)
            Fail(std::string("negative ") + what);
        return n;
    }

    // A 7-bit varint byte count, then UTF-8.
    std::string_view String(const char* what) {
        // Shifts of 0, 7, 14, 21 and 28 allow five bytes; a sixth is refused. The bytes 0xAC 0x02
        // give 44 + (2 << 7) = 300.
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift == 35)
                Fail(std::string("bad length of ") + what);
            uint8_t b = Byte(what);
            length |= uint32_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0)
                break;
        }
        if (length > 0x7FFFFFFFu)
            Fail(std::string("bad length of ") + what);
        Need(length, what);
        // The view points into the input, so it is good only while those bytes are.
        std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    Value Primitive(uint8_t primitive) {
        // Values other than Int32 are stepped over and leave just a marker of their kind, yet
        // their size must be right or everything after them would be misread.
        if (int size = FixedSize(primitive)) {
            if (primitive == kInt32)
                return {Value::Kind::Int32, Int32("an Int32")};
            Need(size, "a primitive value");
            pos_ += size;
        } else if (primitive == kChar) {
            // One UTF-8 encoded character: its lead byte tells the length.
            uint8_t lead = Byte("a Char");
            // A lead byte of 0xE2 means 2 more bytes, so 3 in total.
            size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            Need(more, "a Char");
            pos_ += more;
        } else {
            // A Decimal is stored as length-prefixed text, which String skips.
            String("a Decimal");
        }
        return {Value::Kind::OtherPrimitive, 0};
    }

    uint8_t PrimitiveType(const char* what) {
        uint8_t p = Byte(what);
        if (!ValidPrimitive(p))
            Fail("unsupported primitive type " + std::to_string(p));
        return p;
    }

    // The extra type information that follows some BinaryTypes.
    MemberType TypeInfo(uint8_t binary) {
        // Names and library ids are read only to get past them; the record that holds the value
        // says what it is.
        MemberType t{binary, 0};
        switch (binary) {
            case kPrimitive:
            case kPrimitiveArray:
                t.primitive = PrimitiveType("a member's primitive type");
                break;
            case kSystemClass:
                String("a member's class name");
                break;
            case kClass:
                String("a member's class name");
                Int32("a member's library id");
                break;
            case kString:
            case kObjectType:
            case kObjectArray:
            case kStringArray:
                break;
            default:
                Fail("unknown member type " + std::to_string(binary));
        }
        return t;
    }

    const ClassInfo& ReadClassInfo(int32_t& objectId) {
        objectId = Int32("an object id");
        // The address of this element is kept in the layout and in every object of the class, so
        // classes_ must not move its elements as it grows.
        ClassInfo& info = graph_.classes_.emplace_back();
        info.name = String("a class name");
        int32_t count = Count("a member count");
        // Every member name takes at least one byte.
        Need(static_cast<size_t>(count), "member names");
        // The count is known to fit the remaining bytes by now, so an absurd one cannot cause a
        // huge reservation.
        info.members.reserve(count);
        for (int32_t i = 0; i < count; ++i)
            info.members.push_back(String("a member name"));
        return info;
    }

    Value ReadClass(uint8_t record, int depth) {
        int32_t id = 0;
        const ClassLayout* layout = nullptr;
        if (record == kClassWithId) {
            id = Int32("an object id");
            int32_t metadataId = Int32("a metadata id");
            // The metadata id is the object id of an earlier record that described the class in
            // full.
            auto it = layouts_.find(metadataId);
            if (it == layouts_.end()) {
                Fail("class record refers to unknown metadata " + std::to_string(metadataId));
            }
            layout = &it->second;
        } else {
            ClassLayout read;
            read.info = &ReadClassInfo(id);
            const size_t count = read.info->members.size();
            bool typed =
                record == kSystemClassWithMembersAndTypes || record == kClassWithMembersAndTypes;
            read.types.assign(count, MemberType{});
            if (typed) {
                Need(count, "member types");
                // The type bytes of all members come before the extra information of the first,
                // hence the copy and the second pass.
                std::vector<uint8_t> binary(bytes_.begin() + pos_, bytes_.begin() + pos_ + count);
                pos_ += count;
                for (size_t i = 0; i < count; ++i)
                    read.types[i] = TypeInfo(binary[i]);
            }
            // Only non-system classes name a library, and the id comes after the type information.
            if (record == kClassWithMembers || record == kClassWithMembersAndTypes) {
                Int32("a library id");
            }
            auto [it, added] = layouts_.try_emplace(id, std::move(read));
            if (!added)
                Fail("object id " + std::to_string(id) + " is defined twice");
            // The pointer stays good while nested records add layouts: growing an unordered_map
            // does not move its elements. Registering before the members are read also lets a
            // nested object reuse this layout.
            layout = &it->second;
        }
        // The run is claimed first: members that are objects add their own runs behind it.
        auto& values = graph_.values_;
        // Kept as an index because nested objects may reallocate the vector. If a class with two
        // members claims slots 0 and 1, a class object inside it starts at slot 2.
        const auto first = static_cast<uint32_t>(values.size());
        values.resize(values.size() + layout->types.size());
        for (size_t i = 0; i < layout->types.size(); ++i) {
            const MemberType type = layout->types[i];
            const Value v =
                type.binary == kPrimitive ? Primitive(type.primitive) : ReadRecord(depth + 1);
            // Indexed only after the read, when the vector has its current storage.
            values[first + i] = v;
        }
        // Added after its members, so nested objects precede their container in the object list.
        return Add(id, ClassObject{layout->info, first});
    }

    Value ReadBinaryArray(int depth) {
        int32_t id = Int32("an array id");
        uint8_t shape = Byte("an array shape");
        if (shape > 5)
            Fail("unknown array shape " + std::to_string(shape));
        int32_t rank = Count("an array rank");
        if (rank == 0)
            Fail("array of rank 0");
        // All dimensions are flattened into one count: 3 by 4 gives 12. Checking after each factor
        // keeps the next product, of two values below 2^31, within 64 bits.
        int64_t length = 1;
        for (int32_t i = 0; i < rank; ++i) {
            length *= Count("an array length");
            if (length > 0x7FFFFFFF)
                Fail("array too large");
        }
        if (shape >= 3) {  // the *Offset shapes carry lower bounds
            for (int32_t i = 0; i < rank; ++i)
                Int32("an array lower bound");
        }
        MemberType element = TypeInfo(Byte("an array element type"));
        return ReadElements(id, length, element, depth);
    }

    Value ReadElements(int32_t id, int64_t length, MemberType element, int depth) {
        ArrayObject array;
        array.length = length;
        for (int64_t i = 0; i < length;) {
            // Primitive elements are skipped and not stored. Each takes at least one byte, so an
            // overstated length runs into the end of the input.
            if (element.binary == kPrimitive) {
                Primitive(element.primitive);
                ++i;
                continue;
            }
            size_t at = pos_;
            uint8_t type = Byte("an array element");
            // One null record can stand for many slots, so i jumps over the run. A string, a run
            // of 3 nulls and a string fill 5 slots and leave two elements, with indexes 0 and 4.
            int64_t nulls = 0;
            if (type == kObjectNull) {
                nulls = 1;
            } else if (type == kObjectNullMultiple256) {
                nulls = Byte("a null count");
            } else if (type == kObjectNullMultiple) {
                nulls = Count("a null count");
            } else {
                // Stepping back lets ReadRecord handle the type byte, including a library record
                // in front of the element.
                pos_ = at;
                array.elements.push_back({i, ReadRecord(depth + 1)});
                ++i;
                continue;
            }
            // Keeps i from passing the length, which the loop condition and the next subtraction
            // rely on.
            if (nulls > length - i)
                Fail("null run past the end of its array");
            i += nulls;
        }
        return Add(id, std::move(array));
    }

    Value ReadRecord(int depth) {
        // Top-level records have depth 0 and each level inside adds one, so 64 still passes. In a
        // plain dictionary stream the array is at 0, its pairs at 1 and their strings at 2.
        if (depth > kMaxDepth)
            Fail("objects nested too deeply");
        for (;;) {
            uint8_t type = Byte("a record");
            switch (type) {
                case kClassWithId:
                case kSystemClassWithMembers:
                case kClassWithMembers:
                case kSystemClassWithMembersAndTypes:
                case kClassWithMembersAndTypes:
                    return ReadClass(type, depth);
                case kObjectString: {
                    // Read in its own statement because the order in which function arguments are
                    // evaluated is not fixed, and the id must come before the text.
                    int32_t id = Int32("a string id");
                    return Add(id, StringObject{String("a string")});
                }
                case kBinaryArray:
                    return ReadBinaryArray(depth);
                case kArraySinglePrimitive: {
                    int32_t id = Int32("an array id");
                    int64_t length = Count("an array length");
                    MemberType element{kPrimitive, PrimitiveType("an array's primitive type")};
                    return ReadElements(id, length, element, depth);
                }
                case kArraySingleObject:
                case kArraySingleString: {
                    int32_t id = Int32("an array id");
                    int64_t length = Count("an array length");
                    return ReadElements(id, length, MemberType{}, depth);
                }
                case kMemberPrimitiveTyped:
                    return Primitive(PrimitiveType("a primitive type"));
                case kMemberReference:
                    // The reference is noted by id and not followed, so it may point forward, and
                    // objects that refer to each other cause no recursion.
                    return {Value::Kind::Object, Int32("a reference")};
                case kObjectNull:
                    return {};
                case kBinaryLibrary:
                    // Names the assembly of a class record that follows; nothing to keep.
                    Int32("a library id");
                    String("a library name");
                    // A library record is not a value, so the loop goes on to the record that is.
                    continue;
                default:
                    // Steps back so that the error gives the position of the type byte.
                    --pos_;
                    Fail("unexpected record type " + std::to_string(type));
            }
        }
    }

    template <class Body>
    Value Add(int32_t id, Body body) {
        graph_.objects_.push_back({id, std::move(body)});
        return {Value::Kind::Object, id};
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    Graph& graph_;
    std::unordered_map<int32_t, ClassLayout> layouts_;
};

Graph Graph::Read(std::span<const uint8_t> bytes) {
    Graph graph;
    // A pair record with its string takes some tens of bytes: room for every object at once.
    graph.objects_.reserve(bytes.size() / 32 + 8);
    // The reader and its layouts are gone after this statement; the graph keeps what lookups need.
    GraphReader(bytes, graph).ReadStream();
    return graph;
}

}  // namespace engine::nrbf
