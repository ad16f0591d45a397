/*
 * Translates an IntStringDictionary to and from the binary-formatter stream of the runtime's
 * generic dictionary. Encode writes the records in one pass: header, dictionary, comparer, then
 * the array of pairs, numbering objects as it goes. Decode lets nrbf::Graph parse the bytes,
 * checks the references, the root's type and its members, then turns the array elements into
 * entries for the dictionary's constructor. Type names are written with their assemblies but
 * matched without them. Input that does not fit ends in an NrbfError.
 */
#include "engine/store/NrbfDictionaryCodec.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/NrbfError.h"
#include "engine/store/NrbfGraph.h"
#include "engine/store/Utf8.h"

namespace engine {
namespace {

// A macro, because only string literals can be joined to their neighbours at compile time; a
// string_view constant could not be spliced into the names below.
#define ENGINE_MSCORLIB \
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
// These full names serve Encode only; Decode compares the parsed parts through IsIntStringGeneric.
constexpr std::string_view kDictionaryType =
    "System.Collections.Generic.Dictionary`2[[System.Int32, " ENGINE_MSCORLIB
    "],[System.String, " ENGINE_MSCORLIB "]]";
constexpr std::string_view kComparerType =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, " ENGINE_MSCORLIB "]]";
constexpr std::string_view kPairType =
    "System.Collections.Generic.KeyValuePair`2[[System.Int32, " ENGINE_MSCORLIB
    "],[System.String, " ENGINE_MSCORLIB "]]";
// The declared type of the KeyValuePairs member. The array record itself and its first pair carry
// kPairType, the same name without the final brackets.
constexpr std::string_view kPairArrayType =
    "System.Collections.Generic.KeyValuePair`2[[System.Int32, " ENGINE_MSCORLIB
    "],[System.String, " ENGINE_MSCORLIB "]][]";
#undef ENGINE_MSCORLIB

// Object ids as the runtime hands them out: the dictionary, then its two queued members.
constexpr int32_t kDictionaryId = 1;
constexpr int32_t kComparerId = 2;
constexpr int32_t kArrayId = 3;

// Appends stream primitives to one growing buffer, with integers little-endian whatever the host's
// byte order. Take moves the buffer out, so it has to be the last call.
class StreamWriter {
  public:
    explicit StreamWriter(size_t expected) { out_.reserve(expected); }

    void Byte(uint8_t b) { out_.push_back(b); }
    void Int32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                        static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
        out_.insert(out_.end(), b, b + 4);
    }
    void String(std::string_view s) {
        // The length goes out in groups of 7 bits, lowest first, with the high bit set on each
        // byte but the last. A length of 300 becomes 0xAC 0x02. It counts bytes, not characters.
        auto n = static_cast<uint32_t>(s.size());
        for (; n >= 0x80; n >>= 7)
            Byte(static_cast<uint8_t>(n | 0x80));
        Byte(static_cast<uint8_t>(n));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> Take() { return std::move(out_); }

  private:
    std::vector<uint8_t> out_;
};

// "Outer`2[[A, asm],[B, asm]]" -> Outer`2 and the argument type names without assemblies.
struct GenericName {
    // Both members are views into the name that was parsed and must not outlive it.
    std::string_view outer;
    std::vector<std::string_view> arguments;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

GenericName ParseGenericName(std::string_view name) {
    GenericName parsed;
    size_t open = name.find('[');
    parsed.outer = name.substr(0, open);
    if (open == std::string_view::npos)
        return parsed;
    // With the first bracket dropped, each argument opens at depth 0 and closes on the return to
    // depth 0. For "[A, asm],[B, asm]]" that yields A and B, and the last bracket, met at depth 0,
    // ends the loop.
    std::string_view rest = name.substr(open + 1);
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '[') {
            if (depth++ == 0)
                start = i + 1;
        } else if (c == ']') {
            if (depth == 0)
                break;
            if (--depth == 0) {
                std::string_view argument = rest.substr(start, i - start);
                // Cutting at the first comma drops the assembly. If there is no comma, find
                // returns npos and the whole argument stays.
                parsed.arguments.push_back(Trim(argument.substr(0, argument.find(','))));
            }
        }
    }
    return parsed;
}

bool IsIntStringGeneric(std::string_view name, std::string_view outer) {
    GenericName parsed = ParseGenericName(name);
    // Leaving assemblies out of the comparison admits streams from runtimes whose core types live
    // in an assembly of another name.
    return parsed.outer == outer && parsed.arguments.size() == 2 &&
           parsed.arguments[0] == "System.Int32" && parsed.arguments[1] == "System.String";
}

[[noreturn]] void Reject(const std::string& what) {
    throw NrbfError("not a dictionary from Int32 to String: " + what);
}

int32_t IntMember(const nrbf::Graph& graph, const nrbf::ClassObject& object,
                  std::string_view name) {
    // An absent member counts as 0, while one of the wrong type is an error.
    const nrbf::Value* v = graph.Member(object, name);
    if (v == nullptr)
        return 0;
    if (v->kind != nrbf::Value::Kind::Int32)
        Reject("member " + std::string(name) + " is not an Int32");
    return v->number;
}

template <class Body>
const Body& ObjectAs(const nrbf::Graph& graph, const nrbf::Value& v, const char* what) {
    // Resolves a value to the object it names and checks the record's kind. A null value fails
    // here too, so callers that allow null test for it first. The returned reference lives as long
    // as the graph.
    if (v.kind != nrbf::Value::Kind::Object)
        Reject(std::string(what) + " is not an object");
    const nrbf::Object* object = graph.Find(v.number);
    if (object == nullptr)
        Reject(std::string(what) + " refers to missing object " + std::to_string(v.number));
    const Body* body = std::get_if<Body>(&object->body);
    if (body == nullptr)
        Reject(std::string(what) + " has the wrong kind of record");
    return *body;
}

// Every reference in the stream must land on an object, as the runtime's fix-up demands.
void CheckReferences(const nrbf::Graph& graph) {
    auto check = [&](const nrbf::Value& v) {
        if (v.kind == nrbf::Value::Kind::Object && graph.Find(v.number) == nullptr) {
            Reject("reference to missing object " + std::to_string(v.number));
        }
    };
    // This has to wait until the whole stream is parsed, because a reference may precede its
    // object: the dictionary record names the comparer and the array before either appears.
    // Members Decode does not use, such as the comparer, are checked as well.
    for (const nrbf::Object& object : graph.Objects()) {
        if (const auto* c = std::get_if<nrbf::ClassObject>(&object.body)) {
            for (const nrbf::Value& v : graph.Values(*c))
                check(v);
        } else if (const auto* a = std::get_if<nrbf::ArrayObject>(&object.body)) {
            for (const auto& e : a->elements)
                check(e.value);
        }
    }
}

// Pairs share their class record, so its name is checked once per record.
IntStringDictionary::Entry ReadPair(const nrbf::Graph& graph, const nrbf::Value& element,
                                    const nrbf::ClassInfo*& checkedType) {
    const auto& pair = ObjectAs<nrbf::ClassObject>(graph, element, "a key/value pair");
    // Comparing the pointer is enough, as records that reuse a class share one ClassInfo. The
    // caller starts with null, so the first pair is always checked.
    if (pair.info != checkedType) {
        if (!IsIntStringGeneric(pair.info->name, "System.Collections.Generic.KeyValuePair`2")) {
            Reject("array element of type " + std::string(pair.info->name));
        }
        checkedType = pair.info;
    }
    // Very old writers spelled the fields with capitals.
    const nrbf::Value* key = graph.Member(pair, "key");
    if (key == nullptr)
        key = graph.Member(pair, "Key");
    const nrbf::Value* value = graph.Member(pair, "value");
    if (value == nullptr)
        value = graph.Member(pair, "Value");
    if (key == nullptr || value == nullptr)
        Reject("key/value pair without key or value");
    if (key->kind != nrbf::Value::Kind::Int32)
        Reject("a key is not an Int32");
    // The value starts as a null string and stays so for a null member. An empty string is a
    // different thing: it gets an engaged optional holding "".
    IntStringDictionary::Entry entry{key->number, std::nullopt};
    if (value->kind != nrbf::Value::Kind::Null) {
        std::string_view text = ObjectAs<nrbf::StringObject>(graph, *value, "a value").text;
        if (!ValidUtf8(text))
            Reject("the value of key " + std::to_string(entry.key) + " is not UTF-8");
        entry.value.emplace(text);
    }
    return entry;
}

}  // namespace

std::vector<uint8_t> NrbfDictionaryCodec::Encode(const IntStringDictionary& dictionary) {
    // An estimate for the reserve only; the buffer still grows if it falls short. A later pair
    // with a string takes 18 bytes plus the length prefix of 1 to 5, so 24 covers it.
    size_t expected = 1400;
    for (const auto& entry : dictionary.Entries())
        expected += 24 + (entry.value ? entry.value->size() : 0);
    StreamWriter w(expected);
    // Header: root object 1, header id -1, format 1.0.
    w.Byte(0);
    w.Int32(kDictionaryId);
    w.Int32(-1);
    w.Int32(1);
    w.Int32(0);

    // A dictionary that never had buckets has no KeyValuePairs member at all. (Entries
    // under a stored size of 0 come only from odd writers; they are kept all the same.)
    const bool hasPairs = dictionary.HashSize() != 0 || !dictionary.Empty();
    // Record 4 carries the class name, member names and member types, followed by the values in
    // the same order.
    w.Byte(4);
    w.Int32(kDictionaryId);
    w.String(kDictionaryType);
    w.Int32(hasPairs ? 4 : 3);
    w.String("Version");
    w.String("Comparer");
    w.String("HashSize");
    if (hasPairs)
        w.String("KeyValuePairs");
    // One type byte per member comes first, for all members; only then follows the extra
    // information, which is a primitive code or a class name. Mixing the two would make the reader
    // take a name for a type. Both parts must keep the order of the member names above.
    w.Byte(0);  // Primitive
    w.Byte(3);  // SystemClass
    w.Byte(0);
    if (hasPairs)
        w.Byte(3);
    w.Byte(8);  // Int32
    w.String(kComparerType);
    w.Byte(8);
    if (hasPairs)
        w.String(kPairArrayType);
    // Primitive members are bare bytes without a record type, while the comparer and the array are
    // references (record 9) to objects written further down.
    w.Int32(dictionary.Version());
    w.Byte(9);
    w.Int32(kComparerId);
    w.Int32(dictionary.HashSize());
    if (hasPairs) {
        w.Byte(9);
        w.Int32(kArrayId);
    }

    // The comparer: a class without members.
    w.Byte(4);
    w.Int32(kComparerId);
    w.String(kComparerType);
    w.Int32(0);

    // Must agree with the member list above: a reference to kArrayId without this record would
    // fail CheckReferences.
    if (hasPairs) {
        w.Byte(7);
        w.Int32(kArrayId);
        w.Byte(0);  // single-dimensional
        // Rank 1, then its one length, then the element type with its class name.
        w.Int32(1);
        w.Int32(static_cast<int32_t>(dictionary.Count()));
        w.Byte(3);
        w.String(kPairType);
        // Inline structs take the negated next id; strings take the next id; nulls take none.
        int32_t nextId = kArrayId + 1;
        // Later pairs name the first pair's id to reuse its class description. With values "a",
        // null, "b" the ids run: pair -4, string 5, pair -6, pair -7, string 8, and the second and
        // third pairs both refer to -4.
        const int32_t metadataId = -nextId;
        bool first = true;
        for (const auto& entry : dictionary.Entries()) {
            if (first) {
                w.Byte(4);
                w.Int32(-nextId++);
                w.String(kPairType);
                w.Int32(2);
                w.String("key");
                w.String("value");
                w.Byte(0);
                w.Byte(1);  // String
                w.Byte(8);
                first = false;
            } else {
                // Record 1 has no names or types, just its own id and the id of the record that
                // described the class.
                w.Byte(1);
                w.Int32(-nextId++);
                w.Int32(metadataId);
            }
            w.Int32(entry.key);
            if (entry.value) {
                w.Byte(6);
                w.Int32(nextId++);
                w.String(*entry.value);
            } else {
                w.Byte(10);
            }
        }
    }
    w.Byte(11);
    return w.Take();
}

std::optional<IntStringDictionary> NrbfDictionaryCodec::Decode(std::span<const uint8_t> bytes) {
    const nrbf::Graph graph = nrbf::Graph::Read(bytes);
    // Null has two meanings here: a stream that holds just a null gives an empty optional, any
    // other stream without its root object is rejected.
    const nrbf::Object* root = graph.Find(graph.RootId());
    if (root == nullptr) {
        if (graph.NullRoot())
            return std::nullopt;
        Reject("the root object " + std::to_string(graph.RootId()) + " is missing");
    }
    CheckReferences(graph);
    const auto* dictionary = std::get_if<nrbf::ClassObject>(&root->body);
    if (dictionary == nullptr)
        Reject("the root object is not a class");
    if (!IsIntStringGeneric(dictionary->info->name, "System.Collections.Generic.Dictionary`2")) {
        Reject("the stream holds " + std::string(dictionary->info->name));
    }
    const int32_t version = IntMember(graph, *dictionary, "Version");
    const int32_t hashSize = IntMember(graph, *dictionary, "HashSize");

    std::vector<IntStringDictionary::Entry> entries;
    const nrbf::Value* pairs = graph.Member(*dictionary, "KeyValuePairs");
    // Without pairs the dictionary is empty but keeps its version and bucket count, as Encode
    // writes it for one that never had buckets.
    if (pairs != nullptr && pairs->kind != nrbf::Value::Kind::Null) {
        const auto& array = ObjectAs<nrbf::ArrayObject>(graph, *pairs, "KeyValuePairs");
        // The graph stores neither nulls nor primitives as elements, so any of them leaves the
        // list shorter than the declared length: 3 slots with one null give 2 elements.
        if (static_cast<int64_t>(array.elements.size()) != array.length) {
            Reject("KeyValuePairs holds nulls or primitives");
        }
        entries.reserve(array.elements.size());
        const nrbf::ClassInfo* checkedType = nullptr;
        for (const auto& element : array.elements) {
            entries.push_back(ReadPair(graph, element.value, checkedType));
        }
    }
    // The constructor detects repeated keys. Its exception is turned into an NrbfError so that
    // callers have one type to catch for bad streams.
    try {
        return IntStringDictionary(std::move(entries), version, hashSize);
    } catch (const std::invalid_argument& e) {
        Reject(e.what());
    }
}

}  // namespace engine
