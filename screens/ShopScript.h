// The shop panel of the home, level selection and level play screens: the hint count and a
// rewarded video for more hints, reached only through the connectivity probe.
#pragma once

#include <string>

#include "platform/engine/Api.h"
#include "platform/scene/Label.h"

class ShopScript : public ts::Controller {
    TS_CONTROLLER(ShopScript)
  public:
    static void describe(ts::Describe<ShopScript>& d);
    void frame() override;

    ts::Ref<ts::Label> tophinttext;
    ts::Ref<ts::Object> NotInternetCan;

    void RewardVideoBtnClick();
    void BackBtnClick();

  private:
    ts::Task GetRequestVideo(std::string uri);
};
