// The device's own services: vibration, keeping the screen on, opening links, sharing text and
// the product name. The base class only logs; the player and tests supply their own.
#pragma once

#include <string>
#include <vector>

namespace ts {

// Where shared text went: the system's share sheet, the clipboard (the desktop's way, which
// the player is told of), or nowhere.
enum class Shared { Sheet, Clipboard, Nowhere };

class DeviceServices {
  public:
    virtual ~DeviceServices() = default;
    virtual void vibrate();
    virtual void setKeepAwake(bool on);
    // False when nothing took the link (no browser or mail program), so the game can say so.
    virtual bool openUrl(const std::string& url);
    virtual Shared share(const std::string& subject, const std::string& text);
    virtual std::string productName() const;

    // What was asked of the device, in order ("vibrate", "openUrl <url>", ...), for tests.
    std::vector<std::string> calls;
    std::string product = "Twinsight";
    // What this logging stand-in answers, for tests of what the game says about it.
    bool opensLinks = true;
    Shared shares = Shared::Sheet;
};

}  // namespace ts
