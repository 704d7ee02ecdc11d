// A simple burst of particles in world space: each flies out at a random speed and angle,
// falls under gravity, and fades over its lifetime.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/resources/Sprite.h"

namespace ts {

class ParticleEmitter : public Component {
  public:
    static constexpr const char* kTypeName = "ParticleEmitter";
    static constexpr ComponentKind kKind = ComponentKind::ParticleEmitter;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    struct Particle {
        Vec2 position;  // world units
        Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
        Color color;
    };

    int count = 30;
    float lifetime = 1.0f;
    float speedMin = 1.0f;  // world units per second
    float speedMax = 3.0f;
    float angle = 90.0f;  // degrees, direction of the burst (90 is up)
    float spread = 360.0f;
    float gravity = 0.0f;  // world units per second squared, downwards
    float size = 0.15f;    // world units
    bool fade = true;
    std::vector<Color> colors{Color{}};
    Sprite sprite;

    void advance(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    bool burstDone() const { return emitted_; }

  private:
    void burst();
    float random01();

    std::vector<Particle> particles_;
    bool emitted_ = false;
    uint64_t rng_ = 0;
};

}  // namespace ts
