// A short animation read from a clip file: key frames for colour alpha, scale and a position
// offset, played once or looping, optionally followed by another clip.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace ts {

struct AnimationClip {
    struct Key {
        float time = 0.0f;
        Vec2 value{};  // alpha uses x only
    };
    std::string path;
    float duration = 0.0f;
    bool loop = false;
    std::vector<Key> alpha;
    std::vector<Key> scale;
    std::vector<Key> position;  // offset from where the object stood when the clip started
    std::string next;           // clip path played when this one ends (not looping)

    // Interpolated value of a track at time t (clamped); nullopt for an empty track.
    static std::optional<Vec2> sample(const std::vector<Key>& track, float t);
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace ts
