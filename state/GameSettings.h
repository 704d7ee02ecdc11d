// Settings that the app chooses and the game code reads: addresses and names that belong to
// the deployment, not to the game rules. These are the defaults (the one place they are
// written); the player's command line can replace them.
#pragma once

#include <string>

struct GameSettings {
    // An always-up HTTPS page that the connectivity probe fetches.
    static inline std::string probeUrl = "https://www.debian.org/";
    // The game's page in the app store, addressed by the application id in its "id" query key.
    static inline std::string storePageUrl =
        "https://play.google.com/store/apps/details?id=com.twinsight.game";
    static inline std::string supportEmail = "support@twinsight.example";
    static inline std::string productName = "Twinsight";
    // The language a fresh install starts in (0 English, 1 Chinese), chosen by the platform
    // from the system's locale or the command line; -1 keeps the home scene's value.
    static inline int firstRunLanguage = -1;
};
