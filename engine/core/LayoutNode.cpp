/*
 * Builds a LayoutNode tree from YAML text in one pass over libyaml's events, and holds the lookup
 * and the bool and floating-point conversions of scalar text. Parse runs a short-lived Parser
 * whose loop pulls one event at a time. Scalars go straight to Place, while lists and maps wait on
 * a stack from their start event to their end event, so a child is complete before its parent
 * receives it. Whatever arrives with the stack empty becomes the root. Syntax errors and rejected
 * constructs leave as a LayoutError naming file and line.
 */
#include "engine/core/LayoutNode.h"

#include <fast_float/fast_float.h>
#include <yaml.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// The four-iterator std::equal also compares lengths, so "no" does not match "node". The casts
// matter because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// libyaml counts lines from zero.
int LineOf(const yaml_mark_t& mark) {
    return static_cast<int>(mark.line) + 1;
}

}  // namespace

class LayoutNode::Parser {
  public:
    Parser(std::string_view text, const std::string& file) : file_(file) {
        yaml_parser_initialize(&parser_);
        // libyaml keeps a pointer to the text instead of copying it, so the text must outlive the
        // parser.
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
    }
    ~Parser() { yaml_parser_delete(&parser_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    LayoutNode Run() {
        bool done = false;
        while (!done) {
            // Scoped to one turn of the loop, so each event is freed before the next is pulled.
            // Scalar copies the text it needs out of the event.
            Event event(*this);
            done = Handle(event.data);
        }
        return std::move(root_);
    }

  private:
    // One event, freed however the handling ends.
    struct Event {
        explicit Event(Parser& parser) {
            if (!yaml_parser_parse(&parser.parser_, &data))
                parser.FailSyntax();
        }
        ~Event() { yaml_event_delete(&data); }
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;
        yaml_event_t data{};
    };

    // A list or map under construction; a map also holds the key waiting for its value.
    struct Open {
        // A finished collection is moved out of here into its parent. For a list, key and hasKey
        // stay unused.
        LayoutNode node;
        std::string key;
        bool hasKey = false;
    };

    // True at the end of the stream.
    bool Handle(const yaml_event_t& event) {
        int line = LineOf(event.start_mark);
        switch (event.type) {
            case YAML_STREAM_START_EVENT:
            case YAML_DOCUMENT_END_EVENT:
                return false;
            case YAML_STREAM_END_EVENT:
                if (documents_ == 0)
                    root_ = LayoutNode(Kind::Null, 1);
                return true;
            case YAML_DOCUMENT_START_EVENT:
                if (++documents_ > 1)
                    Fail(line, "a layout holds one document");
                return false;
            case YAML_ALIAS_EVENT:
                // Fail never returns, so control does not run on into the scalar case.
                Fail(line, "anchors and aliases are not supported in layouts");
            case YAML_SCALAR_EVENT:
                RejectAnchor(event.data.scalar.anchor, line);
                Place(Scalar(event, line), line);
                return false;
            case YAML_SEQUENCE_START_EVENT:
                RejectAnchor(event.data.sequence_start.anchor, line);
                Begin(Kind::Sequence, line);
                return false;
            case YAML_MAPPING_START_EVENT:
                RejectAnchor(event.data.mapping_start.anchor, line);
                Begin(Kind::Map, line);
                return false;
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: {
                // The node must leave the stack before Place runs: Place attaches to the top
                // entry, which has to be the parent by then.
                LayoutNode done = std::move(open_.back().node);
                open_.pop_back();
                int start = done.Line();
                Place(std::move(done), start);
                return false;
            }
            case YAML_NO_EVENT:
                break;
        }
        Fail(line, "unexpected end of the text");
    }

    static LayoutNode Scalar(const yaml_event_t& event, int line) {
        const auto& scalar = event.data.scalar;
        // Built from the explicit length, so a zero byte inside the value does not cut it short.
        std::string text(reinterpret_cast<const char*>(scalar.value), scalar.length);
        // Only a plain scalar can be null; "~" in quotes is text.
        bool null = scalar.style == YAML_PLAIN_SCALAR_STYLE &&
                    (text.empty() || text == "~" || EqualsIgnoringCase(text, "null"));
        LayoutNode node(null ? Kind::Null : Kind::Scalar, line);
        // A null keeps its spelling too, which is how Describe tells "~" from a value left out.
        node.text_ = std::move(text);
        return node;
    }

    // Refusing a collection in key position here means that the keys reaching Place are scalars or
    // nulls, whose text can serve as the key.
    void Begin(LayoutNode::Kind kind, int line) {
        if (ExpectingKey())
            Fail(line, "a map key must be a plain scalar");
        open_.push_back({LayoutNode(kind, line), {}, false});
    }

    bool ExpectingKey() const {
        return !open_.empty() && open_.back().node.IsMap() && !open_.back().hasKey;
    }

    // In a map, calls alternate between key and value. For "a: 1" the node "a" finds hasKey false
    // and is stored as the key; the node "1" then completes the entry and clears hasKey, so the
    // next node is read as a key again.
    void Place(LayoutNode node, int line) {
        if (open_.empty()) {
            root_ = std::move(node);
            return;
        }
        Open& parent = open_.back();
        if (parent.node.IsSequence()) {
            parent.node.items_.push_back(std::move(node));
        } else if (!parent.hasKey) {
            // Earlier keys already have their values in entries_, so this lookup sees them all.
            // Keys compare as text: 1 and "1" in one map are duplicates.
            if (parent.node.Find(node.Text()))
                Fail(line, "duplicate key '" + node.Text() + "'");
            parent.key = node.Text();
            parent.hasKey = true;
        } else {
            parent.node.entries_.push_back({std::move(parent.key), std::move(node)});
            parent.hasKey = false;
        }
    }

    void RejectAnchor(const yaml_char_t* anchor, int line) const {
        if (anchor)
            Fail(line, "anchors and aliases are not supported in layouts");
    }

    [[noreturn]] void FailSyntax() const {
        // Both problem and context can be null in libyaml, so each is tested before it becomes a
        // string.
        std::string message = parser_.problem ? parser_.problem : "unreadable YAML";
        if (parser_.context) {
            message += " (" + std::string(parser_.context) + " at line " +
                       std::to_string(LineOf(parser_.context_mark)) + ")";
        }
        Fail(LineOf(parser_.problem_mark), message);
    }

    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw LayoutError(file_ + ":" + std::to_string(line) + ": " + message);
    }

    // Only a reference: the caller's string must outlive the Parser, as it does within Parse.
    const std::string& file_;
    yaml_parser_t parser_;
    // Collections not yet closed, outermost first; the back is the one being filled.
    std::vector<Open> open_;
    LayoutNode root_;
    int documents_ = 0;
};

LayoutNode LayoutNode::Parse(std::string_view text, const std::string& file) {
    // The temporary Parser lives until the result has been built, and its destructor releases
    // libyaml's state even when Run throws.
    return Parser(text, file).Run();
}

// A linear scan in file order. The pointer leads into entries_, so it must not be used after the
// tree is gone.
const LayoutNode* LayoutNode::Find(std::string_view key) const {
    for (const Entry& entry : entries_) {
        if (entry.key == key)
            return &entry.value;
    }
    return nullptr;
}

// A null written as "~" is quoted like any scalar; only one with no text reads as "nothing".
std::string LayoutNode::Describe() const {
    switch (kind_) {
        case Kind::Sequence:
            return "a list";
        case Kind::Map:
            return "a map";
        case Kind::Null:
            if (text_.empty())
                return "nothing";
            break;
        case Kind::Scalar:
            break;
    }
    return "'" + text_ + "'";
}

// The whole text must match in any letter case: "YES" is true, while "y", "1" and "yes " give no
// value.
std::optional<bool> LayoutNode::ParseBool(std::string_view text) {
    // yes/no and on/off too, as YAML 1.1 files write them.
    static constexpr std::array<std::string_view, 3> kTrue{"true", "yes", "on"};
    static constexpr std::array<std::string_view, 3> kFalse{"false", "no", "off"};
    auto matches = [text](std::string_view word) { return EqualsIgnoringCase(text, word); };
    if (std::any_of(kTrue.begin(), kTrue.end(), matches))
        return true;
    if (std::any_of(kFalse.begin(), kFalse.end(), matches))
        return false;
    return std::nullopt;
}

// Handles the YAML spellings that fast_float does not read. "-.inf" loses its sign, matches, and
// gives minus infinity.
std::optional<double> LayoutNode::ParseSpecialFloat(std::string_view text) {
    std::string_view rest = text;
    double sign = 1;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        sign = rest[0] == '-' ? -1 : 1;
        rest.remove_prefix(1);
    }
    if (EqualsIgnoringCase(rest, ".inf"))
        return sign * HUGE_VAL;
    // Equal sizes mean no sign was removed, so ".nan" is accepted but "-.nan" is not.
    if (rest.size() == text.size() && EqualsIgnoringCase(rest, ".nan"))
        return std::nan("");
    return std::nullopt;
}

template <class F>
std::optional<F> LayoutNode::ParseFloat(std::string_view text) {
    // Tried first because the isinf test below would turn away an infinity that was really
    // written.
    if (auto special = ParseSpecialFloat(text))
        return static_cast<F>(*special);
    // fast_float takes a leading minus but by default no plus, so the plus is dropped here. "-.5"
    // keeps its minus and is checked from index 1; a lone "-" has nothing there and is refused.
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '+')
        digits.remove_prefix(1);
    // A minus only as the text's own sign: "+-1" is no number.
    size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    // Only digits or a point may start a number: "inf" and "nan" are not YAML spellings.
    if (first >= digits.size() ||
        !(std::isdigit(static_cast<unsigned char>(digits[first])) || digits[first] == '.'))
        return std::nullopt;
    // fast_float, since not every standard library has from_chars for floating point.
    F value{};
    auto [end, error] = fast_float::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Stopping early is a failure as well: "1.5px" reads 1.5 but leaves "px".
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // Too large for F: fast_float answers infinity where from_chars reports the range.
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

// The template's body is in this source file, so As links elsewhere only for the floating types
// instantiated here.
template std::optional<float> LayoutNode::ParseFloat<float>(std::string_view);
template std::optional<double> LayoutNode::ParseFloat<double>(std::string_view);

}  // namespace engine
