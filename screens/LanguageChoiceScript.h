// A row of two buttons, "English" and "简体中文", each named in its own language so that a
// player who cannot read the current one still finds theirs. The chosen one stands out.
#pragma once

#include "platform/engine/Api.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"

class LanguageChoiceScript : public ts::Controller {
    TS_CONTROLLER(LanguageChoiceScript)
  public:
    static void describe(ts::Describe<LanguageChoiceScript>& d);
    void frame() override;

    ts::Ref<ts::Image> EnglishImg;
    ts::Ref<ts::Image> ChineseImg;
    ts::Ref<ts::Label> EnglishText;
    ts::Ref<ts::Label> ChineseText;
    ts::Sprite Chosen;
    ts::Sprite NotChosen;

    void EnglishBtnClick();
    void ChineseBtnClick();

  private:
    void pick(int32_t language);
};
