// The level selection screen: the level buttons (in a scrolling list, only those of the rows in
// sight, recycled as it scrolls), the hint and star header, the video offer and the shop. It
// also owns the selected level that level play reads and advances.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Api.h"
#include "platform/scene/Button.h"
#include "platform/scene/Label.h"
#include "state/Levels.h"

class LevelSelectionManager : public ts::Controller {
    TS_CONTROLLER(LevelSelectionManager)
  public:
    static void describe(ts::Describe<LevelSelectionManager>& d);
    void load() override;
    void start() override;
    void frame() override;

    ts::Ref<ts::Label> TopTipsText;
    ts::Ref<ts::Label> TopStarText;
    ts::Ref<ts::Object> Content;
    ts::Ref<ts::Object> NotInternetCan;
    ts::Ref<ts::Object> VideoHintCan;
    ts::Ref<ts::Object> VideoBtn;
    // The level selection controller loaded last; empty once its screen is gone.
    static inline ts::Ref<LevelSelectionManager> levelmanger;
    // The selected level, 0-based (its one home is Levels::selected).
    static inline int32_t& lvlselect = Levels::selected;
    ts::Ref<ts::Button> VideoYesBtn;
    ts::Ref<ts::Object> HintIconObj;
    ts::Ref<ts::Button> Plusbtn;
    ts::Ref<ts::Object> ShopCan;
    // Shown when the last level's next or skip comes back here: every level is done, with the
    // stars of them all.
    ts::Ref<ts::Object> AllFoundCan;
    ts::Ref<ts::Label> AllFoundStarsText;

    // A list that does not scroll gets a button per level: a first batch made in the start
    // step, so the screen shows at once, and the rest a moment later.
    static constexpr int32_t kFirstBatch = 20;
    static constexpr double kSecondBatchDelay = 0.05;

    void StartBtnClick();
    void VideoBtnClick();
    void VideoHintYasBtnClick();
    void VideoHintNoButtonClick();
    void NotInternetOkBtnClick();
    void PlusBtnCLick();
    void BackBtnClick();
    void AllFoundOkBtnClick();
    // The level the list opens on: the first without stars after the one last played (from
    // the top when none was), else the first without stars, else the one last played.
    static int32_t placeToOpenAt();
    // Decodes this screen's art and its level buttons' in the background, at low priority: the
    // home screen, which leads here, asks for it, so that the list's first frame only draws.
    static void prefetchArt();
    // Counts the two hints of a video watched from this screen, with their animation.
    void GetRewardHintAnim();

  private:
    void LoadLblBtn();
    void LoadLblBtn1();
    void createLevelButton(int32_t index);
    // Makes the recycled list when the content is a grid in a scrolling view; false otherwise.
    bool listInView();
    // A level button without a level yet, and a button made to show a level.
    ts::Object* makeLevelButton();
    void showLevel(ts::Object& button, int32_t index);
    bool reportedNoThumb_ = false;
    // Scrolls the list to the level it opens on once that level's button exists.
    void openAtPlace();
    int32_t openAt_ = -1;
    // Decodes a level's two pictures in the background and gives them their textures, so that
    // starting it only draws them.
    static void prefetchLevel(int32_t index);
    ts::Task PrefetchPlayNext(int32_t index);
    ts::Task WaitHintAnim();
    void HintCountPlus();
    void HintCountPlus1();
    ts::Task GetRequestVideo(std::string uri);
    ts::Task GetRequestShop(std::string uri);
    void showHintIcon(size_t index, bool shown);
    void addHint();
};
