/*
 * Passes on what the inner source polled, minus the Delete key unless debug keys are on, and logs
 * that just once.
 */
#include "app/KeyGate.h"

#include "platform/log/Log.h"

void KeyGate::poll(double time, std::vector<ts::PointerEvent>& events, std::set<int>& keys) {
    inner_.poll(time, events, keys);
    if (debugKeys_ || !keys.contains(ts::Input::kDeleteKey)) return;
    keys.erase(ts::Input::kDeleteKey);
    if (!told_) {
        told_ = true;
        ts::log::info("player: Delete ignored; start with --debug-keys to clear progress with it");
    }
}
