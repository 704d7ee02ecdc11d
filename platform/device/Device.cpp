/*
 * Keeps each request as text in the public calls list, and answers from public fields that a test
 * can set beforehand; asking for the product name leaves no entry.
 */
#include "platform/device/Device.h"

#include "platform/log/Log.h"

namespace ts {

void DeviceServices::vibrate() {
    calls.push_back("vibrate");
    log::info("device: vibrate");
}

void DeviceServices::setKeepAwake(bool on) {
    calls.push_back(on ? "keepAwake on" : "keepAwake off");
}

bool DeviceServices::openUrl(const std::string& url) {
    calls.push_back("openUrl " + url);
    log::info("device: open " + url);
    return opensLinks;
}

Shared DeviceServices::share(const std::string& subject, const std::string& text) {
    // Subject "a" with text "b" is kept as "share a | b".
    calls.push_back("share " + subject + " | " + text);
    log::info("device: share \"" + subject + "\": " + text);
    return shares;
}

std::string DeviceServices::productName() const {
    return product;
}

}  // namespace ts
