/*
 * Swaps a panel's words between those its scene gave it and a no-hints message with a countdown.
 * load() saves the scene's terms, frame() picks the set by the stored hint count, and outOfHints_
 * remembers which set is up so that the scene's words are put back once.
 */
#include "screens/NotInternet.h"

#include "level_play/GamePlayScript.h"
#include "platform/l10n/Localization.h"
#include "state/FreeHints.h"
#include "state/Phrase.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"
#include "state/StoredKeys.h"
#include "state/WallClock.h"

void NotInternet::describe(ts::Describe<NotInternet>& d) {
    d.optionalField("Title", &NotInternet::Title)
        .optionalField("Line1", &NotInternet::Line1)
        .optionalField("Line2", &NotInternet::Line2)
        .method("OkButtonOnClick", &NotInternet::OkButtonOnClick);
}

void NotInternet::load() {
    own_ = {Title ? Title->term : "", Line1 ? Line1->term : "", Line2 ? Line2->term : ""};
}

void NotInternet::setTerm(ts::Ref<ts::Label>& label, const std::string& term) {
    // Without the equality test, a panel left open would ask for a new translation every frame.
    if (!label || label->term == term) return;
    label->term = term;
    label->termRevision = 0;  // translated again in this frame's effects step
}

// Runs while the panel shows: the words follow the stock (a free hint or a reward may arrive
// while it is open) and the countdown ticks.
void NotInternet::frame() {
    // Runs before the count is read, so a hint it adds changes the words in this same frame.
    FreeHints::update();
    const bool out = ts::Prefs::getInt(StoredKeys::kTipsCount) == 0;
    if (out) {
        setTerm(Title, kNoHintsTitle);
        setTerm(Line1, kNoHintsMessage1);
        if (Line2) {
            std::optional<int64_t> left = FreeHints::secondsLeft();
            Line2->term.clear();
            // This text changes each second, so it is written directly rather than through
            // setTerm(); with no time known, the full interval is shown.
            Line2->text = phraseWith(kNoHintsMessage2,
                                     WallClock::countdown(left.value_or(FreeHints::kEverySeconds)));
        }
    } else if (outOfHints_) {
        setTerm(Title, own_.title);
        setTerm(Line1, own_.line1);
        setTerm(Line2, own_.line2);
    }
    outOfHints_ = out;
}

void NotInternet::OkButtonOnClick() {
    SoundManager::playClick();
    object().setActive(false);
    if (ts::Scenes::currentName() == SceneTable::kGamePlaySceneName) {
        GamePlayScript::isnotanyclick = false;
    }
}
