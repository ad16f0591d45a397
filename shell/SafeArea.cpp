/*
 * Restates the safe area as fractions of the screen, which is what anchors take: on a screen 1000
 * wide, x 50 and width 900 give 0.05 and 0.95.
 */
#include "shell/SafeArea.h"

#include "engine/core/Screen.h"

void SafeArea::Update() {
    engine::Rect area = engine::Screen::SafeArea();
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    engine::RectLayout& layout = rectTransform->EditLayout();
    layout.anchorMin = {area.x / width, area.y / height};
    layout.anchorMax = {(area.x + area.width) / width, (area.y + area.height) / height};
}
