// Content loaded by path below the content folder: texts ("LevelInfo"), sprites
// ("OriginalImg/img_original_12"), audio clips ("sounds/click"), animation clips and templates.
// Every loaded item is cached and shared; a path can never leave the content folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/AnimationClip.h"
#include "platform/resources/ContentSource.h"
#include "platform/resources/Sprite.h"

namespace ts {

class Resources;
struct SceneFile;

// Parses and validates a scene file's text; null with `error` set when it is unusable. The
// scene loader's parse, handed to the content by whoever opens it.
using SceneParser = std::shared_ptr<const SceneFile> (*)(Resources& resources,
                                                         std::string_view text,
                                                         std::string displayName, bool isTemplate,
                                                         std::string* error);

class Resources {
  public:
    void setContentRoot(std::filesystem::path root, bool listedOnly = false);
    const std::filesystem::path& contentRoot() const { return root_; }
    // Every read of content goes through this source.
    const ContentSource& content() const { return *content_; }
    const std::shared_ptr<const ContentSource>& sharedContent() const { return content_; }

    // The file for a content path with one of the given extensions, looked up first below
    // "resources/" and then below the content root; nullopt when absent or unsafe.
    std::optional<std::filesystem::path> resolve(
        std::string_view path, std::initializer_list<std::string_view> exts) const;
    // The same lookup, as the path relative to the content root ("resources/LvlObj.json").
    std::optional<std::string> find(std::string_view path,
                                    std::initializer_list<std::string_view> exts) const;

    std::optional<std::string> text(std::string_view path) const;
    // Null (with a warning, once per path) when the picture is missing or unreadable.
    Sprite sprite(std::string_view path);
    AudioClip audioClip(std::string_view path);
    AnimationClipRef clip(std::string_view path);
    // Scene and template files are read with this parser (the scene loader's); without one
    // they cannot be read.
    void setSceneParser(SceneParser parser) { parser_ = parser; }
    bool hasSceneParser() const { return parser_ != nullptr; }
    // A parsed and validated template; null (with the error logged) when unusable.
    std::shared_ptr<const SceneFile> templateFile(std::string_view path);
    // A parsed and validated scene file (path below the content root, with its extension);
    // kept, so that reloading a scene (every retry and next level) skips parsing it again.
    std::shared_ptr<const SceneFile> sceneFile(std::string_view path, std::string* error);

    // Decodes in the background the pictures a scene file names (its images' sprites) that are
    // not decoded yet, so that the scene, loaded later, shows without decoding them on the main
    // thread. Level selection calls it for the level screen (`ahead`: see SpriteData::prefetch).
    void prefetchSceneArt(std::string_view scenePath, bool ahead = false);
    // The same for a template's pictures (what a screen makes as it goes: level buttons).
    void prefetchTemplateArt(std::string_view templatePath, bool ahead = false);
    // The pictures a scene file names for the objects it shows as it opens (not those under
    // an object that starts hidden: panels), each once.
    std::vector<Sprite> sceneArtShownFirst(std::string_view scenePath);
    // The labels a scene file names for the objects it shows as it opens, each once: their
    // text (a term's, when they have one, still to be translated), size and weight.
    struct LabelShown {
        std::string text;
        std::string term;
        float size = 0.0f;  // layout units
        bool bold = false;
        friend bool operator==(const LabelShown&, const LabelShown&) = default;
    };
    std::vector<LabelShown> sceneLabelsShownFirst(std::string_view scenePath);

    void clear();
    // Forgets pictures that nothing uses any more (their pixels and thumbnails go with them),
    // except those prefetched for a coming scene; called after each scene load, so that
    // playing level after level does not keep every level's pictures.
    void releaseUnusedSprites();
    // Short of memory: every decoded picture goes (drawn ones live on in their textures and
    // decode again if needed), and so do thumbnails and pictures that nothing uses.
    void releaseMemory();
    size_t cachedSprites() const { return sprites_.size(); }

    static bool isSafePath(std::string_view path);

  private:
    void prefetchArtOf(const SceneFile& file, bool ahead);

    std::filesystem::path root_;
    std::shared_ptr<const ContentSource> content_ = ContentSource::none();
    SceneParser parser_ = nullptr;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<std::string, AudioClip, std::less<>> audio_;
    std::map<std::string, AnimationClipRef, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const SceneFile>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const SceneFile>, std::less<>> scenes_;
};

// Reads width and height from a PNG header without decoding it.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file);
// The same from a stream, which it closes.
std::optional<std::pair<int, int>> pngSize(SDL_RWops* stream);

}  // namespace ts
