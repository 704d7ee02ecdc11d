// A no-internet panel that its OK button closes; in level play closing it also lets taps on
// the pictures count again.
#pragma once

#include "platform/engine/Api.h"

class NotInternet : public ts::Controller {
    TS_CONTROLLER(NotInternet)
  public:
    static void describe(ts::Describe<NotInternet>& d);

    void OkButtonOnClick();
};
