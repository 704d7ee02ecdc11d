// What the phone's activity tells the game through the Java bridge, to the mailbox "#phone":
// "Insets" with "T,B,L,R" (the pixels at the window's edges that the display cutout and the
// system gesture bars take; the canvas keeps clear of them) and "AudioFocus" with "lost" or
// "gained" (another app's sound, a call: the mixer pauses until the focus comes back).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/java/JavaMailbox.h"

namespace ts {
class AudioBackend;
class Camera;
}  // namespace ts

// Four pixel counts "T,B,L,R", each 0 to 4096; nullopt for anything else.
std::optional<std::array<int, 4>> parseInsets(std::string_view text);

class PhoneMessages {
  public:
    static constexpr const char* kMailbox = "#phone";

    PhoneMessages() : box_(ts::java::JavaMailbox::Exact{kMailbox}) {}

    // Applies what arrived since the last call, on the main thread; true when the safe area
    // changed (the screen is to be drawn again).
    bool apply(ts::Camera& camera, ts::AudioBackend& audio);

  private:
    ts::java::JavaMailbox box_;
};
