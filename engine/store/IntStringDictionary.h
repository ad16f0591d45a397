#pragma once
// A dictionary from Int32 to (nullable) String that keeps what the runtime's generic
// dictionary would serialise: entries in insertion order, the modification counter
// ("Version") and the bucket count ("HashSize"). Keeping both through a load lets a
// collection that is loaded, added to and saved again come out byte for byte like one
// built by the same adds in one go.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class IntStringDictionary {
  public:
    struct Entry {
        int32_t key;
        std::optional<std::string> value;  // none: a null string
        bool operator==(const Entry&) const = default;
    };

    IntStringDictionary() = default;
    // As read from a stream. Throws std::invalid_argument on a repeated key.
    IntStringDictionary(std::vector<Entry> entries, int32_t version, int32_t hashSize);

    // Adds unless the key is present; false (and nothing changed) when it is.
    bool Add(int32_t key, std::optional<std::string> value);
    bool Contains(int32_t key) const { return Position(key) != nullptr; }
    // Null when the key is absent.
    const std::optional<std::string>* Find(int32_t key) const;

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    int32_t Version() const { return version_; }
    // 0 until the first add, like a default-constructed dictionary with no buckets.
    int32_t HashSize() const { return hashSize_; }

    bool operator==(const IntStringDictionary& other) const;

  private:
    // Where a key's entry is; null when absent.
    const size_t* Position(int32_t key) const;

    std::vector<Entry> entries_;
    // (key, entry position), sorted by key: a collection holds tens of entries, and a flat
    // index costs no allocation per entry.
    std::vector<std::pair<int32_t, size_t>> index_;
    int32_t version_ = 0;
    int32_t hashSize_ = 0;
};

}  // namespace engine
