/*
 * Emits a single burst on the first advance() and from then on moves the particles until each
 * reaches the end of its life. Positions start at the object's world position and do not follow it
 * afterwards.
 */
#include "platform/fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Object.h"

namespace ts {

float ParticleEmitter::random01() {
    // splitmix64: deterministic per emitter, no shared state between effects.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEmitter::burst() {
    emitted_ = true;
    // Seeded from the handle alone, so the same index and generation repeat the same random
    // sequence.
    rng_ = object().handle().index * 2654435761ull + object().handle().generation;
    Vec2 origin = object().worldPosition().xy();
    particles_.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // The spread is centred on the angle: 90 with a spread of 60 gives 60 to 120 degrees.
        float deg = angle + (random01() - 0.5f) * spread;
        float rad = deg * std::numbers::pi_v<float> / 180.0f;
        float speed = speedMin + (speedMax - speedMin) * random01();
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(rad) * speed, std::sin(rad) * speed};
        // Lives range from 70% to 100% of lifetime, so the burst does not vanish all at once.
        p.life = lifetime * (0.7f + 0.3f * random01());
        p.color = colors.empty() ? Color{} : colors[static_cast<size_t>(i) % colors.size()];
        particles_.push_back(p);
    }
}

void ParticleEmitter::advance(float dt) {
    if (!emitted_) burst();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace ts
