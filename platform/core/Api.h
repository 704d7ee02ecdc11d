// The engine as game code sees it: short static entry points to the running engine's clock,
// store, scenes, input, resources, device and log, in the spirit of the game's own names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Controller.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/Physics2D.h"

namespace ts {

namespace Time {
// Like every function here, throws std::logic_error when no engine is running.
inline double time() {
    return Engine::current().time();
}
inline float deltaTime() {
    return Engine::current().deltaTime();
}
}  // namespace Time

namespace Prefs {
inline int32_t getInt(std::string_view key) {
    return Engine::current().store().getInt(key);
}
inline void setInt(std::string_view key, int32_t v) {
    Engine::current().store().setInt(key, v);
}
inline bool hasKey(std::string_view key) {
    return Engine::current().store().hasKey(key);
}
inline void deleteAll() {
    Engine::current().store().deleteAll();
}
}  // namespace Prefs

namespace Scenes {
// Only records the request: the change happens early in the next step(), so the caller's scene is
// still there on return.
inline void load(int index) {
    Engine::current().loadScene(index);
}
// Does nothing while the current index is negative, as it is for a scene loaded by file path.
inline void reload() {
    Engine::current().reloadScene();
}
inline int currentIndex() {
    return Engine::current().sceneIndex();
}
inline const std::string& currentName() {
    return Engine::current().sceneName();
}
inline void quit() {
    Engine::current().quit();
}
}  // namespace Scenes

// Null when the template cannot be had or builds nothing; otherwise load() has already run on the
// active controllers of the result.
inline Object* instantiate(std::string_view templatePath, Object* parent = nullptr) {
    return Engine::current().instantiate(templatePath, parent);
}
// The delay is in game seconds; without one the object is dead at once, though its memory stays
// until later.
inline void destroy(Object& o, double delay = 0.0) {
    Engine::current().destroy(o, delay);
}
// Acts on the whole tree that o belongs to, not on o alone.
inline void keepAcrossScenes(Object& o) {
    Engine::current().keepAcrossScenes(o);
}
inline Object& createObject(std::string name) {
    return Engine::current().createObject(std::move(name));
}
inline Input& input() {
    return Engine::current().input();
}
inline Camera& mainCamera() {
    return Engine::current().camera();
}
inline DeviceServices& device() {
    return Engine::current().device();
}
inline Localization& localization() {
    return Engine::current().localization();
}
inline Resources& resources() {
    return Engine::current().resources();
}
inline Random& random() {
    return Engine::current().random();
}
// Null when nothing is selected or the selected object has been destroyed.
inline Object* currentSelectedObject() {
    return Engine::current().currentSelected();
}

}  // namespace ts
