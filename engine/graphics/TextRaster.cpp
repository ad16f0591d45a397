/*
 * Turns a label request into calls on the text module: markup becomes coloured runs, the runs are
 * laid out in the box, and the layout is drawn to a surface. Start, centre and end on each axis
 * map to that module's own alignments.
 */
#include "engine/graphics/TextRaster.h"

#include "engine/text/Text.h"

namespace engine {

namespace {

HAlign ToHAlign(RasterAlign a) {
    return a == RasterAlign::Start ? HAlign::Left
           : a == RasterAlign::End ? HAlign::Right
                                   : HAlign::Center;
}

VAlign ToVAlign(RasterAlign a) {
    return a == RasterAlign::Start ? VAlign::Top
           : a == RasterAlign::End ? VAlign::Bottom
                                   : VAlign::Middle;
}

}  // namespace

SurfacePtr RasterizeText(const TextRasterRequest& request) {
    // The base colour is fully opaque; a label's opacity is applied later, when its texture is
    // drawn.
    const auto runs = ParseMarkup(request.text, TextColor{request.r, request.g, request.b, 255});
    const TextBox box{.width = request.boxWidth,
                      .height = request.boxHeight,
                      .align = ToHAlign(request.horizontal),
                      .valign = ToVAlign(request.vertical),
                      .lineSpacing = request.lineSpacing,
                      .shrinkToFit = request.shrinkToFit};
    const Font& font =
        FontLibrary::Get(request.fontPixels, request.bold ? FontStyle::Bold : FontStyle::Regular);
    TextRenderOptions options;
    // At alpha 0 the shadow option stays untouched, so the shadow colour has no effect.
    if (request.shadowAlpha > 0) {
        options.shadow =
            TextShadow{{request.shadowR, request.shadowG, request.shadowB, request.shadowAlpha}};
    }
    return RenderText(LayoutText(runs, box, font), options);
}

}  // namespace engine
