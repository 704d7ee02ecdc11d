// What the phone's activity tells the game through the Java bridge, to the mailbox "#phone":
// "Insets" with "T,B,L,R" (the pixels at the window's edges that the display cutout and the
// system gesture bars take; the canvas keeps clear of them) and "AudioFocus" with "lost" or
// "gained" (another app's sound, a call: the mixer pauses until the focus comes back).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace ts {
class Camera;
}  // namespace ts

inline constexpr const char* kPhoneMailbox = "#phone";

// Four pixel counts "T,B,L,R", each 0 to 4096; nullopt for anything else.
std::optional<std::array<int, 4>> parseInsets(std::string_view text);

// Applies what arrived since the last call, on the main thread: the safe area to the camera,
// the audio focus to `audioFocus` (true: the game has it). True when the safe area changed
// (the screen is to be drawn again). The mailbox is open from the moment the game's library
// loads: the activity sends the first insets as soon as its window is laid out, which can be
// before the game's loop runs.
bool applyPhoneMessages(ts::Camera& camera, const std::function<void(bool)>& audioFocus);
