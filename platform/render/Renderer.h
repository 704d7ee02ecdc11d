// What a frame looks like to a drawing backend: a list of tinted sprites, rectangles and texts
// in world units, in drawing order (later items on top).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Camera.h"
#include "platform/base/Math.h"
#include "platform/base/TextAlign.h"
#include "platform/resources/Sprite.h"

namespace ts {

struct DrawItem {
    enum class Kind { Sprite, Text, Particle };
    Kind kind = Kind::Sprite;
    const SpriteData* sprite = nullptr;  // null: a plain rectangle of the colour
    Vec2 center;                         // world units
    Vec2 halfSize;                       // world units; negative x mirrors
    Color color;
    std::string text;
    float fontSize = 0.0f;  // world units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Added to what is under it instead of laid over it (a lit button's glow).
    bool additive = false;
    // Drawn only inside this world rectangle (a scrolling viewport), when set.
    bool clipped = false;
    Vec2 clipMin;
    Vec2 clipMax;

    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws one frame; a backend may skip drawing when the list equals the last one.
    virtual void render(const std::vector<DrawItem>& items, const Camera& camera) = 0;
    // Makes the texture of a decoded picture ahead of its first drawing (the next level's
    // pictures, while the win panel or the level list shows), a bounded share of it a call so
    // that no frame pays for a whole picture: true once the texture is whole. `drawnScale`:
    // how large it will be drawn against its own size, for a backend that keeps textures of
    // art drawn small at a smaller size. A backend without textures has nothing to do.
    virtual bool upload(const SpriteData& /*picture*/, float /*drawnScale*/) { return true; }
    // Once every picture waiting is uploaded: makes a bounded share of what drawing them will
    // need beside their textures (a backend drawing on the CPU: the tiles of a picture that
    // opens zoomed); true while more is to come (called again in the next frame).
    virtual bool readyAhead() { return false; }
    // Readies what drawing this text at this size (world units) and weight will take, ahead
    // of the screen that shows it (a backend that draws text from font files opens the font
    // at that size and renders its glyphs once): that screen's first frame then only lays it
    // out. A backend without fonts has nothing to do.
    virtual void prepareText(std::string_view /*text*/, float /*fontSize*/, bool /*bold*/) {}
};

}  // namespace ts
