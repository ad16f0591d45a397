#pragma once
// A parsed layout file: a read-only tree of scalars, lists and maps, each node with its line.
// Map keys keep file order. Scalars stay text until a field asks for a type.

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class LayoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LayoutNode {
  public:
    struct Entry;

    // Throws LayoutError "FILE:LINE: message" for text that is not a single YAML document.
    // Anchors, aliases and duplicate keys are errors: layouts never need them.
    static LayoutNode Parse(std::string_view text, const std::string& file);

    LayoutNode() = default;

    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsScalar() const { return kind_ == Kind::Scalar; }
    bool IsSequence() const { return kind_ == Kind::Sequence; }
    bool IsMap() const { return kind_ == Kind::Map; }
    // 1-based line where the node starts.
    int Line() const { return line_; }

    // A scalar's text as written ("~" for a null written so); empty for collections.
    const std::string& Text() const { return text_; }
    // Items of a list, or entries of a map; 0 for scalars.
    size_t Size() const;
    std::span<const LayoutNode> Items() const { return items_; }
    const LayoutNode& operator[](size_t index) const { return items_[index]; }
    std::span<const Entry> Entries() const;
    // The value under `key`, or null when absent or when this is not a map.
    const LayoutNode* Find(std::string_view key) const;

    // The scalar as bool, any integer or floating type, or text; empty when it does not
    // convert exactly. Quoted or not makes no difference here; a null is only ever empty text.
    template <class V>
    std::optional<V> As() const;

    // For messages: 'text', "nothing", "a list" or "a map".
    std::string Describe() const;

  private:
    class Parser;  // builds the tree from libyaml's events
    enum class Kind { Null, Scalar, Sequence, Map };

    LayoutNode(Kind kind, int line);

    static std::optional<bool> ParseBool(std::string_view text);
    static std::optional<double> ParseSpecialFloat(std::string_view text);
    template <class I>
    static std::optional<I> ParseInteger(std::string_view text);
    template <class F>
    static std::optional<F> ParseFloat(std::string_view text);

    Kind kind_ = Kind::Null;
    int line_ = 0;
    std::string text_;
    std::vector<LayoutNode> items_;
    std::vector<Entry> entries_;
};

struct LayoutNode::Entry {
    std::string key;
    LayoutNode value;
};

// Defined once Entry is complete: a vector's members need their element type whole.
inline LayoutNode::LayoutNode(Kind kind, int line) : kind_(kind), line_(line) {}

inline size_t LayoutNode::Size() const {
    return IsMap() ? entries_.size() : items_.size();
}

inline std::span<const LayoutNode::Entry> LayoutNode::Entries() const {
    return entries_;
}

template <class V>
std::optional<V> LayoutNode::As() const {
    if constexpr (std::is_same_v<V, std::string>) {
        if (IsNull())
            return std::string();
    }
    if (!IsScalar())
        return std::nullopt;
    if constexpr (std::is_same_v<V, std::string>) {
        return text_;
    } else if constexpr (std::is_same_v<V, bool>) {
        return ParseBool(text_);
    } else if constexpr (std::is_integral_v<V>) {
        return ParseInteger<V>(text_);
    } else {
        static_assert(std::is_floating_point_v<V>, "layout scalars convert to numbers or text");
        return ParseFloat<V>(text_);
    }
}

// Decimal with an optional sign, or 0x hex / 0o octal; no trailing characters; in range.
template <class I>
std::optional<I> LayoutNode::ParseInteger(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
        digits.remove_prefix(1);
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'o')) {
        base = digits[1] == 'x' ? 16 : 8;
        digits.remove_prefix(2);
    }
    // from_chars takes no sign of its own, so a second sign cannot slip through.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+')
        return std::nullopt;
    unsigned long long magnitude = 0;
    const char* last = digits.data() + digits.size();
    auto [end, error] = std::from_chars(digits.data(), last, magnitude, base);
    if (error != std::errc() || end != last)
        return std::nullopt;
    if constexpr (std::is_signed_v<I>) {
        // One more below zero than above it, so the most negative value still reads.
        auto limit = static_cast<unsigned long long>(std::numeric_limits<I>::max()) + negative;
        if (magnitude > limit)
            return std::nullopt;
        if (negative && magnitude > 0)
            return static_cast<I>(-static_cast<long long>(magnitude - 1) - 1);
        return static_cast<I>(magnitude);
    } else {
        if ((negative && magnitude > 0) || magnitude > std::numeric_limits<I>::max())
            return std::nullopt;
        return static_cast<I>(magnitude);
    }
}

}  // namespace engine
