/*
 * Drains the activity's mailbox and turns each message into a safe area change on the camera or an
 * audio focus callback. A message that cannot be used is logged and skipped, so the rest of the
 * batch still applies.
 */
#include "app/PhoneMessages.h"

#include <charconv>
#include <string>
#include <system_error>

#include "platform/base/Camera.h"
#include "platform/java/JavaMailbox.h"
#include "platform/log/Log.h"

namespace {

ts::java::JavaMailbox& phoneMailbox() {
    static ts::java::JavaMailbox box(ts::java::JavaMailbox::Exact{kPhoneMailbox});
    return box;
}
// This initialiser builds the function's static while the library loads; without it the box would
// first exist at the first applyPhoneMessages call.
[[maybe_unused]] const ts::java::JavaMailbox& openedAtLoad = phoneMailbox();

}  // namespace

std::optional<std::array<int, 4>> parseInsets(std::string_view text) {
    std::array<int, 4> got{};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (size_t i = 0; i < got.size(); ++i) {
        auto [next, ec] = std::from_chars(p, end, got[i]);
        const bool last = i + 1 == got.size();
        // Each of the first three numbers must stop at a comma and the fourth at the end of the
        // text: "0,80,0,48" passes, "0,80,0" fails because the third number has no comma after it.
        if (ec != std::errc() || got[i] < 0 || got[i] > 4096 ||
            (last ? next != end : next == end || *next != ','))
            return std::nullopt;
        p = next + 1;
    }
    return got;
}

bool applyPhoneMessages(ts::Camera& camera, const std::function<void(bool)>& audioFocus) {
    bool moved = false;
    for (const ts::java::JavaMessage& m : phoneMailbox().take()) {
        if (m.method == "Insets") {
            auto in = parseInsets(m.text);
            if (!in) {
                ts::log::warning("phone: insets " + ts::log::escaped(m.text, 64) +
                                 " are not T,B,L,R; the safe area stays as it was");
                continue;
            }
            const ts::Camera::Insets next{(*in)[0], (*in)[1], (*in)[2], (*in)[3]};
            // Insets sent again unchanged do not count as a move, so they cause no redraw.
            if (next == camera.safeArea()) continue;
            camera.setSafeArea(next);
            moved = true;
            ts::log::info("phone: safe area insets " + m.text);
        } else if (m.method == "AudioFocus" && (m.text == "lost" || m.text == "gained")) {
            audioFocus(m.text == "gained");
        } else {
            ts::log::warning("phone: unknown message " + ts::log::escaped(m.method, 64));
        }
    }
    return moved;
}
