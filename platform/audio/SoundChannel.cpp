#include "platform/audio/SoundChannel.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace ts {

SoundChannel::~SoundChannel() {
    if (voice_ != 0 && Engine::hasCurrent()) Engine::current().audio().closeVoice(voice_);
}

int SoundChannel::voice() {
    if (voice_ == 0) voice_ = object().engine().audio().openVoice();
    return voice_;
}

void SoundChannel::play() {
    ++playCount_;
    if (clip == nullptr) {
        lastPlayed_.clear();
        return;
    }
    lastPlayed_ = clip->path;
    object().engine().audio().play(voice(), *clip, loop, volume_);
}

void SoundChannel::stop() {
    if (voice_ != 0) object().engine().audio().stop(voice_);
}

void SoundChannel::setVolume(float v) {
    volume_ = v;
    if (voice_ != 0) object().engine().audio().setVolume(voice_, v);
}

bool SoundChannel::isPlaying() const {
    return voice_ != 0 && object().engine().audio().isPlaying(voice_);
}

}  // namespace ts
