/*
 * Samples keyframe tracks and writes the values to the owning object: alpha on its image and
 * label, local scale, local position. A trigger finds its clip and hands it to play(), which
 * applies time zero at once; advance() then moves the clock and loops, ends or chains the clip.
 * Position keys are offsets from basePosition_, so the object must be back at its base before
 * play() captures a new one.
 */
#include "platform/fx/Animator.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"

namespace ts {

// Interpolates linearly between the keys around t and holds the end values outside them; keys must
// be in ascending time. Keys at 1 s and 3 s sampled at 1.5 s give k = 0.25. An empty track gives
// nullopt, and apply() then leaves that property alone.
std::optional<Vec2> AnimationClip::sample(const std::vector<Key>& track, float t) {
    if (track.empty()) return std::nullopt;
    if (t <= track.front().time) return track.front().value;
    for (size_t i = 1; i < track.size(); ++i) {
        const Key& a = track[i - 1];
        const Key& b = track[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            float k = span > 0.0f ? (t - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * k;
        }
    }
    return track.back().value;
}

void Animator::setTrigger(std::string_view trigger) {
    lastTrigger_ = std::string(trigger);
    // Counted before the lookup, so triggers without a clip count too.
    fired_[lastTrigger_]++;
    auto it = triggers.find(trigger);
    if (it == triggers.end() || it->second == nullptr) {
        log::warning("Animator on '" + object().path() + "' has no clip for trigger '" +
                     lastTrigger_ + "'");
        return;
    }
    play(it->second);
}

int Animator::triggerCount(std::string_view trigger) const {
    auto it = fired_.find(trigger);
    return it == fired_.end() ? 0 : it->second;
}

void Animator::play(AnimationClipRef clip) {
    if (clip_ != nullptr && !clip_->position.empty())
        object().localPosition = basePosition_;  // a clip cut short leaves no offset behind
    clip_ = std::move(clip);
    time_ = 0.0f;
    basePosition_ = object().localPosition;
    apply();
}

void Animator::advance(float dt) {
    if (clip_ == nullptr) return;
    time_ += dt;
    if (time_ < clip_->duration) {
        apply();
        return;
    }
    if (clip_->loop && clip_->duration > 0.0f) {
        // Keeps the overshoot: 1.3 s into a 1 s loop carries on at 0.3 s.
        time_ = std::fmod(time_, clip_->duration);
        apply();
        return;
    }
    time_ = clip_->duration;
    apply();
    if (!clip_->position.empty()) object().localPosition = basePosition_;
    AnimationClipRef next;
    // The name is read while clip_ is still set; clearing it first would lose the chain.
    if (!clip_->next.empty()) next = object().world().resources().clip(clip_->next);
    clip_ = nullptr;
    if (next != nullptr) play(next);
}

void Animator::apply() {
    Object& o = object();
    if (auto a = AnimationClip::sample(clip_->alpha, time_)) {
        if (auto* img = o.get<Image>()) img->color.a = a->x;
        if (auto* lbl = o.get<Label>()) lbl->color.a = a->x;
    }
    if (auto s = AnimationClip::sample(clip_->scale, time_)) {
        o.localScale.x = s->x;
        o.localScale.y = s->y;
    }
    if (auto p = AnimationClip::sample(clip_->position, time_)) {
        o.localPosition = basePosition_ + Vec3{p->x, p->y, 0.0f};
    }
}

}  // namespace ts
