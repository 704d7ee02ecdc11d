/*
 * Forwards free functions to the running engine, which is looked up anew on every call, so nothing
 * is cached here and an engine must exist before any of them is used. Store, input, content and
 * the other services are reached through the engine's Services; scenes and objects go to the
 * engine itself.
 */
#include "platform/engine/Api.h"

#include "platform/engine/Engine.h"

namespace ts {

namespace Time {
// Moves only when the engine steps, by that step's non-negative delta, so code running within one
// frame reads the same time.
double time() {
    return Engine::current().time();
}
float deltaTime() {
    return Engine::current().deltaTime();
}
// Goes through World because the engine's override is private. The request is cleared as the next
// step begins, so a poller has to ask again in each frame.
void requestFrame() {
    World::current().requestFrame();
}
// The earliest request wins: asking for 5.0 and then 3.0 leaves 3.0. It too is cleared when the
// next step begins.
void wakeAt(double gameTime) {
    World::current().wakeAt(gameTime);
}
}  // namespace Time

namespace Prefs {
int32_t getInt(std::string_view key) {
    return Engine::current().services().store().getInt(key);
}
void setInt(std::string_view key, int32_t v) {
    Engine::current().services().store().setInt(key, v);
}
void setDefault(std::string_view key, int32_t v) {
    Engine::current().services().store().setDefault(key, v);
}
bool hasKey(std::string_view key) {
    return Engine::current().services().store().hasKey(key);
}
void deleteAll() {
    Engine::current().services().store().deleteAll();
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
    return Engine::current().scene().index;
}
// Refers to the engine's own string; copy it to compare names across a scene load.
const std::string& currentName() {
    return Engine::current().scene().name;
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
    return Engine::current().services().input();
}
Camera& mainCamera() {
    return Engine::current().services().camera();
}
DeviceServices& device() {
    return Engine::current().services().device();
}
Localization& localization() {
    return Engine::current().services().localization();
}
Resources& resources() {
    return Engine::current().services().resources();
}
Random& random() {
    return Engine::current().services().random();
}
void uploadWhenDecoded(const Sprite& picture, float drawnScale) {
    Engine::current().services().uploadWhenDecoded(picture, drawnScale);
}
void prepareText(std::string_view text, float fontSize, bool bold) {
    if (Renderer* renderer = Engine::current().services().renderer())
        renderer->prepareText(text, fontSize, bold);
}
Object* currentSelectedObject() {
    return Engine::current().ui().currentSelected(Engine::current());
}

}  // namespace ts
