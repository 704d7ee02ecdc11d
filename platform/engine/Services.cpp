#include "platform/engine/Services.h"

#include <algorithm>

#include "platform/loader/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/resources/SpriteData.h"

namespace ts {

Services::Services(EngineConfig config, Resources opened)
    : config_(std::move(config)), resources_(std::move(opened)) {
    if (!resources_.hasSceneParser()) resources_.setSceneParser(&SceneLoader::parse);
    if (resources_.contentRoot() != config_.contentRoot)
        resources_.setContentRoot(config_.contentRoot, config_.listedContentOnly);
    if (config_.dataDir.empty())
        store_ = Store::openInMemory();
    else
        store_ = std::make_unique<Store>(config_.dataDir);
    if (auto table = resources_.find("localization", {".json"})) {
        if (auto text = resources_.content().read(*table))
            localization_.loadText(*text);
        else
            log::error("Localization: cannot read " + resources_.content().describe(*table));
    }
    http_ = std::make_unique<HttpClient>();
    audio_ = std::make_unique<SilentAudio>();
    device_ = std::make_unique<DeviceServices>();
}

void Services::setAudio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
}

void Services::setDevice(std::unique_ptr<DeviceServices> device) {
    device_ = std::move(device);
}

void Services::setHttp(std::unique_ptr<HttpClient> http) {
    http_ = std::move(http);
}

void Services::uploadWhenDecoded(const Sprite& picture, float drawnScale) {
    if (picture != nullptr && renderer_ != nullptr) uploads_.push_back({picture, drawnScale});
}

void Services::uploadOneDecoded(bool sceneLoadPending) {
    // A picture drawn before its turn came has its texture, and one that cannot be decoded
    // never will: neither waits, nor keeps the loop awake.
    std::erase_if(uploads_, [](const Upload& u) {
        auto picture = u.picture.lock();
        return picture == nullptr || (!picture->isDecoded() && !picture->mayDecode());
    });
    if (renderer_ == nullptr || sceneLoadPending) return;
    auto ready = std::find_if(uploads_.begin(), uploads_.end(),
                              [](const Upload& u) { return u.picture.lock()->isDecoded(); });
    if (ready == uploads_.end()) {
        // What the renderer makes ahead for them comes once they are all in: their pixels are
        // let go by then.
        if (uploads_.empty() && readying_) readying_ = renderer_->readyAhead();
        return;
    }
    // A big picture takes a few frames; it keeps its place until its texture is whole.
    Sprite picture = ready->picture.lock();
    if (renderer_->upload(*picture, ready->drawnScale)) uploads_.erase(ready);
    readying_ = true;
}

bool Services::needsNextFrame() const {
    return !uploads_.empty() || readying_ || http_->activeCount() > 0 || input_.touchCount() > 0 ||
           input_.pointerHeld() || input_.anyKeyHeld() || input_.eventsWaiting();
}

}  // namespace ts
