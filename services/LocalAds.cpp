/*
 * Stands in for the advert SDK with a card built from code. video() either turns the request down
 * with a countdown card or stores the start time, shows the thank-you card and posts the reward
 * message once the card's time is up. Both kinds of card share card_, so one shows at a time. The
 * stored time drives secondsUntilVideo, which also feeds the button countdown.
 */
#include "services/LocalAds.h"

#include <algorithm>

#include "platform/java/GameMessages.h"
#include "platform/l10n/Localization.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "state/Phrase.h"
#include "state/StoredKeys.h"
#include "state/WallClock.h"

namespace {

constexpr const char* kCardTerm = "LocalVideoThanks";
constexpr const char* kRefusalTerm = "LocalVideoWait";

ts::Object& child(ts::Object& parent, const char* name, ts::Vec2 pos, ts::Vec2 size) {
    ts::Object& o = ts::createObject(name);
    o.setParent(&parent);
    o.localPosition = {pos.x, pos.y, 0.0f};
    o.size = size;
    return o;
}

}  // namespace

void LocalAds::describe(ts::Describe<LocalAds>&) {}

LocalAds& LocalAds::getInstance() {
    if (!instance) {
        ts::registerController<LocalAds>("LocalAds");
        ts::Object& object = ts::createObject(kObjectName);
        ts::keepAcrossScenes(object);
        instance = ts::Ref<LocalAds>(&object.add<LocalAds>());
    }
    return *instance;
}

void LocalAds::init() {
    ts::log::info("local adverts: rewarded videos show a card; no interstitials, no banners");
}

void LocalAds::setListener(const std::string& objectName) {
    listener_ = objectName;
}

// With a video stored at 1000 and the clock at 1100, the wait is 1000 + 300 - 1100 = 200 s; at
// 1400 the sum is -100 and is raised to 0.
int64_t LocalAds::secondsUntilVideo() {
    if (!enabled) return 0;
    const int64_t at = ts::Prefs::getInt(StoredKeys::kLocalVideoAt);
    const int64_t now = WallClock::now();
    // A clock set back before the last video does not lock the videos away for long.
    if (at <= 0 || at > now) return 0;
    return std::max<int64_t>(0, at + kVideoPauseSeconds - now);
}

void LocalAds::video() {
    if (int64_t wait = secondsUntilVideo(); wait > 0) {
        ts::log::info("local adverts: rewarded video refused, the next one in " +
                      std::to_string(wait) + " s");
        // No term goes with this text, because the remaining time is already filled into it.
        showCard(phraseWith(kRefusalTerm, WallClock::countdown(wait)), "");
        startTask(WaitRefusalEnd(), "WaitRefusalEnd");
        return;
    }
    ts::log::info("local adverts: rewarded video");
    // Stored before the card shows, so the pause runs from the start of the video, not from its
    // reward. The floor of 1 keeps the value above 0, which secondsUntilVideo takes as no video
    // yet.
    ts::Prefs::setInt(StoredKeys::kLocalVideoAt,
                      static_cast<int32_t>(std::max<int64_t>(WallClock::now(), 1)));
    showCard(ts::localization().translate(kCardTerm), kCardTerm);
    startTask(WaitVideoEnd(), "WaitVideoEnd");
}

ts::Task LocalAds::WaitRefusalEnd() {
    co_await ts::seconds(kRefusalSeconds);
    // The card may already be gone with its scene, hence the test before destroying it.
    if (card_) ts::destroy(*card_);
    card_ = {};
}

void LocalAds::Insvideo() {}

void LocalAds::BannerAds() {}

ts::Task LocalAds::WaitVideoEnd() {
    co_await ts::seconds(kVideoSeconds);
    if (card_) ts::destroy(*card_);
    card_ = {};
    // The reward travels as the SDK's own message, so the game's reward rules apply unchanged.
    if (listener_.empty()) {
        ts::log::warning("local adverts: no listener set; the reward is not sent");
        co_return;
    }
    // With the listener that VelmoraAds sets, this reaches its VideoAdsCallBack, which calls
    // ADManager's GetRewardCoin.
    ts::java::postMessage({listener_, "VideoAdsCallBack", ""});
}

// A scene root drawn over the scene's canvas; it goes with its scene, the reward does not.
void LocalAds::showCard(const std::string& text, const std::string& term) {
    if (card_) ts::destroy(*card_);
    ts::Object& root = ts::createObject("LocalVideoCard");
    // The children are laid out in canvas pixels; the scale turns 1080 x 1920 into 10.8 x 19.2
    // scene units.
    root.localScale = {0.01f, 0.01f, 1.0f};
    root.size = {1080.0f, 1920.0f};
    // The dimmer takes every press, so nothing under the card can be tapped while it shows.
    auto& dim = child(root, "Dim", {0, 0}, {4000, 4000}).add<ts::Image>();
    // At 4000 x 4000 the dimmer reaches well past the 1080 x 1920 root, so screens of other
    // proportions are covered too.
    dim.color = {0.12f, 0.07f, 0.03f, 0.62f};
    ts::Object& card = child(root, "Card", {0, 0}, {800, 600});
    card.add<ts::Image>().sprite = ts::resources().sprite("ui/panel_small");
    auto& label = child(card, "Text", {0, 20}, {700, 200}).add<ts::Label>();
    label.term = term;
    label.text = text;
    label.fontSize = 58;
    label.bold = true;
    label.color = {0.357f, 0.227f, 0.161f, 1.0f};
    card_ = ts::Ref<ts::Object>(&root);
}
