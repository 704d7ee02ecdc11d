// A short message at the foot of the screen for two seconds ("Link copied"), so that nothing
// the player asked for fails without a word. Each scene has a "Toast" object with this
// controller; a message outlives a scene change (a rate-now that leaves the level) and shows
// in the next scene for what is left of its two seconds.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Api.h"
#include "platform/scene/Label.h"

class ToastScript : public ts::Controller {
    TS_CONTROLLER(ToastScript)
  public:
    static void describe(ts::Describe<ToastScript>& d);
    void load() override;
    void frame() override;

    static constexpr double kSeconds = 2.0;

    ts::Ref<ts::Object> Bubble;  // hidden until there is something to say
    ts::Ref<ts::Label> Line1;
    ts::Ref<ts::Label> Line2;

    // The translation of `term`, and a second line as it stands (an address, a link).
    static void show(std::string_view term, const std::string& detail = {});

    static inline ts::Ref<ToastScript> instance;
    static void reset();

  private:
    void display();

    static inline std::string text_;
    static inline std::string detail_;
    static inline double until_ = 0;  // game time
};
