// Base of everything attached to a scene object: images, labels, colliders, controllers...
#pragma once

#include <string_view>

namespace ts {

class Object;

class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    virtual std::string_view typeName() const = 0;

    bool enabled = true;

  private:
    friend class Object;
    Object* object_ = nullptr;
};

}  // namespace ts
