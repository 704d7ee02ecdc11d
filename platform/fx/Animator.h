// Plays animation clips on its object when a named trigger fires. Firing applies the clip's
// first key at once, so a marker reads as visible in the frame its trigger fired.
#pragma once

#include <map>
#include <string>

#include "platform/base/AnimationClip.h"
#include "platform/core/Component.h"

namespace ts {

class Animator : public Component {
  public:
    static constexpr const char* kTypeName = "Animator";
    static constexpr ComponentKind kKind = ComponentKind::Animator;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    std::map<std::string, AnimationClipRef, std::less<>> triggers;

    void setTrigger(std::string_view trigger);
    // Advances the playing clip by dt seconds (the engine calls it once a frame).
    void advance(float dt);
    bool isPlaying() const { return clip_ != nullptr; }
    const std::string& lastTrigger() const { return lastTrigger_; }
    int triggerCount(std::string_view trigger) const;

  private:
    void play(AnimationClipRef clip);
    void apply();

    AnimationClipRef clip_;
    float time_ = 0.0f;
    Vec3 basePosition_{};
    std::string lastTrigger_;
    std::map<std::string, int, std::less<>> fired_;
};

}  // namespace ts
