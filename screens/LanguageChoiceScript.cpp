/*
 * Paints two language choices as chosen or not, and passes the player's pick on. No copy of the
 * choice is kept here: each frame reads the display language again, and a click stores the new one
 * and repaints through the same path.
 */
#include "screens/LanguageChoiceScript.h"

#include "state/DisplayLanguage.h"
#include "state/SoundManager.h"

namespace {

const ts::Color kChosenText{1.0f, 1.0f, 1.0f, 1.0f};
// Bytes scaled to the 0 to 1 range: 0x5B is 91, and 91 / 255 is about 0.36.
const ts::Color kOtherText{0x5B / 255.0f, 0x3A / 255.0f, 0x29 / 255.0f, 1.0f};

void show(ts::Image& image, ts::Label& text, bool chosen, const ts::Sprite& on,
          const ts::Sprite& off) {
    image.sprite = chosen ? on : off;
    text.color = chosen ? kChosenText : kOtherText;
}

}  // namespace

void LanguageChoiceScript::describe(ts::Describe<LanguageChoiceScript>& d) {
    using L = LanguageChoiceScript;
    d.field("EnglishImg", &L::EnglishImg)
        .field("ChineseImg", &L::ChineseImg)
        .field("EnglishText", &L::EnglishText)
        .field("ChineseText", &L::ChineseText)
        .field("Chosen", &L::Chosen)
        .field("NotChosen", &L::NotChosen)
        .method("EnglishBtnClick", &L::EnglishBtnClick)
        .method("ChineseBtnClick", &L::ChineseBtnClick);
}

// Every frame, like the other labels that show stored values: the language may also change
// from the other panel or the command line's pick.
void LanguageChoiceScript::frame() {
    const bool chinese = DisplayLanguage::chinese();
    // The two calls take opposite flags, so exactly one choice is highlighted.
    show(*EnglishImg, *EnglishText, !chinese, Chosen, NotChosen);
    show(*ChineseImg, *ChineseText, chinese, Chosen, NotChosen);
}

void LanguageChoiceScript::EnglishBtnClick() {
    pick(DisplayLanguage::kEnglish);
}

void LanguageChoiceScript::ChineseBtnClick() {
    pick(DisplayLanguage::kChinese);
}

void LanguageChoiceScript::pick(int32_t language) {
    SoundManager::playClick();
    DisplayLanguage::choose(language);
    // Repaints at once; it has to follow choose(), since frame() reads the language back.
    frame();
}
