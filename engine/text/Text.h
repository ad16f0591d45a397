#pragma once
// Japanese text for labels: fonts, colour markup, line breaking, layout and drawing.
//
//   auto runs = engine::ParseMarkup("今日は<color=red>大吉</color>です。");
//   auto layout = engine::LayoutText(runs, {.width = 400, .height = 120},
//   engine::FontLibrary::Get(32)); engine::SurfacePtr pixels = engine::RenderText(layout);

#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/LineBreaking.h"
#include "engine/text/Markup.h"
#include "engine/text/TextColor.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
