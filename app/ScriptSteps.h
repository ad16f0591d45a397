#pragma once
// Reading the script runner's scripts: a YAML list of one-key maps, `verb: argument`.
// A reader that finds the argument not as the step needs it throws StepFailed, which the
// runner reports with the step's line.

#include <string>

#include "app/HeadlessDriver.h"
#include "engine/core/Clock.h"
#include "engine/core/LayoutNode.h"
#include "engine/core/Math.h"

namespace script {

using StepFailed = HeadlessDriver::Failure;

// The one entry of a step map: its verb and its argument.
const engine::LayoutNode::Entry& VerbOf(const engine::LayoutNode& step);
// A step for messages: "verb: argument" on one line.
std::string DescribeStep(const engine::LayoutNode& step);

template <class V>
V As(const engine::LayoutNode& node, const char* what) {
    if (auto value = node.As<V>())
        return *value;
    throw StepFailed(std::string("expected ") + what + ", not " + node.Describe());
}
const engine::LayoutNode& Field(const engine::LayoutNode& map, const char* key);
std::string Text(const engine::LayoutNode& node);
std::string TextField(const engine::LayoutNode& map, const char* key);
// [X, Y]
engine::Vector2 Point(const engine::LayoutNode& node);
// "YYYY-MM-DD hh:mm:ss"
engine::DateTime LocalTime(const engine::LayoutNode& node);

}  // namespace script
