// A no-internet panel that its OK button closes; in level play closing it also lets taps on
// the pictures count again. With no hint left it says so and how to get more, since hints are
// most often what the player wanted the internet for.
#pragma once

#include <string>

#include "platform/engine/Api.h"
#include "platform/scene/Label.h"

class NotInternet : public ts::Controller {
    TS_CONTROLLER(NotInternet)
  public:
    static void describe(ts::Describe<NotInternet>& d);
    void load() override;
    void frame() override;

    void OkButtonOnClick();

    // The panel's texts; without them the panel keeps the words its scene gave it.
    ts::Ref<ts::Label> Title;
    ts::Ref<ts::Label> Line1;
    ts::Ref<ts::Label> Line2;

    static constexpr const char* kNoHintsTitle = "NoHintsTitle";
    static constexpr const char* kNoHintsMessage1 = "NoHintsMessage1";
    // "or wait: a free one in {0}."
    static constexpr const char* kNoHintsMessage2 = "NoHintsMessage2";

  private:
    struct Words {
        std::string title, line1, line2;
    };
    Words own_;  // the scene's terms
    bool outOfHints_ = false;
    void setTerm(ts::Ref<ts::Label>& label, const std::string& term);
};
