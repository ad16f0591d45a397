#pragma once
// One texture per Text label, drawn again only when what it shows changes: its text,
// font size, colour, box size or style. Opacity, position, rotation and scale are applied
// when the texture is drawn, so fades and tweens never re-draw text.

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/render/FillBudget.h"
#include "engine/render/TexturePtr.h"

namespace engine {

class Text;

class TextTextureCache {
  public:
    explicit TextTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The label's texture for a box of `box` pixels with the font at `unitsToPixels`
    // times its size; none for an empty text or box, when drawing failed (logged once
    // until the label changes), or when it needs drawing and `budget` refuses.
    SDL_Texture* Get(const Text& text, engine::Size box, float unitsToPixels, uint64_t frame,
                     render::FillBudget* budget = nullptr);
    // Counts the label as used in `frame` without drawing it, for one faded out to nothing.
    void Keep(const Text& text, uint64_t frame);
    // Frees the textures of labels not asked for since `frame`.
    void ForgetUnusedSince(uint64_t frame);
    // Frees every texture; each label is drawn again when next asked for.
    void ForgetAll() { entries_.clear(); }
    int RenderCount() const { return renders_; }
    size_t Size() const { return entries_.size(); }

  private:
    struct Key {
        std::string text;
        int fontPixels = 0;
        float r = 0, g = 0, b = 0;
        Color shadow;
        engine::Size box;
        bool bold = false;
        int alignment = 0;
        float lineSpacing = 0;
        bool shrinkToFit = false;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        std::weak_ptr<const SharedOwned> owner;  // expired: a new label took a freed address
        Key key;
        render::TexturePtr texture;
        uint64_t lastUsed = 0;
    };

    void Render(const Text& text, Entry& entry);

    SDL_Renderer* renderer_;
    std::unordered_map<const Text*, Entry> entries_;
    int renders_ = 0;
};

}  // namespace engine
