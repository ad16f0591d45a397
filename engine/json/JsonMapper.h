#pragma once
// Maps a JSON object onto a record declared with ENGINE_JSON_FIELDS: int32, bool and
// text fields, nested records and arrays of records. Members without a field are
// ignored; fields without a member keep their defaults.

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

class FieldReader {
  public:
    explicit FieldReader(const JsonObject& object) : object_(object) {}

    void operator()(const char* name, int32_t& field) { object_.Read(name, field); }
    void operator()(const char* name, bool& field) { object_.Read(name, field); }
    void operator()(const char* name, std::string& field) { object_.Read(name, field); }

    template <JsonRecord R>
    void operator()(const char* name, R& field) {
        if (auto nested = object_.Object(name)) {
            FieldReader reader(*nested);
            field.VisitJsonFields(reader);
        }
    }

    template <JsonRecord R>
    void operator()(const char* name, std::vector<R>& field) {
        auto elements = object_.Objects(name);
        if (!elements)
            return;
        field.assign(elements->size(), R{});
        for (size_t i = 0; i < elements->size(); ++i) {
            FieldReader reader((*elements)[i]);
            field[i].VisitJsonFields(reader);
        }
    }

  private:
    const JsonObject& object_;
};

template <JsonRecord T>
void MapObject(const JsonObject& object, T& record) {
    FieldReader reader(object);
    record.VisitJsonFields(reader);
}

// A new T filled from `text`; throws JsonError when `text` is not a JSON object or a
// member has the wrong type.
template <JsonRecord T>
T FromJson(std::string_view text) {
    JsonDocument document = JsonDocument::ParseObject(text);
    T record{};
    MapObject(document.Root(), record);
    return record;
}

}  // namespace engine::json
