// The level play controller: builds the board of the selected level, runs the intro, judges
// single taps and ends the level with the win or lose panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Api.h"
#include "platform/scene/Button.h"
#include "platform/scene/Label.h"

class GamePlayScript : public ts::Controller {
    TS_CONTROLLER(GamePlayScript)
  public:
    // A level is won at this many finds.
    static constexpr int32_t kFindsToWin = 5;

    static void describe(ts::Describe<GamePlayScript>& d);

    // --- scene references
    ts::Ref<ts::Object> MainOriginalImg;   // named exactly "MainOriginalImg"
    ts::Ref<ts::Object> MainDifferentImg;  // any other name
    ts::Ref<ts::Object> WinCan;
    ts::Ref<ts::Object> LoseCan;
    ts::Ref<ts::Object> TopBlurObj;  // intro overlay: an image and an "IsGo" animation
    ts::Ref<ts::Object> ShopCan;
    ts::Ref<ts::Object> ShopNotInternet;
    ts::Ref<ts::Object> RateUsCan;
    ts::Ref<ts::Label> TopLvlText;
    ts::Ref<ts::Label> TopTipsText;
    ts::Ref<ts::Object> TopHeartObj;  // at least 3 children with images
    ts::Ref<ts::Object> MainDotObj;   // at least 5 children with images
    ts::Sprite HeartRed;
    ts::Sprite HeartWhite;
    ts::Sprite DotBlack;
    ts::Sprite Dotwhite;

    // --- level state
    bool iszoomoutstart = false;
    float ScaleX = 2;
    float ScaleY = 2;
    std::string hitobjname;
    int winCount = 0;
    int losecount = 3;
    ts::Ref<ts::Button> Showhinbutton;
    std::string hintname;
    ts::Ref<ts::Object> VideoHintCanForChina;
    ts::Ref<ts::Label> WinLvlText;
    ts::Ref<ts::Label> LoseLvlText;
    ts::Ref<ts::Button> Plusbtn;
    std::string isclickbtn;
    // The daily level's own end panel: its date, the streak and a badge that pops.
    ts::Ref<ts::Object> DailyWinCan;
    ts::Ref<ts::Label> DailyWinDateText;
    ts::Ref<ts::Label> DailyWinStreakText;
    ts::Ref<ts::Object> DailyWinBadge;

    // --- play-state flags, shared by the whole level play and kept for the app's run
    static inline bool ishitsingle = false;      // a single tap waits to be judged
    static inline bool isStop = false;           // taps, pinching off; zoomed pictures snap back
    static inline int32_t showAdCount = 0;       // wins left until the next win interstitial
    static inline bool ischeckshowad = true;     // showAdCount not drawn yet in this run
    static inline bool isnotanyclick = false;    // a prompt or probe is pending: taps blocked
    static inline bool isShowHintZoom = false;   // a hint was just used: zoomed pictures snap back
    static inline bool isShowingMissed = false;  // after a loss: the missed differences show
    // The pictures follow fingers: in play, and while the missed differences show.
    static bool picturesMovable() { return !isStop || isShowingMissed; }
    static void resetStatics();

    // A marker's show image: a box marker's ring (child 0), else the marker itself.
    static ts::Object& showImageOf(ts::Object& marker);
    // Found once the show image's alpha is anything but exactly 0.
    static bool isFound(ts::Object& marker);

    void start() override;
    void frame() override;

    // Board and intro.
    void LoadAndSetMainImag();
    void PlayBlurAnim();
    ts::Task waitforactivezoom();
    ts::Task waitforactivezoom1();

    // Level end.
    ts::Task WaitWinCanTrue();
    ts::Task WaitLoseCanTrue();
    // Raises the selected level's stars (and the total) to winCount when that is more.
    void applyStarRule();

    // Hints.
    void ShowHintBtnClick();
    void ChinaVideoHintYasBtnClick();
    void ChinaVideoHintNoButtonClick();
    static void describeHints(ts::Describe<GamePlayScript>& d);

    // The ways out of a level, the plus button and the rate-us prompt.
    void ManuBtnClick();
    void NextLvlLoadBtnClick();
    void RetryBtnClick();
    void LoseNextBtnClick();
    void BackBtnClick();
    void PlusBtnClick();
    void NoInternetOkBtnClick();
    void RatUsLaterBtnClick();
    void RateUsNothanksBtnclick();
    void RateusRateNowBtnClick();
    static void describeNavigation(ts::Describe<GamePlayScript>& d);

    static void describeDaily(ts::Describe<GamePlayScript>& d);

    // After a loss: the lose panel's "Show me".
    void ShowMissedBtnClick();

    // The pause panel (the back key in play): resume, retry or leave for the menu. While it
    // shows, the level's clocks stand still and taps on the pictures do not count.
    ts::Ref<ts::Object> PauseCan;
    ts::Ref<ts::Label> PauseLvlText;
    void PauseBtnClick();
    void ResumeBtnClick();
    void PauseRetryBtnClick();
    void PauseMenuBtnClick();
    bool paused() const { return paused_; }
    static void describePause(ts::Describe<GamePlayScript>& d);
    // Starts decoding the next level's two pictures, so that its board needs no PNG decoding.
    void prefetchNextLevel() const;

  private:
    // False once the level turned out unplayable (bad line, missing template): the scene is
    // on its way back to level selection and nothing else runs.
    bool boardReady_ = true;

    int32_t levelNumber() const;
    std::string levelText() const;
    void abandonLevel(const std::string& why);
    // Whether enough of the board's differences can be found by a tap (logged when not).
    bool canBeWon() const;
    ts::Object* addMarker(const char* templatePath, ts::Object& parent, ts::Vec3 position);
    void zoomOutStep();

    bool tapGateOpen() const;
    void judgeTap();
    void newFindOnCircle(ts::Object& marker);
    void newFindOnBox(ts::Object& marker, ts::Object& ring, ts::Vec2 p);
    void afterNewFind();
    void miss(ts::Vec2 p);
    void refreshHeader();

    // Hints.
    bool levelEndRunning() const;
    void revealHint(ts::Object& marker);
    void noHintsRoute();
    ts::Task waitFalseShowHint();
    ts::Task WaitTrueShowHint();
    ts::Task WaitFalseIsNotAnyClick();
    ts::Task GetRequest(std::string uri);

    // Navigation.
    bool rateUsInterrupts(const char* exit);
    void resumeInterruptedExit();
    void goToNextLevel();
    bool onLastLevel() const;
    ts::Task WaitManuBtn();
    ts::Task WaitWinNext();
    ts::Task WaitRetry();
    ts::Task GetRequestPlus(std::string uri);

    // The pause panel.
    bool paused_ = false;
    bool notAnyClickBeforePause_ = false;
    bool anyPanelShown() const;
    void endPause();

    // The daily level: it ends on its own panel and leads home, where it was started.
    bool playingDaily() const;
    bool won() const;  // the win panel or the daily's is up
    int exitScene() const;
    void showDailyEnd();
    ts::Task DailyCelebration();

    // The missed differences after a loss.
    std::vector<ts::Ref<ts::Object>> missedRings_;
    ts::Ref<ts::Object> missedSheet_;
    double missedUntil_ = 0;
    void missedFrame();
    void hideMissed();
};
