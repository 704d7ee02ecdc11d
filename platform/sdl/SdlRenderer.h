// Draws the engine's draw list with SDL_Renderer (cached sprite and label textures, letterboxed
// canvas); a frame whose list equals the last one is neither drawn nor presented.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/sdl/ScaledLayers.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlHandles.h"

namespace ts {

class SdlRenderer : public Renderer {
  public:
    // The renderer is not owned; it must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlRenderer() override;

    void render(const std::vector<DrawItem>& items, const Camera& camera) override;
    bool upload(const SpriteData& picture, float drawnScale) override;
    bool readyAhead() override;
    void prepareText(std::string_view text, float fontSize, bool bold) override;
    // The most pixel bytes one call of upload() copies into a texture (about a millisecond).
    static constexpr size_t kUploadBytesPerCall = size_t{1} << 20;

    // The next frame is drawn even if its list is unchanged (window resized, exposed, shown).
    void invalidate() { dirty_ = true; }
    // The next frame is drawn and its pixels written to this PNG file before it is shown.
    void requestScreenshot(std::filesystem::path file);
    // Forgets every texture; the next frame makes them again from their sources (after the
    // system dropped them: render targets or the device were reset).
    void resetTextures();
    // Forgets the textures the last frame did not draw (the system is short of memory).
    void releaseUndrawnTextures();
    // Presents each drawn frame (off for tests that only read the pixels back).
    void setPresent(bool present) { present_ = present; }

    // The drawable size in pixels.
    SDL_Point outputSize() const;
    uint64_t framesDrawn() const { return framesDrawn_; }
    // Screenshots that could not be written whole.
    int screenshotFailures() const { return screenshotFailures_; }
    uint64_t framesSkipped() const { return framesSkipped_; }
    size_t cachedTextures() const { return sprites_.size(); }
    size_t cachedLabels() const { return labels_.size(); }
    // Tiles of pictures kept scaled at the size they are drawn (software renderer only).
    size_t scaledTiles() const { return layers_.tiles(); }
    // Textures kept for new tiles (made ahead, or left by tiles that went).
    size_t spareTiles() const { return layers_.spareTiles(); }

    // Reads the current target's pixels (RGBA, top row first) and writes them as PNG.
    bool savePixels(const std::filesystem::path& file, std::string& error) const;

    static constexpr SDL_Color kBarColor{18, 18, 24, 255};

    // The opaque heart of a picture with transparent edges (a card with rounded corners and a
    // shadow): a rectangle of its pixels that are all opaque, grown from its centre. Drawn at
    // its own size on the CPU, that part is copied and only the rest blended, the blend being
    // the software renderer's most costly step. Empty for small art, art with a see-through
    // middle or a heart under a quarter of it, and art too large to scan in passing.
    static SDL_Rect opaqueInner(SDL_Surface* pixels);

  private:
    // Drawn at most this share of its size, a picture gets a texture of half its size: in a
    // small window every piece of art is drawn at half size, and copying it at its own size is
    // far cheaper than scaling it down every frame (and takes a quarter of the memory).
    static constexpr float kHalfBelow = 0.6f;
    // A texture made at half size is made again at full size once drawn larger than this.
    static constexpr float kHalfAbove = 0.75f;
    struct SpriteTexture {
        std::weak_ptr<const SpriteData> owner;  // tells a reused address from the same sprite
        TexturePtr texture;
        uint64_t lastUsed = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;
        bool half = false;  // made at half the picture's size
        uint64_t id = 0;    // these pixels, for the scaled layers made of them
        // Of a picture with transparent parts, a rectangle of its pixels that are all opaque
        // (empty: none worth it), copied without blending when drawn at its own size.
        SDL_Rect inner{0, 0, 0, 0};
    };
    struct LabelKey {
        std::string text;
        int pixelSize;
        uint8_t r, g, b;
        bool bold;
        int wrapWidth;
        TextAlign align;
        // Spelled out: std::string has no <=> in the phone's libc++ (LLVM 15 and older).
        friend bool operator<(const LabelKey& a, const LabelKey& b) {
            return std::tie(a.text, a.pixelSize, a.r, a.g, a.b, a.bold, a.wrapWidth, a.align) <
                   std::tie(b.text, b.pixelSize, b.r, b.g, b.b, b.bold, b.wrapWidth, b.align);
        }
    };
    struct LabelTexture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };

    void drawAll(const std::vector<DrawItem>& items, const Camera& camera);
    void drawItem(const DrawItem& d, const SDL_FRect& rect, const Camera& camera);
    // Opaque items that overwrite every pixel of a big rectangle, by their index: what is
    // drawn before them there is not drawn at all.
    void findCovers(const std::vector<DrawItem>& items, const Camera& camera);
    // Draws the parts of an item that no cover of this index or later hides.
    void drawUncovered(const DrawItem& d, size_t coveredFrom, const Camera& camera);
    // The window pixels an item may touch.
    SDL_Rect areaOf(const DrawItem& d, const SDL_FRect& rect, const Camera& camera,
                    const SDL_Rect& visible) const;
    static void subtract(const SDL_Rect& from, const SDL_Rect& cut, std::vector<SDL_Rect>& out);
    // The item draws the same pixels clipped to a part as whole, in that part.
    bool clipsExactly(const DrawItem& d, const SDL_FRect& rect, const Camera& camera) const;
    // Drawn from its thumbnail (a big picture drawn small).
    bool isSmall(const DrawItem& d, const SDL_FRect& rect) const;
    // The texture a sprite would be drawn from now, if it exists and will not be made again.
    const SpriteTexture* knownTexture(const DrawItem& d, const SDL_FRect& rect) const;
    static SDL_Rect clipFor(const DrawItem& d, const Camera& camera);
    void drawSprite(const DrawItem& d, const SDL_FRect& rect, const Camera& camera);
    // A copy at the texture's own size of a picture with an opaque inner rectangle: that
    // rectangle is copied, only the rest blended; copiesInner tells when a draw is of that kind.
    void copyInnerUnblended(const SpriteTexture& entry, const SDL_Rect& src, const SDL_FRect& dst);
    bool copiesInner(const DrawItem& d, const SpriteTexture& entry, const SDL_FRect& rect) const;
    // The bars' colour outside the canvas, where no opaque item covers the window.
    void clearUncovered(const SDL_Rect& canvas);
    void drawText(const DrawItem& d, const SDL_FRect& rect, const Camera& camera);
    void fillRect(const DrawItem& d, const SDL_FRect& rect);
    void applyClip(const DrawItem& d, const Camera& camera);
    // What can be seen: the window, within it the clip of a scrolling viewport (false: none).
    bool visibleRect(SDL_Rect& visible) const;
    SpriteTexture* spriteTexture(const SpriteData& sprite, bool small, const SDL_FRect& rect);
    // The sprite's thumbnail of the width drawn now, or null (asked for, and this frame noted as
    // waiting for it while it is being made).
    SDL_Surface* readyThumbnail(const SpriteData& sprite);
    // Narrows a sprite's copy to the part that shows (false: none does).
    bool cropToVisible(SDL_FRect& dst, SDL_Rect& src, int flip) const;
    LabelTexture* labelTexture(const LabelKey& key);
    // A picture uploaded ahead that will be drawn zoomed: readyAhead() makes its tiles.
    void noteTilesAhead(const SpriteTexture& entry);
    // A texture being filled a share at a time by upload(); it joins the cache once whole.
    struct PartUpload {
        std::weak_ptr<const SpriteData> owner;
        SurfacePtr pixels;  // a reference of their own: the sprite may let go of its pixels
        TexturePtr texture;
        int rowsDone = 0;
        bool half = false;  // of a copy at half size
    };
    std::unique_ptr<PartUpload> partUpload_;
    void evictUnused();

    SDL_Renderer* renderer_;
    SdlFonts& fonts_;
    // Drawing on the CPU: big pictures drawn scaled come from layers scaled once.
    bool software_ = false;
    // How wide the thumbnails are at the camera's scale (see drawAll).
    int thumbnailWidth_ = 0;
    // Pixels per world unit of the last frame drawn (see prepareText).
    float pixelsPerUnit_ = 0.0f;
    // The format of tiles that readyAhead() is to make (none: SDL_PIXELFORMAT_UNKNOWN).
    Uint32 tilesAhead_ = SDL_PIXELFORMAT_UNKNOWN;
    ScaledLayers layers_;
    uint64_t nextTextureId_ = 1;
    std::vector<DrawItem> last_;
    bool dirty_ = true;
    bool present_ = true;
    bool waitingForPixels_ = false;  // some sprite was still being prepared in the background
    std::vector<std::filesystem::path> screenshots_;
    std::map<std::pair<const SpriteData*, bool>, SpriteTexture> sprites_;
    // Thumbnails' textures the last frame did not draw (scratch of evictUnused).
    std::vector<decltype(sprites_)::iterator> outOfSight_;
    std::map<LabelKey, LabelTexture> labels_;
    std::vector<std::pair<size_t, SDL_Rect>> covers_;
    std::vector<SDL_Rect> pieces_;
    std::vector<SDL_Rect> next_;
    std::vector<SDL_Rect> border_;  // the blended parts of a copy (copyInnerUnblended)
    bool clipOn_ = false;
    SDL_Rect clipRect_{};
    uint64_t framesDrawn_ = 0;
    int screenshotFailures_ = 0;
    uint64_t framesSkipped_ = 0;
};

}  // namespace ts
