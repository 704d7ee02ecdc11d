// The short messages of the shipped scenes: what a link that nothing opens, a share to the
// clipboard and a missing mail program say, in both languages, for two seconds, across a
// scene change.
#include "ContentFixture.h"
#include "platform/device/Device.h"
#include "platform/l10n/Localization.h"
#include "platform/scene/Label.h"
#include "state/GameSettings.h"
#include "state/ToastScript.h"

namespace content_test {
namespace {

constexpr const char* kBubble = "Canvas/Toast/Bubble";

class ToastTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        h = makeHarness();
        h->loadScene(SceneTable::kHome);
        h->step(3);
    }
    bool shown() const {
        ts::Object* bubble = h->find(kBubble);
        return bubble != nullptr && bubble->activeInHierarchy();
    }
    std::string line(int n) const {
        ts::Object* o = h->find(std::string(kBubble) + "/Line" + std::to_string(n));
        return o != nullptr && o->activeInHierarchy() ? o->get<ts::Label>()->text : "";
    }
    void click(const std::string& path) { ASSERT_TRUE(h->clickPath(path)) << path; }

    std::unique_ptr<ts::Harness> h;
};

TEST_F(ToastTest, EachFailureOrQuietSuccessSaysWhatHappenedForTwoSeconds) {
    ts::DeviceServices& device = h->engine().services().device();
    device.opensLinks = false;
    device.shares = ts::Shared::Clipboard;
    EXPECT_FALSE(shown());

    click("Canvas/EnglishButton/SettingButton");
    h->step();
    click("Canvas/SettingCan/Card/Links/ShareButton");
    h->step(2);  // the share waits for the end of its frame
    EXPECT_TRUE(shown());
    EXPECT_EQ(line(1), "Link copied");
    EXPECT_EQ(line(2), "");
    h->runFor(1.5);
    EXPECT_TRUE(shown());
    h->runFor(0.6);
    EXPECT_FALSE(shown());

    click("Canvas/SettingCan/Card/Links/SupportButton");
    h->step();
    EXPECT_EQ(line(1), "No mail program found: write to");
    EXPECT_EQ(line(2), GameSettings::supportEmail);

    // A share sheet and an opened link speak for themselves.
    h->runFor(2.1);
    device.opensLinks = true;
    device.shares = ts::Shared::Sheet;
    click("Canvas/SettingCan/Card/Links/SupportButton");
    click("Canvas/SettingCan/Card/Links/ShareButton");
    h->step(2);
    EXPECT_FALSE(shown());

    // In Chinese.
    device.opensLinks = false;
    click("Canvas/SettingCan/Card/LanguageRow/ChineseChoice");
    click("Canvas/SettingCan/Card/Links/RateButton");
    h->step();
    click("Canvas/RateUsCan/Card/RateNowButton");
    h->step();
    EXPECT_EQ(line(1), "未找到浏览器，请访问：");
    EXPECT_EQ(line(2), GameSettings::storePageUrl);
}

// A rate-now at the end of a level leaves the level at once: its message shows in the next
// scene for what is left of its two seconds.
TEST_F(ToastTest, AMessageOutlivesTheSceneItWasShownIn) {
    ToastScript::show("LinkCopied");
    h->runFor(0.5);
    h->loadScene(SceneTable::kLevelSelection);
    h->step(2);
    EXPECT_TRUE(shown());
    EXPECT_EQ(line(1), "Link copied");
    h->runFor(1.6);
    EXPECT_FALSE(shown());
    h->loadScene(SceneTable::kHome);
    h->step(2);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace content_test
