#pragma once
// The objects of one MS-NRBF (binary formatter) stream, read up to its end record.
// Generic: class records of every kind, strings, arrays, references (also forward ones),
// nulls and null runs. Only what a reader of collections needs is kept: Int32 values,
// strings, class and member names, array elements. Text views point into the input,
// which must outlive the graph.

#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine::nrbf {

struct Value {
    enum class Kind : uint8_t { Null, Int32, OtherPrimitive, Object };
    Kind kind = Kind::Null;
    int32_t number = 0;  // the Int32, or the id of the object
};

struct ClassInfo {
    std::string_view name;
    std::vector<std::string_view> members;
};

// Its member values sit in the graph, in member order: Graph::Values and Graph::Member.
struct ClassObject {
    const ClassInfo* info;
    uint32_t firstValue = 0;
};

struct StringObject {
    std::string_view text;
};

struct ArrayObject {
    int64_t length = 0;
    struct Element {
        int64_t index;
        Value value;
    };
    std::vector<Element> elements;  // non-null elements, in index order
};

struct Object {
    int32_t id;
    std::variant<ClassObject, StringObject, ArrayObject> body;
};

class Graph {
  public:
    // Throws NrbfError, naming the byte offset, for anything that is not a whole stream.
    static Graph Read(std::span<const uint8_t> bytes);

    int32_t RootId() const { return rootId_; }
    // The stream's only top-level record was a null.
    bool NullRoot() const { return nullRoot_; }
    const Object* Find(int32_t id) const;
    std::span<const Value> Values(const ClassObject& object) const {
        return {values_.data() + object.firstValue, object.info->members.size()};
    }
    // Null when the object's class has no member of that name.
    const Value* Member(const ClassObject& object, std::string_view name) const;
    const std::vector<Object>& Objects() const { return objects_; }

  private:
    friend class GraphReader;
    int32_t rootId_ = 0;
    bool nullRoot_ = false;
    std::vector<Object> objects_;                    // in stream order
    std::vector<Value> values_;                      // every class object's, one run each
    std::unordered_map<int32_t, size_t> positions_;  // id to its place in objects_
    std::deque<ClassInfo> classes_;
};

}  // namespace engine::nrbf
