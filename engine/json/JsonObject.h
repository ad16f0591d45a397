#pragma once
// Read access to one object of a parsed JSON document, without exposing the JSON
// library to the (many) files that map replies.
//
// Type rules: an absent member or a null leaves the field as it was; a member of the
// wrong type fails with JsonError naming the member's path, never its value (replies
// carry tokens, and errors reach the log).

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JsonDocument;

class JsonObject {
  public:
    // Each returns whether the member was there and set `out`.
    bool Read(const char* name, int32_t& out) const;
    bool Read(const char* name, bool& out) const;
    bool Read(const char* name, std::string& out) const;
    // A nested object, or none when absent or null.
    std::optional<JsonObject> Object(const char* name) const;
    // The elements of an array of objects, or none when absent or null.
    std::optional<std::vector<JsonObject>> Objects(const char* name) const;
    // The keys of every member, null ones included, for checks of what a reply holds.
    std::vector<std::string> MemberNames() const;
    // Where this object sits in its document ("args", "args.topRanking[2]"); empty at the top.
    const std::string& Path() const { return path_; }

  private:
    friend class JsonDocument;
    JsonObject(const void* node, std::string path) : node_(node), path_(std::move(path)) {}
    const void* Member(const char* name) const;

    const void* node_;  // a nlohmann::json object owned by the document
    std::string path_;
};

// A parsed reply body whose top level must be an object.
class JsonDocument {
  public:
    // Throws JsonError when the text is not JSON or not an object.
    static JsonDocument ParseObject(std::string_view text);
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    JsonObject Root() const;

  private:
    struct Impl;
    explicit JsonDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::json
