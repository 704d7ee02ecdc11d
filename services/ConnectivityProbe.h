// The check every network-bound button makes before it goes on: the platform's reachability
// flag at once, then one HTTP GET of the probe URL; any HTTP answer (404 and 500 too) counts as
// "the internet is there", a network failure or the 3-second time-out does not.
//
// A screen uses it in two halves, a button handler (the trigger) and a probe task of its own
// class that takes the URL as its one argument:
//
//   void GamePlayScript::PlusBtnClick() {
//       SoundManager::playClick();   // the trigger's own first step
//       if (ConnectivityProbe::trigger(Plusbtn, ShopNotInternet))
//           startTask(GetRequestPlus(GameSettings::probeUrl), "GetRequestPlus");
//   }
//   ts::Task GamePlayScript::GetRequestPlus(std::string uri) {
//       return ConnectivityProbe::request(std::move(uri), Plusbtn, ShopNotInternet,
//                                         ConnectivityProbe::Logging::Off,
//                                         [this] { ShopCan->setActive(true); });
//   }
//
// A screen without a button to disable (the shop's video button) passes an empty ts::Ref.
// The request lives in the task's frame: the task dies with its controller's object, and with
// it the request, so a scene change while waiting aborts the transfer and no panel appears.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/scene/Button.h"

class ConnectivityProbe {
  public:
    // Whole-request time-out, connection to last byte.
    static constexpr int kTimeoutSeconds = 3;
    // At most this much of a response body (or an error) goes into a log line.
    static constexpr size_t kLoggedBytes = 200;

    // Whether the probe writes its "<label>: Error: ..." / "<label>:\nReceived: ..." lines.
    enum class Logging { Off, On };

    // The trigger's part after its click sound: disables `button` and reads the reachability
    // flag. Not reachable: shows `noInternetPanel`, enables the button again and returns false
    // (no request is made). Otherwise returns true and the caller starts its probe task.
    static bool trigger(const ts::Ref<ts::Button>& button,
                        const ts::Ref<ts::Object>& noInternetPanel);

    // The probe task: GETs `uri`, waits for the outcome, enables `button` again, then shows
    // `noInternetPanel` on a failure or runs `onReachable` on any HTTP answer, and logs when
    // asked. Start it with Controller::startTask so it belongs to the screen's controller.
    static ts::Task request(std::string uri, ts::Ref<ts::Button> button,
                            ts::Ref<ts::Object> noInternetPanel, Logging logging,
                            std::function<void()> onReachable);

    // What follows the last '/' of `uri` ("" for a URL that ends in '/'); names the page in the
    // log lines.
    static std::string pageLabel(std::string_view uri);
};
