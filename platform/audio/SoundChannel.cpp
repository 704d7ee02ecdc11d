/*
 * Plays a channel's clip through one voice of the world's audio backend. The voice is opened by
 * the first play that has a clip and closed on destruction; before that, a volume is only stored
 * and stopping does nothing.
 */
#include "platform/audio/SoundChannel.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/SpriteData.h"

namespace ts {

SoundChannel::~SoundChannel() {
    if (voice_ != 0 && World::hasCurrent()) World::current().audio().closeVoice(voice_);
}

int SoundChannel::voice() {
    if (voice_ == 0) voice_ = object().world().audio().openVoice();
    return voice_;
}

void SoundChannel::play() {
    ++playCount_;
    // A play without a clip still counts, but leaves the voice alone, so a sound already running
    // goes on.
    if (clip == nullptr) {
        lastPlayed_.clear();
        return;
    }
    lastPlayed_ = clip->path;
    object().world().audio().play(voice(), *clip, loop, volume_);
}

void SoundChannel::stop() {
    if (voice_ != 0) object().world().audio().stop(voice_);
}

void SoundChannel::setVolume(float v) {
    volume_ = v;
    if (voice_ != 0) object().world().audio().setVolume(voice_, v);
}

bool SoundChannel::isPlaying() const {
    return voice_ != 0 && object().world().audio().isPlaying(voice_);
}

}  // namespace ts
