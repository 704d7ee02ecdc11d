/*
 * Each frame updates the free hints first and writes the label afterwards, so the text reflects
 * the stock after any grant.
 */
#include "state/FreeHintClock.h"

#include "platform/scene/Label.h"
#include "state/FreeHints.h"
#include "state/Phrase.h"
#include "state/StoredKeys.h"
#include "state/WallClock.h"

void FreeHintClock::describe(ts::Describe<FreeHintClock>&) {}

void FreeHintClock::frame() {
    const int64_t now = WallClock::now();
    FreeHints::update(now);
    auto* label = object().get<ts::Label>();
    if (label == nullptr) return;
    std::optional<int64_t> left = FreeHints::secondsLeft(now);
    // A wait also runs at a stock of 1 or 2, hence the separate test for zero.
    if (left && ts::Prefs::getInt(StoredKeys::kTipsCount) == 0)
        label->text = phraseWith(kTerm, WallClock::countdown(*left));
    else
        label->text.clear();
}
