// What a controller field needs while a scene or template is being built: object paths
// resolved within the file being loaded, and sprites and clips resolved through the resources.
#pragma once

#include <string_view>

#include "platform/resources/Sprite.h"

namespace ts {

class Object;

class BindContext {
  public:
    virtual ~BindContext() = default;
    // Null when the path names no object of the file being built.
    virtual Object* resolveObject(std::string_view path) = 0;
    virtual Sprite sprite(std::string_view path) = 0;
    virtual AudioClip clip(std::string_view path) = 0;
};

}  // namespace ts
