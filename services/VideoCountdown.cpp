/*
 * Asks LocalAds for the remaining wait on each frame and swaps the label between a countdown and
 * the term saved in load().
 */
#include "services/VideoCountdown.h"

#include "platform/scene/Label.h"
#include "services/LocalAds.h"
#include "state/WallClock.h"

void VideoCountdown::describe(ts::Describe<VideoCountdown>&) {}

void VideoCountdown::load() {
    if (auto* label = object().get<ts::Label>()) term_ = label->term;
}

void VideoCountdown::frame() {
    auto* label = object().get<ts::Label>();
    if (label == nullptr) return;
    const int64_t wait = LocalAds::secondsUntilVideo();
    if (wait > 0) {
        counting_ = true;
        // With the term empty, translation has nothing to put over the countdown.
        label->term.clear();
        label->text = WallClock::countdown(wait);
    } else if (counting_) {
        // Runs once when the wait ends; afterwards the label is left alone.
        counting_ = false;
        label->term = term_;
        label->termRevision = 0;  // translated again in this frame's effects step
    }
}
