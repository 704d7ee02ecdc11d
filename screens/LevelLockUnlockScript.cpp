/*
 * Binds one list button to a level and keeps its labels current. Both start() and the list's
 * recycling go through show(), which sets the index and the lock; frame() then rewrites number and
 * stars from lvlno and the stored values.
 */
#include "screens/LevelLockUnlockScript.h"

#include "platform/log/Log.h"
#include "state/Levels.h"
#include "state/StoredKeys.h"

void LevelLockUnlockScript::describe(ts::Describe<LevelLockUnlockScript>& d) {
    d.field("lvlno", &LevelLockUnlockScript::lvlno)
        .field("LvlText", &LevelLockUnlockScript::LvlText)
        .field("LockImg", &LevelLockUnlockScript::LockImg);
}

std::string LevelLockUnlockScript::coinKey() const {
    return StoredKeys::levelStars(lvlno);
}

void LevelLockUnlockScript::start() {
    show(lvlno);
}

void LevelLockUnlockScript::show(int32_t index) {
    lvlno = index;
    // The lock appears only above the stored count: with 20 stored, index 20 is still open and 21
    // is locked.
    LockImg->object().setActive(ts::Prefs::getInt(StoredKeys::kLvlCount) < lvlno);
    ts::Prefs::setDefault(coinKey(), 0);
    // Fills the labels at once, so a recycled button doesn't show its former level's words.
    frame();
}

void LevelLockUnlockScript::frame() {
    LvlText->text = std::to_string(Levels::numberOf(lvlno));
    if (ts::Label* stars = starsLabel())
        stars->text = std::to_string(ts::Prefs::getInt(coinKey())) + "/5";
}

ts::Label* LevelLockUnlockScript::starsLabel() {
    ts::Object* holder = object().child(1);
    ts::Object* target = holder != nullptr ? holder->child(1) : nullptr;
    ts::Label* label = target != nullptr ? target->get<ts::Label>() : nullptr;
    if (label == nullptr && !reportedMissingStars_) {
        // Said once per button: the frame step would otherwise repeat it sixty times a second.
        reportedMissingStars_ = true;
        ts::log::error(object().name() + ": level button has no stars label on child 1 of child 1");
    }
    return label;
}
