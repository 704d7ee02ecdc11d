#include "services/ConnectivityProbe.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/HttpAwait.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"

bool ConnectivityProbe::trigger(const ts::Ref<ts::Button>& button,
                                const ts::Ref<ts::Object>& noInternetPanel) {
    if (button) button->interactable = false;
    if (ts::Reachability::internetReachable()) return true;
    noInternetPanel->setActive(true);
    if (button) button->interactable = true;
    return false;
}

ts::Task ConnectivityProbe::request(std::string uri, ts::Ref<ts::Button> button,
                                    ts::Ref<ts::Object> noInternetPanel, Logging logging,
                                    std::function<void()> onReachable) {
    // Owned by this frame: destroying the task (its screen went away) aborts the transfer, and
    // an exception below unwinds it before the engine hears of the failure.
    ts::HttpRequest request = ts::Engine::current().services().http().get(uri, kTimeoutSeconds);
    co_await request;

    const std::string label = ts::log::escaped(pageLabel(uri), kLoggedBytes);
    // Before the outcome, so the button is usable again whatever the continuation does.
    if (button) button->interactable = true;

    const ts::HttpResult& result = request.result();
    if (result.networkError) {
        noInternetPanel->setActive(true);
        if (logging == Logging::On)
            ts::log::warning(label + ": Error: " + ts::log::escaped(result.error, kLoggedBytes));
    } else {
        onReachable();
        // The body is the server's to choose: a little of it, escaped, says enough.
        if (logging == Logging::On)
            ts::log::info(label + ":\nReceived: " + ts::log::escaped(result.body, kLoggedBytes));
    }
    request.reset();
}

std::string ConnectivityProbe::pageLabel(std::string_view uri) {
    const size_t slash = uri.rfind('/');
    return std::string(slash == std::string_view::npos ? uri : uri.substr(slash + 1));
}
