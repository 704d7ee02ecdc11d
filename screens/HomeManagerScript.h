// The home screen's controller: publishes the level count and creates the stored defaults
// (fixing the display language on a fresh install) every time the home screen loads.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Api.h"
#include "state/GameSettings.h"

class HomeManagerScript : public ts::Controller {
    TS_CONTROLLER(HomeManagerScript)
  public:
    static void describe(ts::Describe<HomeManagerScript>& d);

    int32_t totalLevel = 0;
    int32_t Language = 0;  // language of a fresh install: 0 English, 1 Chinese (Simplified)
    // The game's page in the app store; the app's settings own the value.
    static inline std::string& GameUrl = GameSettings::storePageUrl;

    void load() override;
    // Creates every absent stored key with its default; the run that creates "Selectlang"
    // also selects the display language.
    void SetDefultPrefs();
};
