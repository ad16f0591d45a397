/*
 * Finds the Text on a child by path or by index. Both lookups end in TextOn, which turns a missing
 * child or a child without a Text into one exception.
 */
#include "engine/ui/ChildText.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

Text& TextOn(const GameObject* child, const GameObject& parent, const std::string& which) {
    Text* text = child ? child->GetComponent<Text>() : nullptr;
    if (!text)
        throw std::runtime_error("'" + parent.Path() + "' has no text " + which);
    return *text;
}

}  // namespace

Text& ChildText(const GameObject& parent, std::string_view path) {
    return TextOn(parent.FindChild(path), parent, "child '" + std::string(path) + "'");
}

Text& ChildText(const GameObject& parent, size_t index) {
    const auto& children = parent.Children();
    // An index past the end becomes null, so it fails with TextOn's message instead of reading out
    // of bounds.
    return TextOn(index < children.size() ? children[index].get() : nullptr, parent,
                  "at child " + std::to_string(index));
}

}  // namespace engine
