/*
 * Stands in for an audio backend while the real one opens on another thread. The opener's result
 * travels through a promise and a future, which poll() checks without blocking. Calls poll first,
 * then go to the opened backend or, before it exists, leave their state in the voice table, which
 * adopt() replays once.
 */
#include "platform/sdl/DeferredAudio.h"

#include <exception>

#include "platform/log/Log.h"

namespace ts {

// The future is taken and the members are built before the thread starts, since the thread uses
// open_ and opened_ through this pointer.
DeferredAudio::DeferredAudio(Opener open, std::function<Clock::time_point()> now)
    : open_(std::move(open)), opening_(opened_.get_future()), now_(std::move(now)) {
    thread_ = SDL_CreateThread(&DeferredAudio::openOnThread, "audio-open", this);
    if (thread_ == nullptr) openOnThread(this);  // no threads: open here and now
}

DeferredAudio::~DeferredAudio() {
    // The opening thread may still be in the driver: it finishes before anything goes.
    if (thread_ != nullptr) SDL_WaitThread(thread_, nullptr);
}

// An exception is stored in the promise, because one leaving a thread function would end the
// program; poll() meets it again at get().
int DeferredAudio::openOnThread(void* self) {
    auto* me = static_cast<DeferredAudio*>(self);
    try {
        me->opened_.set_value(me->open_());
    } catch (...) {
        me->opened_.set_exception(std::current_exception());
    }
    return 0;
}

void DeferredAudio::wait() {
    if (opening_.valid()) opening_.wait();
    poll();
}

bool DeferredAudio::poll() {
    if (inner_ != nullptr) return true;
    if (!opening_.valid() ||
        opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    std::unique_ptr<AudioBackend> opened;
    try {
        opened = opening_.get();
    } catch (const std::exception& e) {
        log::warning(std::string("audio: the sound device failed to open (") + e.what() +
                     "); the game runs silent");
    }
    // A null result and a caught failure both end in the silent backend, so inner_ is set and
    // later polls return at once.
    if (opened == nullptr) opened = std::make_unique<SilentAudio>();
    adopt(std::move(opened));
    return true;
}

void DeferredAudio::adopt(std::unique_ptr<AudioBackend> backend) {
    inner_ = std::move(backend);
    if (paused_) inner_->setPaused(*paused_);
    auto now = now_();
    // Closed slots are skipped but keep their place, so the ids already handed out still match.
    for (Voice& v : voices_) {
        if (!v.open) continue;
        v.inner = inner_->openVoice();
        if (v.volume) inner_->setVolume(v.inner, *v.volume);
        // A loop is replayed however old it is; a one-shot asked for 700 ms ago still plays, one
        // from 800 ms ago is dropped.
        if (v.waiting && (v.waiting->loop || now - v.waiting->asked < kStaleAfter))
            inner_->play(v.inner, v.waiting->clip, v.waiting->loop, v.waiting->volume);
        v.waiting.reset();
    }
}

// Ids start at 1, so id 1 is voices_[0]; zero, out-of-range and closed ids give null, which
// callers treat as nothing to do.
DeferredAudio::Voice* DeferredAudio::voice(int id) {
    if (id < 1 || static_cast<size_t>(id) > voices_.size()) return nullptr;
    Voice& v = voices_[static_cast<size_t>(id - 1)];
    return v.open ? &v : nullptr;
}

const DeferredAudio::Voice* DeferredAudio::voice(int id) const {
    return const_cast<DeferredAudio*>(this)->voice(id);
}

int DeferredAudio::openVoice() {
    poll();
    Voice v;
    v.open = true;
    if (inner_ != nullptr) v.inner = inner_->openVoice();
    voices_.push_back(std::move(v));
    return static_cast<int>(voices_.size());
}

void DeferredAudio::closeVoice(int id) {
    poll();
    Voice* v = voice(id);
    if (v == nullptr) return;
    if (inner_ != nullptr) inner_->closeVoice(v->inner);
    *v = Voice{};
}

void DeferredAudio::play(int id, const AudioClipData& clip, bool loop, float volume) {
    poll();
    Voice* v = voice(id);
    if (v == nullptr) return;
    if (inner_ != nullptr)
        inner_->play(v->inner, clip, loop, volume);
    else
        v->waiting = Waiting{clip, loop, volume, now_()};
}

void DeferredAudio::stop(int id) {
    poll();
    Voice* v = voice(id);
    if (v == nullptr) return;
    if (inner_ != nullptr)
        inner_->stop(v->inner);
    else
        v->waiting.reset();
}

void DeferredAudio::setVolume(int id, float volume) {
    poll();
    Voice* v = voice(id);
    if (v == nullptr) return;
    if (inner_ != nullptr) {
        inner_->setVolume(v->inner, volume);
        return;
    }
    v->volume = volume;
    // The waiting sound carries its own volume, which adopt() passes to play() after setVolume(),
    // so it must change too.
    if (v->waiting) v->waiting->volume = volume;
}

bool DeferredAudio::isPlaying(int id) const {
    const_cast<DeferredAudio*>(this)->poll();
    const Voice* v = voice(id);
    if (v == nullptr) return false;
    if (inner_ != nullptr) return inner_->isPlaying(v->inner);
    // A sound waiting for the device counts as playing: it will be heard.
    return v->waiting.has_value() && (v->waiting->loop || now_() - v->waiting->asked < kStaleAfter);
}

void DeferredAudio::setPaused(bool paused) {
    poll();
    if (inner_ != nullptr)
        inner_->setPaused(paused);
    else
        paused_ = paused;
}

}  // namespace ts
