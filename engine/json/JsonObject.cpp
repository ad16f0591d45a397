/*
 * Parses text with nlohmann::json into a tree the document owns, and hands out JsonObject views
 * that pair an untyped pointer into that tree with the path walked to reach it. Reads look a
 * member up, check its type and copy the value out only once it passes, so a wrong type leaves the
 * caller's variable untouched. Views own nothing and must not outlive the document.
 */
#include "engine/json/JsonObject.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::json {
namespace {

using Json = nlohmann::json;

const Json& Node(const void* node) {
    return *static_cast<const Json*>(node);
}

std::string ChildPath(const std::string& parent, const char* name) {
    return parent.empty() ? std::string(name) : parent + "." + name;
}

[[noreturn]] void WrongType(const std::string& path, const char* expected, const Json& value) {
    throw JsonError("JSON member '" + path + "' should be " + expected + " but is " +
                    value.type_name());
}

}  // namespace

struct JsonDocument::Impl {
    Json root;
};

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::ParseObject(std::string_view text) {
    auto impl = std::make_unique<Impl>();
    try {
        impl->root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // nlohmann's own message quotes the text around the fault; the position is enough.
        throw JsonError("reply is not valid JSON (syntax error at byte " + std::to_string(e.byte) +
                        ")");
    } catch (const Json::out_of_range&) {
        // A number beyond a double (1e400) is refused while parsing, as another exception.
        throw JsonError("reply is not valid JSON (a number out of range)");
    }
    // Valid JSON such as [] or 3 parses but stops here, so Root starts from an object.
    if (!impl->root.is_object()) {
        throw JsonError(std::string("reply is not a JSON object but ") + impl->root.type_name());
    }
    return JsonDocument(std::move(impl));
}

JsonObject JsonDocument::Root() const {
    // The tree sits on the heap behind impl_, so moving the document keeps earlier views valid;
    // destroying it or assigning over it does not.
    return JsonObject(&impl_->root, "");
}

const void* JsonObject::Member(const char* name) const {
    const Json& object = Node(node_);
    auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool JsonObject::Read(const char* name, int32_t& out) const {
    const void* member = Member(name);
    if (!member)
        return false;
    const Json& value = Node(member);
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    // nlohmann counts unsigned values as integers too, and parses non-negative ones as unsigned:
    // 3000000000 fails the first check below, -3000000000 the second. An integer too large for 64
    // bits is parsed as a double and fails in the float branch.
    if (value.is_number_integer()) {
        // Unsigned values above INT64_MAX would wrap in get<int64_t>.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(kMax)) {
            WrongType(ChildPath(path_, name), "a 32-bit integer", value);
        }
        int64_t number = value.get<int64_t>();
        if (number < kMin || number > kMax) {
            WrongType(ChildPath(path_, name), "a 32-bit integer", value);
        }
        out = static_cast<int32_t>(number);
        return true;
    }
    if (value.is_number_float()) {
        // 3.0 is the integer 3 in JSON; 2.5 is not an integer at all.
        double number = value.get<double>();
        // The range test comes before the cast because converting a double outside int32_t is
        // undefined. Both limits are exact as doubles, so 2147483647.0 passes and 2147483648.0
        // fails.
        if (std::trunc(number) != number || number < kMin || number > kMax) {
            WrongType(ChildPath(path_, name), "a 32-bit integer", value);
        }
        out = static_cast<int32_t>(number);
        return true;
    }
    WrongType(ChildPath(path_, name), "a number", value);
}

bool JsonObject::Read(const char* name, bool& out) const {
    const void* member = Member(name);
    if (!member)
        return false;
    const Json& value = Node(member);
    if (!value.is_boolean())
        WrongType(ChildPath(path_, name), "true or false", value);
    out = value.get<bool>();
    return true;
}

bool JsonObject::Read(const char* name, std::string& out) const {
    const void* member = Member(name);
    if (!member)
        return false;
    const Json& value = Node(member);
    if (!value.is_string())
        WrongType(ChildPath(path_, name), "a string", value);
    out = value.get_ref<const std::string&>();
    return true;
}

std::optional<JsonObject> JsonObject::Object(const char* name) const {
    const void* member = Member(name);
    if (!member)
        return std::nullopt;
    const Json& value = Node(member);
    if (!value.is_object())
        WrongType(ChildPath(path_, name), "an object", value);
    // The nested view points into the same tree, and its longer path lets a later error name the
    // member from the root: "args" and then "code" gives args.code.
    return JsonObject(member, ChildPath(path_, name));
}

std::optional<std::vector<JsonObject>> JsonObject::Objects(const char* name) const {
    const void* member = Member(name);
    if (!member)
        return std::nullopt;
    const Json& value = Node(member);
    const std::string path = ChildPath(path_, name);
    if (!value.is_array())
        WrongType(path, "an array", value);
    std::vector<JsonObject> elements;
    elements.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const Json& element = value[i];
        std::string elementPath = path + "[" + std::to_string(i) + "]";
        // A null element fails here, unlike a null member, which reads as absent: [{}, null] under
        // "args.list" is reported as args.list[1].
        if (!element.is_object())
            WrongType(elementPath, "an object", element);
        elements.push_back(JsonObject(&element, std::move(elementPath)));
    }
    return elements;
}

std::vector<std::string> JsonObject::MemberNames() const {
    std::vector<std::string> names;
    // nlohmann::json keeps object keys sorted, so the names come in key order, not in the order of
    // the text.
    for (const auto& [key, value] : Node(node_).items())
        names.push_back(key);
    return names;
}

}  // namespace engine::json
