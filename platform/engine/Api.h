// The engine as game code sees it: short static entry points to the running engine's clock,
// store, scenes, input, resources, device and log, in the spirit of the game's own names.
// Defined out of line, so that a controller's header does not pull in the whole engine (its
// store, network, scene tables and JSON, nor the input, camera, device, random numbers, content
// or languages: a source that uses what one of these functions returns includes its header).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Controller.h"
#include "platform/resources/Sprite.h"

namespace ts {

class Camera;
class DeviceServices;
class Input;
class Localization;
class Random;
class Resources;

namespace Time {
double time();
float deltaTime();
// A still screen is slept through; game code that polls in its frame step asks for the next
// frame (in every frame it needs one), or for a frame at a game time (a time-out it watches).
void requestFrame();
void wakeAt(double gameTime);
}  // namespace Time

namespace Prefs {
int32_t getInt(std::string_view key);
void setInt(std::string_view key, int32_t v);
void setDefault(std::string_view key, int32_t v);  // a fresh install's value of an absent key
bool hasKey(std::string_view key);
void deleteAll();
}  // namespace Prefs

namespace Scenes {
void load(int index);
void reload();
int currentIndex();
const std::string& currentName();
void quit();
}  // namespace Scenes

Object* instantiate(std::string_view templatePath, Object* parent = nullptr);
void destroy(Object& o, double delay = 0.0);
void keepAcrossScenes(Object& o);
Object& createObject(std::string name);
Input& input();
Camera& mainCamera();
DeviceServices& device();
Localization& localization();
Resources& resources();
// See Services::uploadWhenDecoded.
void uploadWhenDecoded(const Sprite& picture, float drawnScale = 1.0f);
// See Renderer::prepareText (nothing without a renderer).
void prepareText(std::string_view text, float fontSize, bool bold);
Random& random();
Object* currentSelectedObject();

}  // namespace ts
