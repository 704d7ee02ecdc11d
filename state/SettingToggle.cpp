/*
 * Keeps flag, picture and stored key in step: flip() derives the key from the flag, sync() the
 * flag from the key.
 */
#include "state/SettingToggle.h"

#include "platform/engine/Api.h"
#include "state/SoundManager.h"

namespace {

void show(const SettingToggle& t) {
    t.image.sprite = t.flag ? t.onSprite : t.offSprite;
}

}  // namespace

void SettingToggle::flip() const {
    SoundManager::playClick();
    flag = !flag;
    show(*this);
    ts::Prefs::setInt(key, flag ? 0 : 1);
}

void SettingToggle::sync() const {
    flag = ts::Prefs::getInt(key) == 0;
    show(*this);
}
