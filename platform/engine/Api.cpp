#include "platform/engine/Api.h"

#include "platform/engine/Engine.h"

namespace ts {

namespace Time {
double time() {
    return Engine::current().time();
}
float deltaTime() {
    return Engine::current().deltaTime();
}
void requestFrame() {
    Engine::current().requestFrame();
}
void wakeAt(double gameTime) {
    Engine::current().wakeAt(gameTime);
}
}  // namespace Time

namespace Prefs {
int32_t getInt(std::string_view key) {
    return Engine::current().store().getInt(key);
}
void setInt(std::string_view key, int32_t v) {
    Engine::current().store().setInt(key, v);
}
void setDefault(std::string_view key, int32_t v) {
    Engine::current().store().setDefault(key, v);
}
bool hasKey(std::string_view key) {
    return Engine::current().store().hasKey(key);
}
void deleteAll() {
    Engine::current().store().deleteAll();
}
}  // namespace Prefs

namespace Scenes {
void load(int index) {
    Engine::current().loadScene(index);
}
void reload() {
    Engine::current().reloadScene();
}
int currentIndex() {
    return Engine::current().sceneIndex();
}
const std::string& currentName() {
    return Engine::current().sceneName();
}
void quit() {
    Engine::current().quit();
}
}  // namespace Scenes

Object* instantiate(std::string_view templatePath, Object* parent) {
    return Engine::current().instantiate(templatePath, parent);
}
void destroy(Object& o, double delay) {
    Engine::current().destroy(o, delay);
}
void keepAcrossScenes(Object& o) {
    Engine::current().keepAcrossScenes(o);
}
Object& createObject(std::string name) {
    return Engine::current().createObject(std::move(name));
}
Input& input() {
    return Engine::current().input();
}
Camera& mainCamera() {
    return Engine::current().camera();
}
DeviceServices& device() {
    return Engine::current().device();
}
Localization& localization() {
    return Engine::current().localization();
}
Resources& resources() {
    return Engine::current().resources();
}
Random& random() {
    return Engine::current().random();
}
void uploadWhenDecoded(const Sprite& picture) {
    Engine::current().uploadWhenDecoded(picture);
}
Object* currentSelectedObject() {
    return Engine::current().currentSelected();
}

}  // namespace ts
