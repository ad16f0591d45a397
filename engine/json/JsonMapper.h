#pragma once
// Maps a JSON object onto a record declared with ENGINE_JSON_FIELDS: int32, bool and
// text fields, nested records and arrays of records. Members without a field are
// ignored; fields without a member keep their defaults. The strict mapping, for tests
// of the wire contract, fails on both instead: a renamed key then fails loudly rather
// than leaving a default the player would see.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/JsonObject.h"

namespace engine::json {

class FieldReader;

template <class T>
concept JsonRecord = requires(T& record, FieldReader& reader) {
    record.VisitJsonFields(reader);
};

enum class Mapping { Lenient, Strict };

class FieldReader {
  public:
    FieldReader(const JsonObject& object, Mapping mapping) : object_(object), mapping_(mapping) {}

    void operator()(const char* name, int32_t& field) { Took(name, object_.Read(name, field)); }
    void operator()(const char* name, bool& field) { Took(name, object_.Read(name, field)); }
    void operator()(const char* name, std::string& field) { Took(name, object_.Read(name, field)); }

    template <JsonRecord R>
    void operator()(const char* name, R& field) {
        auto nested = object_.Object(name);
        Took(name, nested.has_value());
        if (nested)
            Map(*nested, field, mapping_);
    }

    template <JsonRecord R>
    void operator()(const char* name, std::vector<R>& field) {
        auto elements = object_.Objects(name);
        Took(name, elements.has_value());
        if (!elements)
            return;
        field.assign(elements->size(), R{});
        for (size_t i = 0; i < elements->size(); ++i)
            Map((*elements)[i], field[i], mapping_);
    }

    template <JsonRecord R>
    static void Map(const JsonObject& object, R& record, Mapping mapping) {
        FieldReader reader(object, mapping);
        record.VisitJsonFields(reader);
        reader.CheckNoOtherMembers();
    }

  private:
    void Took(const char* name, bool present) {
        if (mapping_ == Mapping::Lenient)
            return;
        if (!present)
            throw JsonError("JSON member '" + MemberPath(name) + "' is missing");
        taken_.emplace_back(name);
    }

    void CheckNoOtherMembers() const {
        if (mapping_ == Mapping::Lenient)
            return;
        for (const std::string& name : object_.MemberNames()) {
            if (std::find(taken_.begin(), taken_.end(), name) == taken_.end())
                throw JsonError("JSON member '" + MemberPath(name) + "' matches no field");
        }
    }

    std::string MemberPath(std::string_view name) const {
        return object_.Path().empty() ? std::string(name)
                                      : object_.Path() + "." + std::string(name);
    }

    const JsonObject& object_;
    Mapping mapping_;
    std::vector<std::string> taken_;
};

template <JsonRecord T>
void MapObject(const JsonObject& object, T& record, Mapping mapping = Mapping::Lenient) {
    FieldReader::Map(object, record, mapping);
}

// A new T filled from `text`; throws JsonError when `text` is not a JSON object or a
// member has the wrong type, and in the strict mapping when a field has no member or a
// member no field.
template <JsonRecord T>
T FromJson(std::string_view text, Mapping mapping = Mapping::Lenient) {
    JsonDocument document = JsonDocument::ParseObject(text);
    T record{};
    MapObject(document.Root(), record, mapping);
    return record;
}

}  // namespace engine::json
