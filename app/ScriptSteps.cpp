/*
 * Turns the nodes of a script into the values its steps need, such as texts, points and times, and
 * writes steps back out for messages. A node of the wrong shape raises StepFailed saying what was
 * expected, so the runner can report it as a failed step.
 */
#include "app/ScriptSteps.h"

#include <regex>

namespace script {

using engine::LayoutNode;

namespace {

// The step as written, on one line, for messages.
std::string Describe(const LayoutNode& node) {
    // The recursion ends here; lists and maps call back for each item, giving text like {object:
    // A, by: [1, 2]}.
    if (node.IsScalar() || node.IsNull())
        return node.Text();
    std::string text = node.IsMap() ? "{" : "[";
    bool first = true;
    if (node.IsMap()) {
        for (const auto& entry : node.Entries()) {
            text += (first ? "" : ", ") + entry.key + ": " + Describe(entry.value);
            first = false;
        }
    } else {
        for (const LayoutNode& item : node.Items()) {
            text += (first ? "" : ", ") + Describe(item);
            first = false;
        }
    }
    return text + (node.IsMap() ? "}" : "]");
}

}  // namespace

const LayoutNode::Entry& VerbOf(const LayoutNode& step) {
    if (!step.IsMap() || step.Size() != 1)
        throw StepFailed("a step is a one-key map");
    // The reference points into the step, so it is good only as long as the step is.
    return step.Entries()[0];
}

std::string DescribeStep(const LayoutNode& step) {
    // Checks the shape itself instead of calling VerbOf, which would throw: this runs while a
    // failure is being reported, perhaps for that very shape.
    if (step.IsMap() && step.Size() == 1)
        return step.Entries()[0].key + ": " + Describe(step.Entries()[0].value);
    return Describe(step);
}

const LayoutNode& Field(const LayoutNode& map, const char* key) {
    if (const LayoutNode* value = map.Find(key))
        return *value;
    throw StepFailed(std::string("needs '") + key + "'");
}

std::string Text(const LayoutNode& node) {
    return As<std::string>(node, "a text");
}

std::string TextField(const LayoutNode& map, const char* key) {
    return Text(Field(map, key));
}

engine::Vector2 Point(const LayoutNode& node) {
    if (!node.IsSequence() || node.Size() != 2)
        throw StepFailed("expected [X, Y], not " + node.Describe());
    return {As<float>(node[0], "a number"), As<float>(node[1], "a number")};
}

engine::DateTime LocalTime(const LayoutNode& node) {
    // The pattern fixes the number of digits, so the conversions below always get a short, valid
    // number.
    static const std::regex pattern(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2}))");
    std::smatch m;
    const std::string text = Text(node);
    if (!std::regex_match(text, m, pattern))
        throw StepFailed("expected \"YYYY-MM-DD hh:mm:ss\"");
    return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]),
            std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
}

}  // namespace script
