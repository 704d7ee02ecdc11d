// Judging single taps: new finds on circle and box markers, taps on found differences, on
// other colliders and on nothing; the gate; the header labels.
#include "platform/physics2d/Colliders.h"
#include "state/Glob.h"
#include "state/StoredKeys.h"
#include "tests/level_play/PlayFixture.h"

namespace play {
namespace {

// Sends single taps at level 1 and checks what each one does to markers, dots, hearts, sounds,
// vibration and the win or lose state. Setup finishes the intro, since taps are judged only during
// play; a test that needs a clean board or another level starts it again.
// GamePlayScript::ishitsingle is the shared sign of a tap waiting to be judged: it clears once the
// tap is handled and stays set while something holds judging back. The last tests check the header
// labels, which follow the stored hint count and the current language.
class TapTest : public PlayTest {
  protected:
    void SetUp() override { play(0); }

    // Looks at direct children only, so it also proves which parent an effect was put under.
    // Destroyed ones are left out, which lets the tests check that an effect has ended.
    std::vector<ts::Object*> effectsUnder(ts::Object& parent, const std::string& name) {
        std::vector<ts::Object*> found;
        for (ts::Object* c : parent.children())
            if (c->name() == name && !c->isDestroyed()) found.push_back(c);
        return found;
    }
    // The picture's parent is the object that pinching scales, so effects placed under it grow and
    // move with the picture.
    ts::Object& zoomOf(ts::Object& picture) { return *picture.parent(); }
};

TEST_F(TapTest, NewFindOnACircleMarksBothPictures) {
    for (bool onOriginal : {true, false}) {
        SCOPED_TRACE(onOriginal);
        // The first round has already found difference 1, so the level is replayed; otherwise the
        // second tap would land on a found difference.
        if (!onOriginal) play(0);
        tapMarker(onOriginal ? original() : different(), 1);
        ts::Object& a = marker(original(), 1);
        ts::Object& b = marker(different(), 1);
        EXPECT_EQ(alpha(a), 1.0f);
        EXPECT_EQ(alpha(b), 1.0f);
        EXPECT_EQ(triggers(a, "IsFill"), 1);
        EXPECT_EQ(triggers(b, "IsFill"), 1);
        EXPECT_EQ(game().hitobjname, "CircleImg1");
        EXPECT_EQ(game().winCount, 1);
        // Despite its name, losecount holds the hearts left: it starts at 3 and a find leaves it
        // alone.
        EXPECT_EQ(game().losecount, 3);
        // Dots turn white from the left by number of finds, not by which difference was found:
        // finding number 1 fills dot 0.
        EXPECT_EQ(spritePath(dot(0)), "ui/dot_white");
        EXPECT_EQ(spritePath(dot(1)), "ui/dot_black");
        EXPECT_EQ(as1().lastPlayed(), "sounds/find");
        EXPECT_FALSE(GamePlayScript::ishitsingle);

        for (ts::Object* picture : {&original(), &different()}) {
            auto fx = effectsUnder(zoomOf(*picture), "Explosion09");
            ASSERT_EQ(fx.size(), 1u);
            // Both effects are expected at the same local position although only one picture was
            // tapped, so the other picture's place comes from the marker and not from the finger.
            EXPECT_EQ(fx[0]->localPosition, (ts::Vec3{250, -150, 0}));
        }
        h.runFor(2.0);
        EXPECT_TRUE(effectsUnder(zoomOf(original()), "Explosion09").empty());
        EXPECT_TRUE(effectsUnder(zoomOf(different()), "Explosion09").empty());
    }
}

TEST_F(TapTest, NewFindOnABoxMovesBothRingsToTheTappedSpot) {
    // The box of difference 2 spans x 0..200, y 40..160; tap off its centre.
    ts::Vec2 spot = onPicture(different(), 170, 60);
    h.tapWorld(spot);
    // A box marker keeps its ring on child 0, while a circle marker carries the image and animator
    // itself.
    ts::Object& ring = *marker(different(), 2).child(0);
    ts::Object& twin = *marker(original(), 2).child(0);
    EXPECT_NEAR(ring.worldPosition().x, spot.x, 1e-4);
    EXPECT_NEAR(ring.worldPosition().y, spot.y, 1e-4);
    // The box centre is x (0 + 200) / 2 = 100 and y (40 + 160) / 2 = 100, so a tap at 170, 60 puts
    // the ring 70 right of it and 40 below.
    EXPECT_NEAR(twin.localPosition.x, 70, 1e-3);
    EXPECT_NEAR(twin.localPosition.y, -40, 1e-3);
    EXPECT_EQ(twin.localPosition, ring.localPosition);
    EXPECT_EQ(triggers(ring, "IsFill"), 1);
    EXPECT_EQ(triggers(twin, "IsFill"), 1);
    EXPECT_EQ(alpha(twin), 1.0f);
    EXPECT_EQ(game().winCount, 1);
    for (ts::Object* r : {&ring, &twin}) {
        // Three steps up from the ring: its marker, the picture, then the zoomed parent that holds
        // the effects.
        auto fx = effectsUnder(*r->parent()->parent()->parent(), "Explosion09");
        ASSERT_EQ(fx.size(), 1u);
        EXPECT_NEAR(fx[0]->worldPosition().x, r->worldPosition().x, 1e-4);
        EXPECT_NEAR(fx[0]->worldPosition().y, r->worldPosition().y, 1e-4);
    }

    // Elsewhere in the same box: a found difference; the ring stays where it is.
    ts::Vec3 before = ring.localPosition;
    // The spot 20, 150 is still inside the box. A ring that followed this tap would move to -80,
    // 50 from the centre.
    tapOn(different(), 20, 150);
    EXPECT_EQ(ring.localPosition, before);
    EXPECT_EQ(triggers(ring, "IsGo"), 1);
    EXPECT_EQ(triggers(twin, "IsGo"), 0);
    EXPECT_EQ(game().winCount, 1);
}

TEST_F(TapTest, TapOnAFoundDifferenceOnlyWigglesThatMarker) {
    tapMarker(original(), 0);
    // The find has already played its sound, so the count is kept to show that the second tap adds
    // none.
    int sounds = as1().playCount();
    tapMarker(different(), 0);
    EXPECT_EQ(triggers(marker(different(), 0), "IsGo"), 1);
    EXPECT_EQ(triggers(marker(original(), 0), "IsGo"), 0);
    // This one trigger dates from the find, which filled the ring on both pictures; the repeated
    // tap must not fill it again.
    EXPECT_EQ(triggers(marker(different(), 0), "IsFill"), 1);
    EXPECT_EQ(game().winCount, 1);
    EXPECT_EQ(game().losecount, 3);
    EXPECT_EQ(spritePath(dot(1)), "ui/dot_black");
    EXPECT_EQ(as1().playCount(), sounds);
    EXPECT_FALSE(GamePlayScript::ishitsingle);
}

TEST_F(TapTest, TapOnAnotherColliderChangesNothing) {
    for (const char* path : {"Canvas/Header", "Canvas/Between", "Canvas/Footer/Showhinbutton"}) {
        SCOPED_TRACE(path);
        h.tapWorld(h.find(path)->worldPosition().xy() + ts::Vec2{1.0f, 0.1f});
        // The level is not restarted between the paths, so a heart lost on one of them would also
        // show in the next rounds.
        EXPECT_EQ(game().losecount, 3);
        EXPECT_EQ(game().winCount, 0);
        EXPECT_FALSE(GamePlayScript::ishitsingle);
    }
    EXPECT_EQ(as1().playCount(), 0);
    EXPECT_TRUE(h.engine().services().device().calls.empty());
}

TEST_F(TapTest, MissCostsTheLastRedHeart) {
    ts::Vec2 spot = onPicture(original(), 400, 300);
    h.tapWorld(spot);
    EXPECT_EQ(game().losecount, 2);
    // The heart that turns white has the index of the new count: going from 3 to 2 changes heart
    // 2, the next miss heart 1.
    EXPECT_EQ(spritePath(heart(2)), "ui/heart_white");
    EXPECT_EQ(spritePath(heart(1)), "ui/heart_red");
    EXPECT_EQ(as1().lastPlayed(), "sounds/wrong");
    EXPECT_EQ(h.engine().services().device().calls, (std::vector<std::string>{"vibrate"}));
    EXPECT_FALSE(GamePlayScript::ishitsingle);
    // Under the third ancestor of the original picture, at the tapped point.
    auto wrong = effectsUnder(*h.find("Canvas/Board"), "WrongImg");
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_NEAR(wrong[0]->worldPosition().x, spot.x, 1e-4);
    EXPECT_NEAR(wrong[0]->worldPosition().y, spot.y, 1e-4);
    h.runFor(2.0);
    EXPECT_TRUE(effectsUnder(*h.find("Canvas/Board"), "WrongImg").empty());

    Glob::isVibrate = false;
    missOnce();
    EXPECT_EQ(spritePath(heart(1)), "ui/heart_white");
    // The single call is the first miss's vibration; with vibration off the second miss still
    // costs a heart but adds no call.
    EXPECT_EQ(h.engine().services().device().calls.size(), 1u);
}

TEST_F(TapTest, ThirdMissStartsTheLoseSequenceInTheSameFrame) {
    missOnce();
    missOnce();
    EXPECT_FALSE(GamePlayScript::isStop);
    missOnce();
    EXPECT_EQ(game().losecount, 0);
    EXPECT_EQ(spritePath(heart(0)), "ui/heart_white");
    EXPECT_EQ(as1().lastPlayed(), "sounds/wrong");
    // No frame is stepped after the tap helper returns, so the stop must be set by the judging
    // itself and not by a later step of the lose sequence.
    EXPECT_TRUE(GamePlayScript::isStop);
    EXPECT_EQ(h.engine().services().device().calls.size(), 3u);
    // Play is stopped: a fourth tap is not judged.
    missOnce();
    EXPECT_EQ(game().losecount, 0);
}

TEST_F(TapTest, FifthFindStartsTheWinSequenceInTheSameFrame) {
    for (int k : {0, 1, 3, 4}) tapMarker(original(), k);
    EXPECT_FALSE(GamePlayScript::isStop);
    // Four finds must not end the level. The fifth goes to the centre of the box, so a box find
    // counts towards the win like a circle find.
    h.tapWorld(onPicture(original(), 100, 100));  // the box
    EXPECT_EQ(game().winCount, 5);
    EXPECT_EQ(spritePath(dot(4)), "ui/dot_white");
    EXPECT_EQ(as1().lastPlayed(), "sounds/find");
    EXPECT_TRUE(GamePlayScript::isStop);
    // Play stops at once but the win panel comes later, so a tap in between must already be
    // refused, as the miss below shows.
    EXPECT_FALSE(game().WinCan->activeSelf());
    missOnce();
    EXPECT_EQ(game().losecount, 3);
}

TEST_F(TapTest, PendingTapWaitsWhileAPanelIsShown) {
    for (const char* panel : {"Canvas/ShopCan", "Canvas/ShopNotInternet"}) {
        SCOPED_TRACE(panel);
        play(0);
        h.find(panel)->setActive(true);
        tapMarker(original(), 0);
        // Ten frames give the waiting tap every chance to be judged; it must still be pending with
        // its marker invisible.
        h.step(10);
        EXPECT_TRUE(GamePlayScript::ishitsingle);
        EXPECT_EQ(alpha(marker(original(), 0)), 0.0f);
        h.find(panel)->setActive(false);
        // One frame after the panel goes the kept tap is judged, with no new touch.
        h.step();
        EXPECT_FALSE(GamePlayScript::ishitsingle);
        EXPECT_EQ(alpha(marker(original(), 0)), 1.0f);
    }
    // A new press clears what was pending.
    h.find("Canvas/ShopCan")->setActive(true);
    tapMarker(original(), 1);
    // Only the press is sent, without a release, because a complete tap would leave the flag set
    // again.
    h.input().down(0, h.worldToScreen(marker(original(), 1).worldPosition().xy()));
    h.step();
    EXPECT_FALSE(GamePlayScript::ishitsingle);
}

TEST_F(TapTest, NoJudgingWhileTapsAreBlocked) {
    // Both flags are set by hand, so only the block decides the outcome: a judged tap would have
    // cleared ishitsingle within these frames.
    GamePlayScript::ishitsingle = true;
    GamePlayScript::isnotanyclick = true;
    h.step(3);
    EXPECT_TRUE(GamePlayScript::ishitsingle);
    EXPECT_EQ(game().losecount, 3);
}

TEST_F(TapTest, HeaderShowsLevelAndHintsEveryFrame) {
    // Level indices count from 0 and the header from 1, so index 0 reads as level 1.
    EXPECT_EQ(game().TopLvlText->text, "Level : 1");
    EXPECT_EQ(game().TopTipsText->text, "0");
    ts::Prefs::setInt(StoredKeys::kTipsCount, 7);
    h.step();
    EXPECT_EQ(game().TopTipsText->text, "7");

    // Also during the intro and behind the level-end panels, in the current language.
    ts::localization().setCurrentLanguage("Chinese (Simplified)");
    // Only starts the level without waiting for the intro, so the next check reads the header
    // while the intro is still running.
    startLevel(1);
    EXPECT_EQ(game().TopLvlText->text, "关卡 : 2");
    finishIntro();
    for (int i = 0; i < 3; ++i) missOnce();
    h.runFor(2.5);
    ASSERT_TRUE(game().LoseCan->activeSelf());
    // The count changes after the lose panel has come up, so the label can only match if it is
    // still refreshed behind the panel.
    ts::Prefs::setInt(StoredKeys::kTipsCount, 3);
    h.step();
    EXPECT_EQ(game().TopTipsText->text, "3");
}

// A table with a whole header phrase lets each language place the number; one without it, or
// with a phrase that has no place for the number, keeps the plain "term : number" form.
TEST_F(TapTest, HeaderPhrasePlacesTheLevelNumber) {
    struct Case {
        const char* phrases;  // the "LevelNumber" entry, or nothing
        const char* language;
        const char* header;
    };
    // The fragment ends in a comma because it is spliced in front of the "Level" entry; a case
    // without it still gives valid JSON.
    const char* kBoth =
        R"j("LevelNumber": {"English": "Level : {0}", "Chinese (Simplified)": "第{0}关"},)j";
    // The level index is 1, so the number is 2. In the third case the Chinese header comes from
    // the English phrase, "{0}. Level" giving "2. Level". In the fourth the phrase has no {0}, so
    // the plain form is built from the "Level" term.
    const Case cases[] = {
        {kBoth, "Chinese (Simplified)", "第2关"},
        {kBoth, "English", "Level : 2"},
        {R"j("LevelNumber": {"English": "{0}. Level", "Chinese (Simplified)": ""},)j",
         "Chinese (Simplified)", "2. Level"},
        {R"j("LevelNumber": {"English": "Level", "Chinese (Simplified)": "关卡"},)j",
         "Chinese (Simplified)", "关卡 : 2"},
        {"", "Chinese (Simplified)", "关卡 : 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phrases) + " " + c.language);
        // The table is loaded before the language is chosen and the level started, so the header
        // is built from the new terms.
        ASSERT_TRUE(ts::localization().loadText(
            std::string(R"j({"languages": ["English", "Chinese (Simplified)"], "terms": {)j") +
            c.phrases + R"j("Level": {"English": "Level", "Chinese (Simplified)": "关卡"}}})j"));
        ASSERT_TRUE(ts::localization().setCurrentLanguage(c.language));
        startLevel(1);
        EXPECT_EQ(game().TopLvlText->text, c.header);
    }
}

TEST_F(TapTest, SixDifferencesAreWonAtTheFifthFind) {
    play(2);
    // Even numbers are tapped on the original and odd ones on the other picture, so finds from
    // both add up to one count.
    for (int k = 0; k < 5; ++k) tapMarker(k % 2 ? different() : original(), k);
    EXPECT_TRUE(GamePlayScript::isStop);
    h.runFor(2.0);
    EXPECT_TRUE(game().WinCan->activeSelf());
    // Difference 5 was never tapped, and winning must not reveal it: its ring, on child 0 as with
    // a box, stays transparent.
    EXPECT_EQ(alpha(*marker(original(), 5).child(0)), 0.0f);
}

}  // namespace
}  // namespace play
