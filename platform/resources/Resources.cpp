/*
 * Turns content paths into shared pictures, sounds, animation clips and parsed scene files. A
 * getter looks in its map first; on a miss find() checks the path and tries folders and
 * extensions, the ContentSource supplies the file, and the result is stored under the path as
 * asked for. Failures are stored as null too, except for scenes. Further down, the JSON of parsed
 * files is walked for the pictures and labels it names. The maps have no lock, so calls must not
 * overlap; templates and scenes need setSceneParser() first.
 */
#include "platform/resources/Resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"
#include "platform/resources/PictureLimit.h"
#include "platform/resources/SceneFile.h"
#include "platform/resources/SpriteData.h"

namespace ts {

namespace fs = std::filesystem;

std::optional<std::pair<int, int>> pngSize(const fs::path& file) {
    // A file that cannot be opened gives a null stream, which the other overload answers with
    // nullopt.
    return pngSize(SDL_RWFromFile(file.string().c_str(), "rb"));
}

std::optional<std::pair<int, int>> pngSize(SDL_RWops* stream) {
    if (stream == nullptr) return std::nullopt;
    const auto size = PictureLimit::pngStreamSize(stream);
    SDL_RWclose(stream);
    if (!size) return std::nullopt;
    return std::make_pair(size->width, size->height);
}

void Resources::setContentRoot(fs::path root, bool listedOnly) {
    root_ = std::move(root);
    // A new source is made rather than the old one changed: pictures still in use hold a share of
    // the old source and go on decoding from it. The caches are cleared because the same path may
    // now mean another file.
    content_ = std::make_shared<ContentSource>(root_, listedOnly);
    clear();
}

void Resources::releaseUnusedSprites() {
    std::erase_if(sprites_, [](auto& entry) {
        const Sprite& s = entry.second;
        if (s == nullptr) return false;  // a known-missing picture: keep the answer
        // prefetch() sets this flag and the exchange clears it, so a prefetched picture outlives
        // one call even if nobody holds it yet. If it is still unheld at the next call, it goes.
        // The flag is spent before the count is tested, so pictures in use lose it too.
        if (s->wanted_.exchange(false)) return false;
        // A count of 1 is the map's own share. A background decode holds another, so a picture
        // being decoded stays.
        return s.use_count() == 1;
    });
}

void Resources::releaseMemory() {
    releaseUnusedSprites();
    for (auto& [path, sprite] : sprites_) {
        if (sprite == nullptr) continue;
        // Freeing pixels does not spoil the handle: surface() decodes them again when asked.
        sprite->releasePixels();
        // A picture held by nobody but the cache (prefetched) shows its thumbnail nowhere.
        if (sprite.use_count() == 1) sprite->releaseThumbnail();
    }
}

void Resources::clear() {
    sprites_.clear();
    audio_.clear();
    clips_.clear();
    templates_.clear();
    scenes_.clear();
}

bool Resources::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Whole path parts are compared, so "a/../b" is refused while a name such as "a..b" passes.
    for (const auto& part : fs::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

std::optional<std::string> Resources::find(std::string_view path,
                                           std::initializer_list<std::string_view> exts) const {
    if (!isSafePath(path)) {
        log::error("refused content path '" + std::string(path) + "'");
        return std::nullopt;
    }
    // The folder is the outer loop, so any match below "resources/" wins over one at the root. For
    // "LevelInfo" with "", ".txt" and ".json" the order is resources/LevelInfo,
    // resources/LevelInfo.txt, resources/LevelInfo.json, then the same three without the folder.
    for (std::string_view base : {"resources/", ""}) {
        for (std::string_view ext : exts) {
            std::string p = std::string(base) + std::string(path) + std::string(ext);
            if (content_->contains(p)) return p;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::resolve(std::string_view path,
                                           std::initializer_list<std::string_view> exts) const {
    auto found = find(path, exts);
    if (!found) return std::nullopt;
    return root_ / *found;
}

std::optional<std::string> Resources::text(std::string_view path) const {
    auto file = find(path, {"", ".txt", ".json"});
    if (!file) return std::nullopt;
    return content_->read(*file);
}

Sprite Resources::sprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    Sprite result;
    if (auto file = find(path, {".png", ""})) {
        // pngSize() closes the stream, and a null one from open() ends in the warning below. Just
        // the header is read here; the pixels wait for surface() or a prefetch.
        if (auto size = pngSize(content_->open(*file))) {
            if (PictureLimit::allows({size->first, size->second}, content_->describe(*file)))
                result = std::make_shared<SpriteData>(std::string(path), root_ / *file, size->first,
                                                      size->second, content_, *file);
        } else {
            log::warning("not a PNG picture: " + content_->describe(*file));
        }
    } else {
        log::warning("missing picture '" + std::string(path) + "'");
    }
    // Null is stored as well, which keeps a missing picture from being searched for and logged
    // again until clear(). "a" and "a.png" are separate entries even when both lead to the same
    // file.
    sprites_.emplace(std::string(path), result);
    return result;
}

// Finds the file and records where it is; the sound's bytes are not decoded here.
AudioClip Resources::audioClip(std::string_view path) {
    if (auto it = audio_.find(path); it != audio_.end()) return it->second;
    AudioClip result;
    if (auto file = find(path, {".wav", ".ogg", ""}))
        result = std::make_shared<AudioClipData>(
            AudioClipData{std::string(path), root_ / *file, content_, *file});
    else
        log::warning("missing sound '" + std::string(path) + "'");
    audio_.emplace(std::string(path), result);
    return result;
}

namespace {

// A scalar key [0.5, 1] becomes time 0.5 and value {1, 0}; a pair key [0.5, 1, 2] becomes {1, 2}.
// A track that is absent or not an array is empty, but one malformed key throws, and clip() then
// rejects the whole clip.
std::vector<AnimationClip::Key> readTrack(const nlohmann::ordered_json& j, bool scalar) {
    std::vector<AnimationClip::Key> keys;
    if (!j.is_array()) return keys;
    for (const auto& k : j) {
        if (!k.is_array() || k.size() < (scalar ? 2u : 3u) || !k[0].is_number() ||
            !k[1].is_number() || (!scalar && !k[2].is_number()))
            throw std::runtime_error("a key must be [time, value" +
                                     std::string(scalar ? "" : ", value") + "]");
        AnimationClip::Key key;
        key.time = k[0].get<float>();
        key.value = {k[1].get<float>(), scalar ? 0.0f : k[2].get<float>()};
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

AnimationClipRef Resources::clip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    AnimationClipRef result;
    auto file = find(path, {".json", ""});
    std::optional<std::string> text = file ? content_->read(*file) : std::nullopt;
    if (!text) {
        log::warning("missing animation clip '" + std::string(path) + "'");
    } else {
        try {
            auto j = nlohmann::ordered_json::parse(*text);
            auto c = std::make_shared<AnimationClip>();
            c->path = std::string(path);
            c->duration = j.value("duration", 0.0f);
            c->loop = j.value("loop", false);
            c->alpha = readTrack(j.value("alpha", nlohmann::ordered_json()), true);
            c->scale = readTrack(j.value("scale", nlohmann::ordered_json()), false);
            c->position = readTrack(j.value("position", nlohmann::ordered_json()), false);
            c->next = j.value("next", std::string());
            // Assigned last: parse(), value() on a wrong type and readTrack() all throw, so a
            // half-read clip is never handed out.
            result = c;
        } catch (const std::exception& e) {
            log::error("bad animation clip " + content_->describe(*file) + ": " + e.what());
        }
    }
    clips_.emplace(std::string(path), result);
    return result;
}

std::shared_ptr<const SceneFile> Resources::templateFile(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    std::shared_ptr<const SceneFile> result;
    auto file = find(path, {".json"});
    if (parser_ == nullptr) {
        log::error("template '" + std::string(path) + "': no scene parser");
    } else if (auto text = file ? content_->read(*file) : std::nullopt) {
        std::string error;
        result = parser_(*this, *text, std::string(path), true, &error);
        if (!result) log::error(error);
    } else {
        log::error("missing template '" + std::string(path) + "'");
    }
    // A failure is kept too, including the one for having no parser, so the parser has to be set
    // before the first request for a template; after that only clear() makes it try again.
    templates_.emplace(std::string(path), result);
    return result;
}

}  // namespace ts

namespace ts {

namespace {

// `shownOnly`: leaves out what is under an object that starts hidden.
void collectSprites(const nlohmann::ordered_json& node, std::vector<std::string>& out,
                    bool shownOnly = false) {
    // Visits every nested value whatever its key, since pictures may be named at any depth.
    // Repeats are left in for eachOnce() to remove.
    if (node.is_array()) {
        for (const auto& element : node) collectSprites(element, out, shownOnly);
        return;
    }
    if (!node.is_object()) return;
    // Only an explicit false hides an object and all below it; one without "active" counts as
    // shown.
    if (shownOnly)
        if (auto active = node.find("active"); active != node.end() && *active == false) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == "sprite" && it.value().is_string())
            out.push_back(it.value().get<std::string>());
        else
            collectSprites(it.value(), out, shownOnly);
    }
}

void collectLabels(const nlohmann::ordered_json& node, std::vector<Resources::LabelShown>& out) {
    if (node.is_array()) {
        for (const auto& element : node) collectLabels(element, out);
        return;
    }
    if (!node.is_object()) return;
    if (auto active = node.find("active"); active != node.end() && *active == false) return;
    if (auto type = node.find("type"); type != node.end() && *type == "Label") {
        Resources::LabelShown label;
        auto text = node.find("text"), term = node.find("term"), size = node.find("size"),
             bold = node.find("bold");
        if (text != node.end() && text->is_string()) label.text = text->get<std::string>();
        if (term != node.end() && term->is_string()) label.term = term->get<std::string>();
        if (size != node.end() && size->is_number()) label.size = size->get<float>();
        if (bold != node.end() && bold->is_boolean()) label.bold = bold->get<bool>();
        // A label with neither text nor term, or without a size above zero, has nothing to draw.
        // Equality covers all four fields, so the same text at sizes 20 and 30 gives two entries.
        if ((!label.text.empty() || !label.term.empty()) && label.size > 0.0f &&
            std::find(out.begin(), out.end(), label) == out.end())
            out.push_back(std::move(label));
        // What is nested inside a label is not searched.
        return;
    }
    for (auto it = node.begin(); it != node.end(); ++it) collectLabels(it.value(), out);
}

std::vector<std::string> eachOnce(std::vector<std::string> paths) {
    // std::unique drops only equal neighbours, hence the sort: b, a, b becomes a, b, b and then a,
    // b. The order of the document is lost.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

}  // namespace

void Resources::prefetchSceneArt(std::string_view scenePath, bool ahead) {
    std::string error;
    std::shared_ptr<const SceneFile> file = sceneFile(scenePath, &error);
    if (file != nullptr) prefetchArtOf(*file, ahead);  // else the scene's own load reports it
}

void Resources::prefetchTemplateArt(std::string_view templatePath, bool ahead) {
    if (std::shared_ptr<const SceneFile> file = templateFile(templatePath))
        prefetchArtOf(*file, ahead);
}

void Resources::prefetchArtOf(const SceneFile& file, bool ahead) {
    std::vector<std::string> paths;
    // Hidden objects are included here, so a panel's pictures are already decoded when it opens.
    collectSprites(file.doc, paths);
    // sprite() puts the picture in the cache, which keeps it alive after this loop; null ones are
    // skipped.
    for (const std::string& path : eachOnce(std::move(paths)))
        if (Sprite picture = sprite(path)) picture->prefetch(ahead);
}

std::vector<Sprite> Resources::sceneArtShownFirst(std::string_view scenePath) {
    std::vector<Sprite> art;
    std::shared_ptr<const SceneFile> file = sceneFile(scenePath, nullptr);
    if (file == nullptr) return art;
    std::vector<std::string> paths;
    collectSprites(file->doc, paths, true);
    // The handles returned keep these pictures from releaseUnusedSprites() for as long as the
    // caller holds them.
    for (const std::string& path : eachOnce(std::move(paths)))
        if (Sprite picture = sprite(path)) art.push_back(std::move(picture));
    return art;
}

std::vector<Resources::LabelShown> Resources::sceneLabelsShownFirst(std::string_view scenePath) {
    std::vector<LabelShown> labels;
    if (std::shared_ptr<const SceneFile> file = sceneFile(scenePath, nullptr))
        collectLabels(file->doc, labels);
    return labels;
}

std::shared_ptr<const SceneFile> Resources::sceneFile(std::string_view path, std::string* error) {
    if (auto it = scenes_.find(path); it != scenes_.end()) return it->second;
    // The path is used exactly as given, without find() and its folders and extensions, so it has
    // to be checked here.
    if (!isSafePath(path)) {
        if (error) *error = std::string(path) + ": unsafe scene path";
        return nullptr;
    }
    if (parser_ == nullptr) {
        if (error) *error = std::string(path) + ": no scene parser";
        return nullptr;
    }
    auto text = content_->read(path);
    if (!text) {
        if (error) *error = std::string(path) + ": cannot read " + content_->describe(path);
        return nullptr;
    }
    auto file = parser_(*this, *text, std::string(path), false, error);
    // Only a success is kept: a scene that failed is read and parsed again at the next call, and
    // its error is reported afresh.
    if (file != nullptr) scenes_.emplace(std::string(path), file);
    return file;
}

}  // namespace ts
