/*
 * Carries out device requests on the desktop: rumble, keeping the screen on, opening links and
 * sharing text. The constructor probes the haptic device once, and vibrate() only reads the
 * outcome. A share takes one route: the share sheet when one is set, else the clipboard, else just
 * the base class, and the returned value tells the caller which one was reached.
 */
#include "platform/sdl/SdlDevice.h"

#include "platform/log/Log.h"

namespace ts {

SdlDevice::SdlDevice(std::string productName, bool openExternally)
    : openExternally_(openExternally) {
    product = std::move(productName);
    // SDL's haptic subsystem must be running before this object is made; otherwise rumble_ stays
    // false for good.
    if (SDL_WasInit(SDL_INIT_HAPTIC) != 0 && SDL_NumHaptics() > 0) {
        haptic_.reset(SDL_HapticOpen(0));
        // SDL plays a rumble only after SDL_HapticRumbleInit, so rumble_ turns true last.
        rumble_ = haptic_ != nullptr && SDL_HapticRumbleSupported(haptic_.get()) == SDL_TRUE &&
                  SDL_HapticRumbleInit(haptic_.get()) == 0;
    }
}

void SdlDevice::vibrate() {
    calls.push_back("vibrate");
    // Strength 0.6 of 1 for 250 ms; a failed play falls through to the second log line.
    if (rumble_ && SDL_HapticRumblePlay(haptic_.get(), 0.6f, 250) == 0) {
        log::info("device: vibrate");
        return;
    }
    log::info("device: vibrate (no haptic device here)");
}

void SdlDevice::setKeepAwake(bool on) {
    DeviceServices::setKeepAwake(on);
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlDevice::openUrl(const std::string& url) {
    DeviceServices::openUrl(url);
    if (!openExternally_) return false;
    // SDL hands the address to the desktop's opener directly: no shell ever parses it.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::warning("device: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

Shared SdlDevice::share(const std::string& subject, const std::string& text) {
    if (shareSheet_) {
        // Recorded before the sheet runs, so a sheet that throws still leaves its entry.
        calls.push_back("share " + subject + " | " + text);
        try {
            shareSheet_(subject, text);
            log::info("device: share \"" + subject + "\": handed to the share sheet");
            return Shared::Sheet;
        } catch (const std::exception& error) {
            log::error("device: share \"" + subject + "\" failed: " + error.what());
            return Shared::Nowhere;
        }
    }
    if (!clipboardSharing_) {
        DeviceServices::share(subject, text);
        return Shared::Nowhere;
    }
    calls.push_back("share " + subject + " | " + text);
    // Subject "A" with text "b" gives "A\nb"; an empty subject adds no blank first line.
    std::string clip = subject.empty() ? text : subject + "\n" + text;
    if (SDL_SetClipboardText(clip.c_str()) == 0) {
        log::info("device: share \"" + subject + "\": copied to the clipboard: " + text);
        return Shared::Clipboard;
    }
    log::info("device: share \"" + subject + "\": " + text + " (no clipboard: " + SDL_GetError() +
              ")");
    return Shared::Nowhere;
}

}  // namespace ts
