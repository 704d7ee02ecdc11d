// Base of everything attached to a scene object: images, labels, colliders, controllers...
#pragma once

#include <string_view>

namespace ts {

class Object;

// Lets the engine's per-frame walks tell component types apart without dynamic_cast.
enum class ComponentKind : unsigned char {
    Other,
    Controller,
    Image,
    Label,
    Button,
    BoxCollider2D,
    CircleCollider2D,
    Animator,
    ParticleEmitter,
    SoundChannel,
    GridLayout,
    ScrollView,
    LayoutRules,
};

class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    virtual std::string_view typeName() const = 0;
    virtual ComponentKind kind() const { return ComponentKind::Other; }

    bool enabled = true;

  private:
    friend class Object;
    Object* object_ = nullptr;
};

}  // namespace ts
