// libFuzzer target for the script runner's reading of its scripts: whatever the bytes, a
// script reads into a tree or fails with LayoutError, every step describes itself for the
// runner's messages, and each argument reads as a step needs it or fails with StepFailed.

#include <cstdint>
#include <string_view>

#include "app/ScriptSteps.h"

namespace {

using engine::LayoutNode;

template <class F>
void Try(F read) {
    try {
        read();
    } catch (const script::StepFailed&) {
    }
}

// The argument the way each step reads one; a wait's inner step too.
void ReadArgument(const LayoutNode& arg, int depth) {
    Try([&] { (void)script::Text(arg); });
    Try([&] { (void)script::Point(arg); });
    Try([&] { (void)script::LocalTime(arg); });
    Try([&] { (void)script::As<int>(arg, "a frame count"); });
    Try([&] { (void)script::As<double>(arg, "seconds"); });
    Try([&] { (void)script::As<bool>(arg, "true or false"); });
    for (const char* key :
         {"object", "text", "by", "from", "to", "equals", "contains", "timeout"}) {
        Try([&] { (void)script::TextField(arg, key); });
        Try([&] { (void)script::Point(script::Field(arg, key)); });
    }
    if (depth < 2) {
        Try([&] { ReadArgument(script::VerbOf(script::Field(arg, "for")).value, depth + 1); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LayoutNode steps;
    try {
        steps = LayoutNode::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                  "fuzz.yaml");
    } catch (const engine::LayoutError&) {
        return 0;
    }
    for (const LayoutNode& step : steps.Items()) {
        (void)script::DescribeStep(step);
        Try([&] { ReadArgument(script::VerbOf(step).value, 0); });
    }
    return 0;
}
