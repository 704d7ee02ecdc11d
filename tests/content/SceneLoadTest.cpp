// Each shipped scene loads with the real content and controllers, and every reference and
// listener that the scene file names ends up bound to the object the file names.
#include <map>
#include <set>

#include "ContentFixture.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Controller.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Button.h"
#include "state/SceneTable.h"

namespace content_test {
namespace {

struct Binding {
    std::string objectPath;  // the controller's object
    std::string type;        // the controller class
    std::string field;
    Json value;
};

struct Listener {
    std::string buttonPath;
    std::string target;
    std::string method;  // "Class.Method"
};

// A member of a scene object, or an empty one: the file stores only what differs from defaults.
const Json& member(const Json& o, const char* key) {
    static const Json kNone = Json::array();
    auto it = o.find(key);
    return it == o.end() ? kNone : *it;
}

void collect(const Json& o, const std::string& path, std::vector<Binding>& bindings,
             std::vector<Listener>& listeners) {
    for (const auto& c : member(o, "components")) {
        std::string type = c["type"].get<std::string>();
        if (type == "Button") {
            for (const auto& l : member(c, "onClick"))
                listeners.push_back({path, l["target"], l["method"]});
        } else if (ts::ClassRegistry::instance().find(type) != nullptr) {
            for (const auto& [k, v] : member(c, "fields").items())
                bindings.push_back({path, type, k, v});
        }
    }
    for (const auto& child : member(o, "children"))
        collect(child, path + "/" + child["name"].get<std::string>(), bindings, listeners);
}

ts::Controller* controllerOn(ts::Object* o, const std::string& type) {
    return o == nullptr ? nullptr : dynamic_cast<ts::Controller*>(o->getByType(type));
}

struct SceneCase {
    int index;
    std::vector<int> before;  // scenes loaded first, as the game reaches this one
};

class SceneLoadTest : public ContentTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneLoadTest, LoadsCleanlyAndBindsEverythingItNames) {
    const SceneCase& sc = GetParam();
    auto h = makeHarness();
    ts::log::LogCapture cap;
    for (int i : sc.before) h->loadScene(i);
    h->loadScene(sc.index);
    h->step(3);
    ASSERT_EQ(h->engine().scene().index, sc.index) << ::testing::PrintToString(cap.lines());
    EXPECT_EQ(problemLines(cap), std::vector<std::string>{});

    Json doc = readJson(kContent / kScenes[size_t(sc.index)]);
    std::vector<Binding> bindings;
    std::vector<Listener> listeners;
    for (const auto& root : doc["objects"])
        collect(root, root["name"].get<std::string>(), bindings, listeners);
    ASSERT_FALSE(bindings.empty());

    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.objectPath + " " + b.type + "." + b.field);
        ts::Controller* ctrl = controllerOn(h->find(b.objectPath), b.type);
        ASSERT_NE(ctrl, nullptr);
        const ts::FieldInfo* f = ctrl->classInfo().field(b.field);
        ASSERT_NE(f, nullptr);
        if (f->kind == ts::FieldKind::Object || f->kind == ts::FieldKind::Component) {
            ts::Object* expected = h->find(b.value.get<std::string>());
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(f->boundObject(*ctrl), expected);
        } else if (f->kind == ts::FieldKind::Sprite) {
            EXPECT_NE(h->engine().services().resources().sprite(b.value.get<std::string>()),
                      nullptr);
        } else if (f->kind == ts::FieldKind::Clip) {
            EXPECT_NE(h->engine().services().resources().audioClip(b.value.get<std::string>()),
                      nullptr);
        }
    }
    // Every required reference of every controller in the file is bound.
    std::set<std::pair<std::string, std::string>> bound;
    for (const Binding& b : bindings) bound.insert({b.objectPath + "|" + b.type, b.field});
    for (const Binding& b : bindings) {
        const ts::ClassInfo* info = ts::ClassRegistry::instance().find(b.type);
        for (const ts::FieldInfo& f : info->fields) {
            if (!f.required) continue;
            EXPECT_TRUE(bound.contains({b.objectPath + "|" + b.type, f.name}))
                << b.type << "." << f.name << " on " << b.objectPath;
        }
    }

    std::map<std::string, int> seen;
    for (const Listener& l : listeners) {
        SCOPED_TRACE(l.buttonPath + " -> " + l.method);
        ts::Object* o = h->find(l.buttonPath);
        ASSERT_NE(o, nullptr);
        auto* button = o->get<ts::Button>();
        ASSERT_NE(button, nullptr);
        int k = seen[l.buttonPath]++;
        ASSERT_LT(size_t(k), button->onClick.size());
        const auto& bound = button->onClick[size_t(k)];
        EXPECT_EQ(bound.name, l.method);
        std::string cls = l.method.substr(0, l.method.find('.'));
        EXPECT_EQ(bound.target.get(), controllerOn(h->find(l.target), cls));
        EXPECT_NE(bound.method, nullptr);
    }
}

// Names every class and member that the scene and template files use but the controllers do not
// describe, all at once (a scene load stops at the first).
TEST_F(ContentTest, EveryControllerMemberNamedInContentExists) {
    std::vector<std::filesystem::path> files;
    for (const auto& s : kScenes) files.push_back(kContent / s);
    for (const auto& e : std::filesystem::directory_iterator(kContent / "resources"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::set<std::string> unknown;
    for (const auto& file : files) {
        Json doc = readJson(file);
        std::vector<Binding> bindings;
        std::vector<Listener> listeners;
        for (const auto& root : doc["objects"]) collect(root, "", bindings, listeners);
        for (const Binding& b : bindings)
            if (ts::ClassRegistry::instance().find(b.type)->field(b.field) == nullptr)
                unknown.insert(b.type + "." + b.field + " (field)");
        for (const Listener& l : listeners) {
            std::string cls = l.method.substr(0, l.method.find('.'));
            const ts::ClassInfo* info = ts::ClassRegistry::instance().find(cls);
            if (info == nullptr)
                unknown.insert(cls + " (class)");
            else if (info->method(l.method.substr(cls.size() + 1)) == nullptr)
                unknown.insert(l.method + " (method)");
        }
    }
    std::string list;
    for (const auto& u : unknown) list += "\n  " + u;
    EXPECT_TRUE(unknown.empty()) << "not described by their class:" << list;
}

// The home screen again after level selection: its managers are already alive, so the new
// copies must go without a trace.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoadTest,
                         ::testing::Values(SceneCase{0, {}}, SceneCase{1, {}}, SceneCase{2, {1}},
                                           SceneCase{3, {1, 2}}, SceneCase{1, {1, 2}}),
                         [](const auto& info) {
                             std::string name = "Scene" + std::to_string(info.param.index);
                             for (int i : info.param.before) name += "After" + std::to_string(i);
                             return name;
                         });

TEST_F(ContentTest, ReturningHomeKeepsOneOfEachManager) {
    auto h = makeHarness();
    h->loadScene(SceneTable::kHome);
    h->loadScene(SceneTable::kLevelSelection);
    h->loadScene(SceneTable::kHome);
    h->step(2);
    for (const char* name : {"SoundManager", "ADManager", "Halvorix"}) {
        int alive = 0;
        for (ts::Object* r : h->engine().roots())
            if (r->name() == name && !r->isDestroyed()) ++alive;
        EXPECT_EQ(alive, 1) << name;
    }
}

}  // namespace
}  // namespace content_test

namespace content_test {
namespace {

// While a screen shows, the art of the screen it leads to decodes in the background, so that
// the next screen's first frame does not decode it on the main thread: home decodes level
// selection's (and its level buttons'), level selection the level screen's large art.
TEST_F(ContentTest, ScreensDecodeTheArtOfTheScreenTheyLeadToAhead) {
    struct Case {
        int scene;
        std::vector<const char*> art;
    };
    for (const Case& c :
         {Case{SceneTable::kHome, {"ui/header_bar", "ui/scroll_track", "ui/icon_lock"}},
          Case{SceneTable::kLevelSelection,
               {"ui/intro_card", "ui/panel_large", "ui/picture_frame"}}}) {
        auto h = makeHarness();
        h->loadScene(c.scene);
        h->step(2);
        ts::BackgroundLoader::instance().drain();
        for (const char* art : c.art) {
            ts::Sprite picture = h->engine().services().resources().sprite(art);
            ASSERT_NE(picture, nullptr) << art;
            EXPECT_TRUE(picture->isDecoded()) << art << " from scene " << c.scene;
        }
    }
}

}  // namespace
}  // namespace content_test
