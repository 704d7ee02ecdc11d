// On the label of a button that plays a rewarded video: while the desktop's local video may
// not be watched again yet, the label counts down to when it may; then its own text is back.
#pragma once

#include <string>

#include "platform/engine/Api.h"

class VideoCountdown : public ts::Controller {
    TS_CONTROLLER(VideoCountdown)
  public:
    static void describe(ts::Describe<VideoCountdown>& d);
    void load() override;
    void frame() override;

  private:
    std::string term_;  // the label's own term, put back when the wait is over
    bool counting_ = false;
};
