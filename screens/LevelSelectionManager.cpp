#include "screens/LevelSelectionManager.h"

#include <algorithm>

#include "platform/base/Camera.h"
#include "platform/l10n/Localization.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/GridLayout.h"
#include "platform/scene/Image.h"
#include "platform/scene/ScrollView.h"
#include "screens/LevelLockUnlockScript.h"
#include "services/ADManager.h"
#include "services/ConnectivityProbe.h"
#include "state/Counter.h"
#include "state/DisplayLanguage.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/Phrase.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"
#include "state/StoredKeys.h"

namespace {

// "{0} stars collected", with the stars "873 / 1000".
constexpr const char* kAllFoundStarsTerm = "AllFoundStars";
// The template every level button is made from.
constexpr const char* kLevelButton = "LvlObj";

}  // namespace

void LevelSelectionManager::describe(ts::Describe<LevelSelectionManager>& d) {
    d.field("TopTipsText", &LevelSelectionManager::TopTipsText)
        .field("TopStarText", &LevelSelectionManager::TopStarText)
        .field("Content", &LevelSelectionManager::Content)
        .field("NotInternetCan", &LevelSelectionManager::NotInternetCan)
        .field("VideoHintCan", &LevelSelectionManager::VideoHintCan)
        .field("VideoBtn", &LevelSelectionManager::VideoBtn)
        .field("VideoYesBtn", &LevelSelectionManager::VideoYesBtn)
        .field("HintIconObj", &LevelSelectionManager::HintIconObj)
        .field("Plusbtn", &LevelSelectionManager::Plusbtn)
        .field("ShopCan", &LevelSelectionManager::ShopCan)
        .optionalField("AllFoundCan", &LevelSelectionManager::AllFoundCan)
        .optionalField("AllFoundStarsText", &LevelSelectionManager::AllFoundStarsText)
        .method("StartBtnClick", &LevelSelectionManager::StartBtnClick)
        .method("VideoBtnClick", &LevelSelectionManager::VideoBtnClick)
        .method("VideoHintYasBtnClick", &LevelSelectionManager::VideoHintYasBtnClick)
        .method("VideoHintNoButtonClick", &LevelSelectionManager::VideoHintNoButtonClick)
        .method("NotInternetOkBtnClick", &LevelSelectionManager::NotInternetOkBtnClick)
        .method("PlusBtnCLick", &LevelSelectionManager::PlusBtnCLick)
        .method("BackBtnClick", &LevelSelectionManager::BackBtnClick)
        .method("AllFoundOkBtnClick", &LevelSelectionManager::AllFoundOkBtnClick)
        .method("GetRewardHintAnim", &LevelSelectionManager::GetRewardHintAnim)
        .method("LoadLblBtn", &LevelSelectionManager::LoadLblBtn)
        .method("LoadLblBtn1", &LevelSelectionManager::LoadLblBtn1)
        .method("HintCountPlus", &LevelSelectionManager::HintCountPlus)
        .method("HintCountPlus1", &LevelSelectionManager::HintCountPlus1);
}

void LevelSelectionManager::load() {
    levelmanger = ts::Ref<LevelSelectionManager>(this);
    // Every level is open: the buttons compare their index against this in their start step.
    ts::Prefs::setInt(StoredKeys::kLvlCount, Glob::TotalLevel);
    Plusbtn->object().setActive(!DisplayLanguage::chinese());
    if (ADManager::isVideoBtn) VideoBtn->setActive(false);
}

void LevelSelectionManager::start() {
    openAt_ = placeToOpenAt();
    startTask(PrefetchPlayNext(openAt_), "PrefetchPlayNext");
    if (!listInView()) {
        // A list that does not scroll has a button per level, in two batches, so the first
        // screenful is there in the first frame and the rest follows.
        LoadLblBtn();
        openAtPlace();
        invoke("LoadLblBtn1", kSecondBatchDelay);
    }
    if (Levels::finishedLast) {
        Levels::finishedLast = false;
        if (AllFoundCan) {
            if (AllFoundStarsText)
                AllFoundStarsText->text = phraseWith(
                    kAllFoundStarsTerm, std::to_string(ts::Prefs::getInt(StoredKeys::kStarCount)) +
                                            " / " + std::to_string(5 * Glob::TotalLevel));
            AllFoundCan->setActive(true);
        }
    }
}

int32_t LevelSelectionManager::placeToOpenAt() {
    const int32_t last = ts::Prefs::getInt(StoredKeys::kLastPlayed);
    // The level after the last one played, as an index, is the last one's number.
    const int32_t from = last > 0 && last < Glob::TotalLevel ? last : 0;
    auto noStars = [](int32_t i) { return ts::Prefs::getInt(StoredKeys::levelStars(i)) == 0; };
    for (int32_t i = from; i < Glob::TotalLevel; ++i)
        if (noStars(i)) return i;
    for (int32_t i = 0; i < std::min(from, Glob::TotalLevel); ++i)
        if (noStars(i)) return i;
    return std::clamp(last - 1, 0, std::max(0, Glob::TotalLevel - 1));
}

// A scrolling list keeps buttons only for the rows in sight, however many levels there are:
// the grid recycles a button that scrolls away for a level that comes in.
bool LevelSelectionManager::listInView() {
    auto* grid = Content->get<ts::GridLayout>();
    ts::Object* view = Content->parent();
    auto* scroll = view != nullptr ? view->get<ts::ScrollView>() : nullptr;
    if (grid == nullptr || scroll == nullptr) return false;
    ts::Ref<LevelSelectionManager> self(this);
    grid->recycle(
        std::max(kFirstBatch, Glob::TotalLevel),
        [self]() -> ts::Object* { return self ? self->makeLevelButton() : nullptr; },
        [self](ts::Object& button, int index) {
            if (self) self->showLevel(button, index);
        });
    // Half a row of the levels before it stays in sight above it.
    scroll->revealItem(openAt_, scroll->rowHeight() * 0.5f);
    openAt_ = -1;
    return true;
}

// While the player picks a level, the pictures of the level the list opens on (the one most
// likely played next) decode, and after them the level screen's own art (background, frames,
// panels): the first level then starts without decoding on the main thread. At low priority,
// so that the list keeps its frames, yet before the thumbnails.
ts::Task LevelSelectionManager::PrefetchPlayNext(int32_t index) {
    // After this screen's first frame, and not in it: its work here (the level screen's file is
    // read to find its art) would make that frame late.
    co_await ts::nextFrame();
    co_await ts::endOfFrame();
    prefetchLevel(index);
    const std::string level = SceneTable::files()[SceneTable::kGamePlay];
    ts::resources().prefetchSceneArt(level, true);
    // What the level shows as it opens gets its texture too, at the size it is drawn (a pixel
    // of the art is a layout unit, a hundredth of a world unit): its first frame then only
    // draws.
    const float drawn = ts::mainCamera().pixelsPerUnit() / 100.0f;
    for (const ts::Sprite& art : ts::resources().sceneArtShownFirst(level))
        ts::uploadWhenDecoded(art, drawn);
    // And its first labels' fonts and glyphs, one label a frame (at a phone's size the four
    // took 2-3 ms of the level's first frame).
    for (const ts::Resources::LabelShown& label : ts::resources().sceneLabelsShownFirst(level)) {
        co_await ts::nextFrame();
        ts::prepareText(label.term.empty() ? label.text : ts::localization().translate(label.term),
                        label.size * 0.01f, label.bold);
    }
}

void LevelSelectionManager::prefetchLevel(int32_t index) {
    if (index < 0 || index >= Glob::TotalLevel) return;
    const int32_t number = Levels::numberOf(index);
    for (const std::string& path :
         {Levels::originalPicture(number), Levels::differentPicture(number)})
        if (ts::Sprite picture = ts::resources().sprite(path)) {
            // Decoded again if its button drew it into a texture of half its size, too small
            // for the level (a window so large that its thumbnails would be as wide as half
            // the picture draws the buttons from the full pictures).
            picture->prefetch(true, true);
            // Its texture too, one a frame once decoded: starting the level then only draws.
            ts::uploadWhenDecoded(picture);
        }
}

void LevelSelectionManager::prefetchArt() {
    ts::resources().prefetchSceneArt(SceneTable::files()[SceneTable::kLevelSelection], true);
    ts::resources().prefetchTemplateArt(kLevelButton, true);
}

void LevelSelectionManager::openAtPlace() {
    if (openAt_ < 0) return;
    ts::Object* button = Content->findChild("Lvl" + std::to_string(openAt_));
    ts::Object* view = Content->parent();
    auto* scroll = view != nullptr ? view->get<ts::ScrollView>() : nullptr;
    if (button == nullptr || scroll == nullptr)
        return;  // not made yet, or a list that does not scroll
    // Half a row of the levels before it stays in sight above it.
    scroll->reveal(*button, scroll->rowHeight() * 0.5f);
    openAt_ = -1;
}

void LevelSelectionManager::frame() {
    TopTipsText->text = std::to_string(ts::Prefs::getInt(StoredKeys::kTipsCount));
    TopStarText->text = std::to_string(ts::Prefs::getInt(StoredKeys::kStarCount));
}

// Always a full first screen, whatever the level count. Below twenty levels the extra buttons
// have no level data: the first of them is open and level play sends the player back from it,
// the rest keep their lock.
void LevelSelectionManager::LoadLblBtn() {
    for (int32_t i = 0; i < kFirstBatch; ++i) createLevelButton(i);
}

void LevelSelectionManager::LoadLblBtn1() {
    for (int32_t i = kFirstBatch; i < Glob::TotalLevel; ++i) createLevelButton(i);
    openAtPlace();
}

void LevelSelectionManager::createLevelButton(int32_t index) {
    if (ts::Object* button = makeLevelButton()) showLevel(*button, index);
}

ts::Object* LevelSelectionManager::makeLevelButton() {
    ts::Object* clone = ts::instantiate(kLevelButton, Content.get());
    if (clone == nullptr) return nullptr;  // the engine has said why
    clone->localScale = {1.0f, 1.0f, 1.0f};
    clone->localPosition = {0.0f, 0.0f, 0.0f};
    auto* script = clone->get<LevelLockUnlockScript>();
    auto* button = clone->get<ts::Button>();
    if (script == nullptr || button == nullptr) {
        ts::log::error("LvlObj: a level button needs a Button and a LevelLockUnlockScript");
        return clone;
    }
    // The listener takes no index: StartBtnClick reads the pressed button instead.
    button->addListener(*this, *classInfo().method("StartBtnClick"));
    return clone;
}

void LevelSelectionManager::showLevel(ts::Object& button, int32_t index) {
    button.setName("Lvl" + std::to_string(index));
    ts::Object* frame = button.child(0);
    ts::Object* thumbHolder = frame != nullptr ? frame->child(0) : nullptr;
    if (ts::Image* thumb = thumbHolder != nullptr ? thumbHolder->get<ts::Image>() : nullptr) {
        ts::Sprite shown = ts::resources().sprite(Levels::originalPicture(Levels::numberOf(index)));
        // The small copy of a picture scrolled out of sight goes with it (it is kept on disk):
        // memory follows the levels on screen, not the levels scrolled past.
        if (thumb->sprite != nullptr && thumb->sprite != shown) thumb->sprite->releaseThumbnail();
        thumb->sprite = std::move(shown);
    } else if (!reportedNoThumb_) {
        reportedNoThumb_ = true;
        ts::log::error("LvlObj: no thumbnail image on child 0 of child 0");
    }
    if (auto* script = button.get<LevelLockUnlockScript>()) script->show(index);
}

void LevelSelectionManager::StartBtnClick() {
    SoundManager::playClick();
    ts::Object* pressed = ts::currentSelectedObject();
    auto* script = pressed != nullptr ? pressed->get<LevelLockUnlockScript>() : nullptr;
    if (script == nullptr) {
        ts::log::warning("StartBtnClick: the pressed object is not a level button");
        return;
    }
    lvlselect = script->lvlno;
    // Only a button past the level count keeps its lock; pressing it selects and stays here.
    if (script->LockImg->object().activeSelf()) {
        ts::log::info("StartBtnClick: level " + std::to_string(Levels::numberOf(lvlselect)) +
                      " is locked");
        return;
    }
    ts::Scenes::load(SceneTable::kGamePlay);
}

void LevelSelectionManager::VideoBtnClick() {
    SoundManager::playClick();
    VideoHintCan->setActive(true);
}

void LevelSelectionManager::VideoHintNoButtonClick() {
    SoundManager::playClick();
    VideoHintCan->setActive(false);
}

void LevelSelectionManager::VideoHintYasBtnClick() {
    SoundManager::playClick();
    if (ConnectivityProbe::trigger(VideoYesBtn, NotInternetCan))
        startTask(GetRequestVideo(GameSettings::probeUrl), "GetRequestVideo");
}

ts::Task LevelSelectionManager::GetRequestVideo(std::string uri) {
    return ConnectivityProbe::request(std::move(uri), VideoYesBtn, NotInternetCan,
                                      ConnectivityProbe::Logging::On, [this] {
                                          ADManager::instance->RewardStr = "LSVideo";
                                          VideoHintCan->setActive(false);
                                          ADManager::instance->ShowRewardAdVideo();
                                      });
}

void LevelSelectionManager::NotInternetOkBtnClick() {
    SoundManager::playClick();
    NotInternetCan->setActive(false);
}

void LevelSelectionManager::PlusBtnCLick() {
    SoundManager::playClick();
    if (ConnectivityProbe::trigger(Plusbtn, NotInternetCan))
        startTask(GetRequestShop(GameSettings::probeUrl), "GetRequestShop");
}

ts::Task LevelSelectionManager::GetRequestShop(std::string uri) {
    return ConnectivityProbe::request(std::move(uri), Plusbtn, NotInternetCan,
                                      ConnectivityProbe::Logging::On,
                                      [this] { ShopCan->setActive(true); });
}

void LevelSelectionManager::AllFoundOkBtnClick() {
    SoundManager::playClick();
    if (AllFoundCan) AllFoundCan->setActive(false);
}

void LevelSelectionManager::BackBtnClick() {
    SoundManager::playClick();
    ts::Scenes::load(SceneTable::kHome);
}

void LevelSelectionManager::GetRewardHintAnim() {
    ts::log::info("Hint For select");
    startTask(WaitHintAnim(), "WaitHintAnim");
}

ts::Task LevelSelectionManager::WaitHintAnim() {
    co_await ts::seconds(0.2);
    showHintIcon(0, true);
    invoke("HintCountPlus", 0.8);
}

void LevelSelectionManager::HintCountPlus() {
    SoundManager::playClick();
    showHintIcon(0, false);
    showHintIcon(1, true);
    addHint();
    invoke("HintCountPlus1", 0.8);
}

void LevelSelectionManager::HintCountPlus1() {
    SoundManager::playClick();
    showHintIcon(1, false);
    addHint();
}

void LevelSelectionManager::showHintIcon(size_t index, bool shown) {
    // Missing icons only lose the animation; the hints are still counted.
    if (ts::Object* icon = HintIconObj->child(index))
        icon->setActive(shown);
    else
        ts::log::error("HintIconObj has no child " + std::to_string(index));
}

void LevelSelectionManager::addHint() {
    ts::Prefs::setInt(StoredKeys::kTipsCount,
                      addSaturated(ts::Prefs::getInt(StoredKeys::kTipsCount), 1));
}
