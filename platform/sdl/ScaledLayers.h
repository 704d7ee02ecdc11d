// Big pictures drawn scaled by the software renderer, kept scaled at the size they are drawn in
// tiles made as they come into sight. Filtering a zoomed picture costs most of a frame at a
// phone's pixels; a pan then only copies pixels that were filtered once. Each pixel of a tile
// depends only on the picture, the size it is drawn at and where in it the pixel lies, so a
// still screen is the same however it was reached (a pan, a pinch, textures made again).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace ts {

class ScaledLayers {
  public:
    // Tiles are squares of this many pixels (the last row and column smaller).
    static constexpr int kTile = 128;

    // The renderer is not owned; it must outlive this object.
    explicit ScaledLayers(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Whether a texture of this size, drawn at this size, is drawn through a layer: a texture
    // made by `lockableTexture`, neither tiny nor scaled by more than four or below half.
    static bool suits(int textureWidth, int textureHeight, int width, int height);
    // Pixels of a format a layer can read (four bytes a pixel).
    static bool lockable(const SDL_Surface* surface);
    // A texture of the surface's pixels that a layer can read back (a streaming one, in a
    // format of four bytes a pixel), or null.
    static TexturePtr lockableTexture(SDL_Renderer* renderer, SDL_Surface* surface);

    // Draws `texture` scaled to `placed` (window pixels), only the part inside `visible`, with
    // the texture's colour and alpha modulation and blend mode. `id` names the texture's
    // pixels (a texture made again, or another at the same address, gets another). False when
    // the texture cannot be read (the caller draws it itself).
    bool draw(uint64_t id, SDL_Texture* texture, const SDL_Rect& placed, const SDL_Rect& visible);

    // After a frame is drawn: layers and tiles not drawn in it go, but for the most recently
    // drawn tiles of drawn layers up to `sparePixels` (a pan back shows them again). Textures of
    // whole tiles that go are kept for new tiles, also up to `sparePixels`, while frames make
    // tiles.
    void endFrame(int64_t sparePixels);
    // Makes textures for tiles of pictures of this format ahead, at most `bytes` of them a
    // call, until those kept hold `pixels`: true once they do. A new texture is memory fresh
    // from the system, cleared by SDL; at a phone's size the 74 tiles of a zoomed picture's
    // first frame spent 3-4 ms in that alone.
    bool prepare(Uint32 format, int64_t pixels, size_t bytes);
    // Forgets every tile (textures were lost, or the pictures are gone).
    void clear() {
        layers_.clear();
        spare_.clear();
        ahead_ = 0;
    }
    // Forgets the tiles the last frame did not draw, and the textures kept for new ones.
    void releaseUndrawn() {
        evict(frame_ - 1, 0);
        spare_.clear();
        ahead_ = 0;
    }
    size_t tiles() const;
    // Textures kept for new tiles.
    size_t spareTiles() const { return spare_.size(); }

  private:
    struct Tile {
        TexturePtr texture;
        uint64_t lastUsed = 0;
    };
    struct Layer {
        std::map<std::pair<int, int>, Tile> tiles;  // by column and row
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<uint64_t, int, int>;  // the picture and the size it is drawn at

    struct Spare {
        Uint32 format;
        TexturePtr texture;
    };

    // Drops the layers not drawn in `drawnFrame`, and their tiles beyond the spare pixels.
    void evict(uint64_t drawnFrame, int64_t sparePixels);
    // A tile's texture that goes: kept for a new tile if it is a whole one and there is room.
    void keep(TexturePtr texture);
    // A texture for a tile of this size and format: a kept one if any fits, else a new one.
    TexturePtr textureFor(Uint32 format, int width, int height);
    Tile* tile(Layer& layer, SDL_Texture* texture, int width, int height, int column, int row);
    bool fill(SDL_Texture* texture, int width, int height, const SDL_Rect& part, void* pixels,
              int pitch);
    // One source row filtered across: `count` pixels, each its left and right texel (byte
    // offsets) weighted per channel, in 256ths scaled by 256.
    static void filterRow(const uint8_t* from, const int* left, const int* right,
                          const uint16_t* keep, const uint16_t* take, int count, uint16_t* to);
    // Two filtered rows blended into a row of pixels, `weight` 256ths of the bottom one.
    static void blendRows(const uint16_t* top, const uint16_t* bottom, uint16_t weight, int n,
                          uint8_t* out);

    SDL_Renderer* renderer_;
    std::map<Key, Layer> layers_;
    // Whole tiles' textures (kTile square) not in use, and how many pixels they may hold.
    std::vector<Spare> spare_;
    int64_t sparePixels_ = 0;
    size_t ahead_ = 0;        // of them made ahead (prepare) and not taken yet
    bool madeTiles_ = false;  // in this frame
    uint64_t frame_ = 1;
};

}  // namespace ts
