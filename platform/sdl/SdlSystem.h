// SDL and its image and font add-ons, initialised for the lifetime of this object. Sound is
// opened separately (SdlAudio) because a machine without a sound device must still play.
#pragma once

#include <string>

namespace ts {

class SdlSystem {
  public:
    // Asks for the dummy video and audio drivers and the software renderer, before SDL starts:
    // SDL would otherwise pick a driver of its own and may bring up a GL stack.
    static void requestHeadless();

    SdlSystem();
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;

    // False when there is no video (no display); error() says why in one line.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    bool image_ = false;
    bool ttf_ = false;
    std::string error_;
};

}  // namespace ts
