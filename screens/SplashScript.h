// The splash screen: plays its opening sound on its own channel (the stored sound settings do
// not reach it) and moves on to the home screen 4.5 seconds later, whatever happens meanwhile.
#pragma once

#include "platform/audio/SoundChannel.h"
#include "platform/engine/Api.h"

class SplashScript : public ts::Controller {
    TS_CONTROLLER(SplashScript)
  public:
    static void describe(ts::Describe<SplashScript>& d);

    ts::Ref<ts::SoundChannel> AS;

    void start() override;

  private:
    ts::Task WaitForLoadScene();
};
