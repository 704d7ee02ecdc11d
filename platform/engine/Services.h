// What the engine hands out: the services the app fills in (the renderer, the mixer, the device,
// HTTP on a phone) and those the engine opens itself (the store, the content, the languages,
// input, the camera, random numbers), with the configuration they were opened with. The engine
// owns them; game code reaches them through Api.h.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/base/Camera.h"
#include "platform/base/Random.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/l10n/Localization.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/store/Store.h"

namespace ts {

struct EngineConfig {
    std::filesystem::path contentRoot;
    std::filesystem::path dataDir;    // empty: an in-memory store
    std::vector<std::string> scenes;  // scene files by index, paths below the content root
    // Only files the content's manifest lists exist (a phone's packaged assets); otherwise a
    // file the manifest does not know is still looked for (a user's own levels).
    bool listedContentOnly = false;
    // The scene a failed scene load falls back to (the home screen); -1: none. A failure of
    // that scene, or of the first scene of a run, leaves nothing to go on with: fatalError().
    int homeScene = -1;
};

class Services {
  public:
    // Opens the store, the content (unless `opened` already has config.contentRoot as its root)
    // and the language table; HTTP is curl's, audio silent and the device a plain one until the
    // app sets its own.
    Services(EngineConfig config, Resources opened);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Store& store() { return *store_; }
    Resources& resources() { return resources_; }
    Localization& localization() { return localization_; }
    HttpClient& http() { return *http_; }
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    AudioBackend& audio() { return *audio_; }
    DeviceServices& device() { return *device_; }
    Random& random() { return random_; }
    Renderer* renderer() const { return renderer_; }
    const EngineConfig& config() const { return config_; }

    void setAudio(std::unique_ptr<AudioBackend> audio);
    void setDevice(std::unique_ptr<DeviceServices> device);
    // The platform's HTTP client (the Java one on Android) in place of the curl one; call it
    // before any request is made.
    void setHttp(std::unique_ptr<HttpClient> http);
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    // The renderer gets this picture's texture made once its background decode is done, one
    // picture a frame, before anything draws it (Renderer::upload; `drawnScale`: how large it
    // will first be drawn against its own size). Forgotten if the picture goes first.
    void uploadWhenDecoded(const Sprite& picture, float drawnScale = 1.0f);
    // Hands the renderer the first waiting picture whose decode is done, or once none waits,
    // a share of what it makes ahead for them (Renderer::readyAhead); nothing while a scene
    // load is pending (the engine calls it once a frame, after drawing).
    void uploadOneDecoded(bool sceneLoadPending);
    // Something that needs the next frame: a picture waiting for its upload, a transfer in
    // flight, a finger or key held, input events not yet handled.
    bool needsNextFrame() const;

  private:
    EngineConfig config_;
    std::unique_ptr<Store> store_;
    Resources resources_;
    Localization localization_;
    std::unique_ptr<HttpClient> http_;
    Input input_;
    Camera camera_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<DeviceServices> device_;
    Random random_;
    Renderer* renderer_ = nullptr;
    struct Upload {
        std::weak_ptr<const SpriteData> picture;
        float drawnScale;
    };
    std::vector<Upload> uploads_;
    bool readying_ = false;  // the renderer has more to make ahead (Renderer::readyAhead)
};

}  // namespace ts
