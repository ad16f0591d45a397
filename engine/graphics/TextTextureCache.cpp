/*
 * Keeps a drawn texture for each label and decides on each request whether it still matches. Get
 * builds the wanted look from the label, the box and the scale, compares it with the entry's key,
 * and calls Render only on a difference. Each request stamps the entry with the frame number, as
 * Keep does for labels that are not drawn, and ForgetUnusedSince later drops entries with older
 * stamps. A label must therefore be asked for or kept each frame to hold on to its texture.
 */
#include "engine/graphics/TextTextureCache.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/graphics/TextRaster.h"
#include "engine/render/Painter.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Reads the anchor as a cell in a grid of three columns, counted row by row: value 5 is column 5 %
// 3 = 2, the end, and row 5 / 3 = 1, the centre. Both helpers depend on that enum order.
RasterAlign Horizontal(TextAnchor a) {
    const int column = static_cast<int>(a) % 3;
    return column == 0 ? RasterAlign::Start : column == 1 ? RasterAlign::Center : RasterAlign::End;
}

RasterAlign Vertical(TextAnchor a) {
    const int row = static_cast<int>(a) / 3;
    return row == 0 ? RasterAlign::Start : row == 1 ? RasterAlign::Center : RasterAlign::End;
}

}  // namespace

SDL_Texture* TextTextureCache::Get(const Text& text, engine::Size box, float unitsToPixels,
                                   uint64_t frame, render::FillBudget* budget) {
    // Returns before the stamp is renewed, so a label that has become empty lets its old entry age
    // out.
    if (text.text.empty() || box.w <= 0 || box.h <= 0)
        return nullptr;
    // Rounded to whole pixels, so tiny scale changes often keep the same key: 20 units at 1.51
    // give 30.2, thus 30. The floor of 1 keeps a very small scale from asking for a zero-sized
    // font.
    const int fontPixels =
        std::max(1, static_cast<int>(std::lround(text.fontSize * unitsToPixels)));
    // A label seen for the first time gets a blank entry, whose empty owner counts as expired and
    // so forces a first drawing.
    Entry& entry = entries_[&text];
    entry.lastUsed = frame;
    const Key& k = entry.key;
    // Compared field by field so an unchanged label costs no copy of its text.
    const bool same = !entry.owner.expired() && k.text == text.text && k.fontPixels == fontPixels &&
                      k.r == text.color.r && k.g == text.color.g && k.b == text.color.b &&
                      k.shadow == text.shadowColor && k.box == box && k.bold == text.bold &&
                      k.alignment == static_cast<int>(text.alignment) &&
                      k.lineSpacing == text.lineSpacing && k.shrinkToFit == text.shrinkToFit;
    if (!same) {
        // The budget is charged only for labels that need drawing; unchanged ones never reach
        // this.
        if (budget != nullptr && !budget->Take())
            return nullptr;  // the key stays old, so the next frame tries again
        entry.owner = text.weak_from_this();
        entry.key = {text.text,
                     fontPixels,
                     text.color.r,
                     text.color.g,
                     text.color.b,
                     text.shadowColor,
                     box,
                     text.bold,
                     static_cast<int>(text.alignment),
                     text.lineSpacing,
                     text.shrinkToFit};
        Render(text, entry);
    }
    return entry.texture.get();
}

void TextTextureCache::Keep(const Text& text, uint64_t frame) {
    if (auto found = entries_.find(&text); found != entries_.end())
        found->second.lastUsed = frame;
}

void TextTextureCache::Render(const Text& text, Entry& entry) {
    // Dropped first, so a failed drawing leaves no texture with the old text behind.
    entry.texture.reset();
    ++renders_;
    const Key& k = entry.key;
    const auto byte = &render::Painter::ToByte;
    try {
        SurfacePtr surface = RasterizeText({.text = k.text,
                                            .fontPixels = k.fontPixels,
                                            .bold = k.bold,
                                            .horizontal = Horizontal(text.alignment),
                                            .vertical = Vertical(text.alignment),
                                            .lineSpacing = k.lineSpacing,
                                            .shrinkToFit = k.shrinkToFit,
                                            .r = byte(k.r),
                                            .g = byte(k.g),
                                            .b = byte(k.b),
                                            .shadowAlpha = byte(k.shadow.a),
                                            .shadowR = byte(k.shadow.r),
                                            .shadowG = byte(k.shadow.g),
                                            .shadowB = byte(k.shadow.b),
                                            .boxWidth = k.box.w,
                                            .boxHeight = k.box.h});
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (!entry.texture)
            throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    } catch (const std::exception& error) {
        // The key stays, so a broken label is reported once, not every frame.
        Log::Error("Text on '" + text.gameObject().Path() + "' cannot be drawn: " + error.what());
    }
}

void TextTextureCache::ForgetUnusedSince(uint64_t frame) {
    // The map's label pointers are not dereferenced here, so entries of destroyed labels can be
    // removed too. An entry stamped with exactly `frame` stays.
    std::erase_if(entries_, [frame](const auto& item) { return item.second.lastUsed < frame; });
}

}  // namespace engine
