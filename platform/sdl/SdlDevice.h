// The desktop's device services: browser links, clipboard sharing, haptic vibration when there
// is a device, keep-awake through the screen saver; every call is also recorded and logged.
#pragma once

#include <functional>
#include <string>

#include "platform/device/Device.h"
#include "platform/sdl/SdlHandles.h"

namespace ts {

class SdlDevice : public DeviceServices {
  public:
    // openExternally false: links are only logged (headless runs must not start a browser).
    SdlDevice(std::string productName, bool openExternally);

    void vibrate() override;
    void setKeepAwake(bool on) override;
    // Headless (openExternally false), no link is ever opened: the answer is false.
    bool openUrl(const std::string& url) override;
    Shared share(const std::string& subject, const std::string& text) override;
    // Off on a phone: its share sheet is the system's, not the clipboard.
    void setClipboardSharing(bool on) { clipboardSharing_ = on; }
    // The system's share sheet, where there is one (a phone's, through the Java bridge).
    using ShareSheet = std::function<void(const std::string& subject, const std::string& text)>;
    void setShareSheet(ShareSheet sheet) { shareSheet_ = std::move(sheet); }

  private:
    bool openExternally_;
    bool clipboardSharing_ = true;
    ShareSheet shareSheet_;
    HapticPtr haptic_;
    bool rumble_ = false;
};

}  // namespace ts
