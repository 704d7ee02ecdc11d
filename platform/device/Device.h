// The device's own services: vibration, keeping the screen on, opening links, sharing text and
// the product name. The base class only logs; the player and tests supply their own.
#pragma once

#include <string>
#include <vector>

namespace ts {

class DeviceServices {
  public:
    virtual ~DeviceServices() = default;
    virtual void vibrate();
    virtual void setKeepAwake(bool on);
    virtual void openUrl(const std::string& url);
    virtual void share(const std::string& subject, const std::string& text);
    virtual std::string productName() const;

    // What was asked of the device, in order ("vibrate", "openUrl <url>", ...), for tests.
    std::vector<std::string> calls;
    std::string product = "Twinsight";
};

}  // namespace ts
