// The engine's object model, frame order, timed tasks, delayed calls, scene loading and hit
// testing, driven headless with fixed frames.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/StaticReset.h"
#include "platform/engine/DrawListBuilder.h"
#include "platform/fx/Animator.h"
#include "platform/java/GameMessages.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Colliders.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/ScrollView.h"
#include "platform/testing/Harness.h"

namespace ts {
namespace {

// Runs engines over small scenes written to a temporary folder and checks what ran in which frame.
// Recorder and Order append their callbacks to one static list; the fixture empties it before each
// test, and tests empty it again when just the later part matters. A scene file must be written
// before it is loaded. Loading through the harness runs a frame of its own, so the first loadScene
// gives frame 1 and the next step frame 2. The last test pauses an engine without running a frame
// and reads its store from disk.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// Records its steps as "<name>.<step>@<frame>".
class Recorder : public Controller {
    TS_CONTROLLER(Recorder)
  public:
    std::string label = "r";
    int hits = 0;
    Ref<Object> other;
    bool spawnInFrame = false;
    bool throwInFrame = false;

    // These names are what scene fields, button listeners and invoke look up, so renaming one
    // breaks the JSON in the tests. hits and throwInFrame are not described and are set from test
    // code.
    static void describe(Describe<Recorder>& d) {
        d.field("label", &Recorder::label)
            .optionalField("other", &Recorder::other)
            .field("spawnInFrame", &Recorder::spawnInFrame)
            .method("Hit", &Recorder::Hit)
            .method("Boom", &Recorder::Boom);
    }
    void load() override { note("load"); }
    void start() override { note("start"); }
    void frame() override {
        // Noted before the throw, so a frame that fails still leaves its entry.
        note("frame");
        if (throwInFrame) throw std::runtime_error("frame went wrong");
        if (spawnInFrame) {
            // Cleared first, so the object spawns one child and not another in each later frame.
            spawnInFrame = false;
            Object& o = Engine::current().createObject("spawned");
            auto& r = o.add<Recorder>();
            // Set after add returns and still in time for load, which runs in the next frame: the
            // log shows "p-child.load@2", not "r.load".
            r.label = label + "-child";
        }
    }
    void Hit() {
        ++hits;
        note("hit");
    }
    void Boom() { throw std::runtime_error("boom"); }
    // The frame number makes the order across frames visible, as in "one.load@1" followed by
    // "one.frame@2".
    void note(const std::string& step) {
        events().push_back(label + "." + step + "@" +
                           std::to_string(Engine::current().frameCount()));
    }

    Task waitSeconds(double s) {
        note("wait");
        co_await seconds(s);
        note("resumed");
    }
    Task waitFrame() {
        co_await nextFrame();
        note("nextFrame");
    }
    // Waits a frame before throwing, so the exception comes out of a resumed task and not out of
    // the startTask call.
    Task failing() {
        co_await nextFrame();
        throw std::runtime_error("task failed");
    }
};

// Notes where in the frame each kind of callback runs.
class Order : public Controller {
    TS_CONTROLLER(Order)
  public:
    static void describe(Describe<Order>& d) {
        d.method("Msg", &Order::Msg).method("Click", &Order::Click).method("Later", &Order::Later);
    }
    void Msg() { note("message"); }
    void Click() { note("click"); }
    void Later() { note("invoke"); }
    void load() override { note("load"); }
    void frame() override {
        note("frame");
        // One shot: the end-of-frame task is started from inside a frame step, so its entry
        // belongs to that same frame, and disarming keeps later frames from starting more.
        if (arm) {
            arm = false;
            startTask(endOfFrameTask());
        }
    }
    Task nextFrameTask() {
        co_await nextFrame();
        note("task");
    }
    Task endOfFrameTask() {
        co_await endOfFrame();
        note("endOfFrame");
    }
    // Carries no object label, as the test has a single Order at a time and compares bare steps
    // such as "click@4".
    void note(const char* what) {
        events().push_back(std::string(what) + "@" +
                           std::to_string(Engine::current().frameCount()));
    }
    bool arm = false;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Scene files name these classes as strings, so they must be registered before a scene
        // that uses them is loaded.
        registerController<Recorder>("Recorder");
        registerController<Order>("Order");
        events().clear();
        std::filesystem::create_directories(dir.path() / "scenes");
    }
    // Replaces a file that already exists, which lets one test feed several versions of the same
    // scene in turn.
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir.path() / rel).parent_path());
        std::ofstream(dir.path() / rel) << text;
    }
    // loadScene takes an index into this list. A listed file need not exist until it is loaded, so
    // many tests write just scenes/a.json.
    std::unique_ptr<Harness> harness(std::vector<std::string> scenes = {"scenes/a.json",
                                                                        "scenes/b.json"}) {
        return std::make_unique<Harness>(HarnessOptions{dir.path(), {}, std::move(scenes)});
    }
    // Matches at the start of the entry alone. The prefix "p" would also take in "p-child"
    // entries, so tests that need one object add the dot, as in "p.resumed".
    std::vector<std::string> eventsFor(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& e : events())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    TempDir dir;
};

// Hidden sits under Two but is inactive, so it stays out of the log until a test shows it.
const char* kTwoRecorders = R"({"format":1,"name":"A","objects":[
  {"name":"One","components":[{"type":"Recorder","fields":{"label":"one"}}]},
  {"name":"Two","components":[{"type":"Recorder","fields":{"label":"two"}}],
   "children":[{"name":"Hidden","active":false,"components":[{"type":"Recorder","fields":{"label":"hidden"}}]}]}
]})";

TEST_F(EngineTest, LoadStartAndFrameStepsRunInSceneOrder) {
    write("scenes/a.json", kTwoRecorders);
    auto h = harness();
    h->loadScene(0);
    h->step();
    // Every load comes before the first start, and every start before the first frame step. The
    // entries of frame 1 come from loadScene itself, those of frame 2 from the step.
    EXPECT_EQ(events(), (std::vector<std::string>{"one.load@1", "two.load@1", "one.start@1",
                                                  "two.start@1", "one.frame@1", "two.frame@1",
                                                  "one.frame@2", "two.frame@2"}));
    // An inactive object's controller loads and starts when it is first shown.
    events().clear();
    // Showing the object runs nothing by itself: the frame count is 2 here, and its entries carry
    // 3, the number of the next step.
    h->find("Two/Hidden")->setActive(true);
    h->step();
    EXPECT_EQ(eventsFor("hidden"),
              (std::vector<std::string>{"hidden.load@3", "hidden.start@3", "hidden.frame@3"}));
}

TEST_F(EngineTest, EachKindOfCallbackRunsAtItsPlaceInTheFrame) {
    write("scenes/a.json",
          R"({"format":1,"objects":[{"name":"Canvas","scale":[0.01,0.01,1],"children":[
        {"name":"O","size":[200,200],"components":[{"type":"Order"},{"type":"Image"},
            {"type":"Button","onClick":[{"target":"Canvas/O","method":"Order.Click"}]}]}]}]})");
    auto h = harness();
    h->loadScene(0);
    auto* o = h->find("Canvas/O")->get<Order>();
    // The task and the delayed call belong to this controller and go with it in the reload. The
    // message is addressed to the name "O", so the object that replaces it receives it.
    o->startTask(o->nextFrameTask());
    o->invoke("Later", 0.0);
    java::postMessage({"O", "Msg", ""});
    h->engine().reloadScene();  // asked for now, done at the start of the next frame
    events().clear();
    h->step();
    EXPECT_EQ(events(), (std::vector<std::string>{"load@2", "message@2", "frame@2"}))
        << "the reload dropped the old controller's task and delayed call";

    // Fetched again because the reload destroyed the object that the old pointer referred to.
    o = h->find("Canvas/O")->get<Order>();
    Vec2 at = h->layoutToScreen({0, 0});
    h->input().down(0, at);
    h->step();
    // Everything is queued between frames 3 and 4, so the log shows the engine's order and not the
    // order of the calls: input, frame steps, tasks, delayed calls, end of frame.
    o->startTask(o->nextFrameTask());
    o->invoke("Later", 0.0);
    o->arm = true;
    h->input().up(0, at);
    events().clear();
    h->step();
    EXPECT_EQ(events(), (std::vector<std::string>{"click@4", "frame@4", "task@4", "invoke@4",
                                                  "endOfFrame@4"}));
}

TEST_F(EngineTest, ObjectsCreatedDuringAFrameStartInTheNext) {
    write("scenes/a.json", R"({"format":1,"objects":[{"name":"P","components":[
        {"type":"Recorder","fields":{"label":"p","spawnInFrame":true}}]}]})");
    auto h = harness();
    h->loadScene(0);
    // The child was made during frame 1, inside loadScene; this step is frame 2, in which it takes
    // all its first steps.
    h->step();
    // A controller added by code loads and starts before its first frame step.
    EXPECT_EQ(eventsFor("p-child"),
              (std::vector<std::string>{"p-child.load@2", "p-child.start@2", "p-child.frame@2"}));
}

TEST_F(EngineTest, TimedWaitsResumeAtOrAfterTheirTimeAndNeverInTheSameFrame) {
    write(
        "scenes/a.json",
        R"({"format":1,"objects":[{"name":"P","components":[{"type":"Recorder","fields":{"label":"p"}}]}]})");
    auto h = harness();
    h->loadScene(0);
    auto* r = h->find("P")->get<Recorder>();
    events().clear();
    double startedAt = h->engine().time();
    r->startTask(r->waitSeconds(2.0));
    EXPECT_EQ(events(), std::vector<std::string>{"p.wait@1"});  // ran at once up to its wait
    ASSERT_TRUE(h->runUntil([this] { return !eventsFor("p.resumed").empty(); }, 5.0));
    // The wait may end late by less than one frame but never early. The small tolerance absorbs
    // rounding in the summed frame times.
    EXPECT_GE(h->engine().time() + 1e-9, startedAt + 2.0);
    EXPECT_LT(h->engine().time(), startedAt + 2.0 + h->dt());

    // seconds(0) and nextFrame both resume in the next frame.
    events().clear();
    uint64_t f = h->engine().frameCount();
    r->startTask(r->waitSeconds(0.0));
    r->startTask(r->waitFrame());
    h->step();
    EXPECT_EQ(eventsFor("p.resumed"),
              std::vector<std::string>{"p.resumed@" + std::to_string(f + 1)});
    EXPECT_EQ(eventsFor("p.nextFrame"),
              std::vector<std::string>{"p.nextFrame@" + std::to_string(f + 1)});

    // A frame longer than the wait resumes it in that one frame.
    events().clear();
    r->startTask(r->waitSeconds(1.0));
    // One frame of 1.5 s passes the 1 s wait; the task resumes once, without needing a second
    // frame to notice.
    h->stepDt(1.5);
    EXPECT_EQ(eventsFor("p.resumed").size(), 1u);
}

TEST_F(EngineTest, AStillSceneNeedsItsNextFrameOnlyAtItsFirstTimedThing) {
    write(
        "scenes/a.json",
        R"({"format":1,"objects":[{"name":"P","components":[{"type":"Recorder","fields":{"label":"p"}}]},
          {"name":"V","size":[100,100],"components":[{"type":"ScrollView"}],
           "children":[{"name":"C","size":[100,1000]}]}]})");
    auto h = harness();
    h->loadScene(0);
    h->step();
    Engine& e = h->engine();
    World& world = e;  // game code asks for frames through the world
    auto* r = h->find("P")->get<Recorder>();
    // nextWake has two parts: now asks for a frame at once, at gives the time of the next timed
    // thing. Still means that nothing needs a frame at once.
    auto still = [&] { return !e.nextWake().now; };
    EXPECT_TRUE(still());
    EXPECT_EQ(e.nextWake().at, Engine::kNever);

    // Timed waits, delayed calls, timed destructions and asked-for wakes: the first of them.
    r->startTask(r->waitSeconds(3.0));
    // Of the 3 s wait, this 2 s call and the 5 s destruction, the earliest decides, so the next
    // wake is at t + 2.
    r->invoke("Hit", 2.0);
    e.destroy(*h->find("P"), 5.0);
    double t = e.time();
    EXPECT_TRUE(still());
    EXPECT_NEAR(e.nextWake().at, t + 2.0, 1e-9);
    // Earlier than the pending call, so it becomes the next wake; a later time would have left t +
    // 2 in place.
    world.wakeAt(t + 1.0);
    EXPECT_NEAR(e.nextWake().at, t + 1.0, 1e-9);
    h->step();  // an asked-for wake holds for one frame only
    EXPECT_NEAR(e.nextWake().at, t + 2.0, 1e-9);
    // One long frame after a sleep runs what fell due in it, once.
    h->stepDt(2.5);
    EXPECT_EQ(r->hits, 1);
    // The call due at t + 2 is done, so the wait that ends at t + 3 is now the earliest.
    EXPECT_NEAR(e.nextWake().at, t + 3.0, 1e-9);

    // What polls or moves needs every frame.
    world.requestFrame();
    // A request is used up by one frame, as the step below shows; code that keeps moving has to
    // ask again in each frame.
    EXPECT_FALSE(still());
    h->step();
    EXPECT_TRUE(still());
    r->startTask(r->waitFrame());
    EXPECT_FALSE(still());
    h->step();
    EXPECT_TRUE(still());
    h->find("V")->get<ScrollView>()->fling(500.0f);
    EXPECT_FALSE(still());
    EXPECT_TRUE(h->runUntil(still, 5.0));  // it coasts to a stop
    // Only V is used from here: P was to be destroyed at t + 5 and may have gone while the view
    // coasted.
    ASSERT_NE(h->find("V"), nullptr);
    h->find("V")->add<Animator>();
    EXPECT_TRUE(still());  // an animator that plays nothing
}

TEST_F(EngineTest, DelayedCallsFindTheirMethodByName) {
    write(
        "scenes/a.json",
        R"({"format":1,"objects":[{"name":"P","components":[{"type":"Recorder","fields":{"label":"p"}}]}]})");
    auto h = harness();
    h->loadScene(0);
    auto* r = h->find("P")->get<Recorder>();
    log::LogCapture capture;
    r->invoke("Hit", 0.5);
    r->invoke("NoSuchMethod", 0.1);
    // The name is looked up when invoke is called, so the complaint is there before a frame has
    // run and before the 0.1 s are over.
    EXPECT_TRUE(capture.contains("NoSuchMethod"));
    // The call is due at 0.5 s: at 0.45 s it must not have run, at 0.55 s it must have.
    h->runFor(0.45);
    EXPECT_EQ(r->hits, 0);
    h->runFor(0.1);
    EXPECT_EQ(r->hits, 1);
}

TEST_F(EngineTest, AHeldClockKeepsItsControllersWaitsAndCallsForAsLongAsTheHold) {
    write("scenes/a.json", kTwoRecorders);
    auto h = harness();
    h->loadScene(0);
    auto* held = h->find("One")->get<Recorder>();
    auto* running = h->find("Two")->get<Recorder>();
    // Both controllers get the same call and wait, so the running one proves that time went on
    // while the other was held.
    for (Recorder* r : {held, running}) {
        r->invoke("Hit", 0.5);
        r->startTask(r->waitSeconds(0.5));
    }
    h->runFor(0.2);
    held->holdClock(true);
    held->holdClock(true);  // a second hold does not move the start of the first
    // Far longer than the 0.3 s still to go, so a hold that merely delayed the calls a little
    // would show.
    h->runFor(2.0);
    EXPECT_EQ(held->hits, 0);
    EXPECT_TRUE(eventsFor("one.resumed").empty());
    EXPECT_EQ(running->hits, 1);
    EXPECT_EQ(eventsFor("two.resumed").size(), 1u);
    // Released: the 0.3 s that were left when the hold began are left now.
    held->holdClock(false);
    // 0.25 s is short of the 0.3 s left, and the next 0.1 s passes it. Time counted during the
    // hold, or a restart from 0.5 s, would fail one of the two checks.
    h->runFor(0.25);
    EXPECT_EQ(held->hits, 0);
    h->runFor(0.1);
    EXPECT_EQ(held->hits, 1);
    EXPECT_EQ(eventsFor("one.resumed").size(), 1u);
    // Waits begun while held start counting at the release.
    held->holdClock(true);
    // After the release 0.05 s is too short for this 0.1 s call and 0.15 s is enough; the 0.5 s
    // spent held count for nothing.
    held->invoke("Hit", 0.1);
    h->runFor(0.5);
    held->holdClock(false);
    h->runFor(0.05);
    EXPECT_EQ(held->hits, 1);
    h->runFor(0.1);
    EXPECT_EQ(held->hits, 2);
}

TEST_F(EngineTest, TasksAndDelayedCallsDieWithTheirSceneWhileSurvivorsKeepTheirState) {
    write("scenes/a.json", kTwoRecorders);
    write("scenes/b.json", R"({"format":1,"name":"B","objects":[]})");
    auto h = harness();
    h->loadScene(0);
    Object* one = h->find("One");
    Object* two = h->find("Two");
    h->engine().keepAcrossScenes(*one);
    auto* survivor = one->get<Recorder>();
    auto* doomed = two->get<Recorder>();
    // The Ref turns false when its controller is destroyed, while the raw pointer doomed would
    // dangle; after the scene change just the Ref may be asked.
    Ref<Recorder> doomedRef(doomed);
    survivor->hits = 7;
    doomed->invoke("Hit", 0.5);
    doomed->startTask(doomed->waitSeconds(0.5));
    survivor->invoke("Hit", 0.5);
    h->loadScene(1);
    EXPECT_EQ(h->engine().scene().name, "B");
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(h->find("Two"), nullptr);
    events().clear();
    h->runFor(1.0);
    EXPECT_TRUE(eventsFor("two").empty());
    // 7 was set before the change and the delayed call adds 1. An 8 shows both that the object
    // kept its state and that its call crossed into the new scene.
    EXPECT_EQ(survivor->hits, 8);
    // Counts what is still waiting: the dropped controller's task must be removed, not left to
    // resume on a destroyed object.
    EXPECT_EQ(h->engine().pendingTasks(), 0u);
}

TEST_F(EngineTest, DestroyAfterADelayRemovesTheSubtreeAtTheEndOfThatFrame) {
    write("scenes/a.json", kTwoRecorders);
    auto h = harness();
    h->loadScene(0);
    Object* two = h->find("Two");
    // Refs are needed to ask about the objects afterwards, as the raw pointer is dead once the
    // delay has passed.
    Ref<Object> twoRef(two);
    Ref<Object> hidden(h->find("Two/Hidden"));
    h->engine().destroy(*two, 1.0);
    h->runFor(0.9);
    EXPECT_TRUE(twoRef);
    h->runFor(0.2);
    EXPECT_FALSE(twoRef);
    // Hidden was never named in the destroy call, and it was inactive; it goes because its parent
    // goes.
    EXPECT_FALSE(hidden);
    EXPECT_EQ(h->find("Two"), nullptr);
    // Destroying at once takes the object out of every walk from that moment.
    Object* one = h->find("One");
    events().clear();
    h->engine().destroy(*one);
    h->step();
    EXPECT_TRUE(eventsFor("one").empty());
}

TEST_F(EngineTest, ExceptionsFromStepsListenersAndTasksAreLoggedAndNotFatal) {
    write("scenes/a.json", kTwoRecorders);
    auto h = harness();
    h->loadScene(0);
    auto* one = h->find("One")->get<Recorder>();
    log::LogCapture capture;
    // Three routes for an exception: a frame step, a resumed task and a delayed call. Each must be
    // logged with the class name and the step, the task under the name given to startTask.
    one->throwInFrame = true;
    one->startTask(one->failing(), "failing");
    one->invoke("Boom", 0.0);
    h->step(3);
    EXPECT_TRUE(capture.contains("Recorder.frame failed: frame went wrong"));
    EXPECT_TRUE(capture.contains("Recorder.failing failed: task failed"));
    EXPECT_TRUE(capture.contains("Recorder.Boom failed: boom"));
    // One frame from loadScene and three from the steps: Two missed none of them while One was
    // throwing.
    EXPECT_EQ(eventsFor("two.frame").size(), 4u);  // the others went on
}

TEST_F(EngineTest, SceneFileErrorsNameTheFileAndTheJsonPath) {
    // Objects nested `depth` levels deep.
    auto nested = [](int depth) {
        // Depth 2 gives one object N whose children hold a second N with an empty list. Each level
        // adds two levels of JSON nesting, the object and its array.
        std::string json = R"({"format":1,"objects":[)";
        for (int i = 0; i < depth; ++i) json += R"({"name":"N","children":[)";
        for (int i = 0; i < depth; ++i) json += "]}";
        return json + "]}";
    };
    std::string tooDeep = "scenes/a.json: /objects/0";
    // Adds 64 child steps to the first object, which is the path of the 65th level. 64 levels are
    // thus allowed, and the error points at the first object beyond them.
    for (int i = 1; i < 65; ++i) tooDeep += "/children/0";
    tooDeep += ": objects nested deeper than 64 levels";
    // The two nested cases hit different limits. 65 objects make 132 levels of JSON, below the
    // parser's 512, so the scene loader refuses them; 10000 are stopped by the parser and get no
    // object path.
    struct Case {
        std::string json;
        std::string message;
    } cases[] = {
        {nested(65), tooDeep},
        {nested(10000), "scenes/a.json: bad JSON: nesting deeper than 512 levels"},
        {"{\"format\":1,\"objects\":[", "scenes/a.json: bad JSON"},
        {R"({"format":2,"objects":[]})", "scenes/a.json: /format: must be 1"},
        {R"({"format":1,"objects":[{"name":"X","components":[{"type":"Nope"}]}]})",
         "scenes/a.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {R"({"format":1,"objects":[{"name":"X","components":[{"type":"Image","colour":[1,1,1]}]}]})",
         "scenes/a.json: /objects/0/components/0/colour: unknown field of Image"},
        {R"({"format":1,"objects":[{"name":"X","components":[{"type":"Recorder","fields":{"lable":"x"}}]}]})",
         "scenes/a.json: /objects/0/components/0/fields/lable: class Recorder has no field "
         "'lable'"},
        {R"({"format":1,"objects":[{"name":"X","components":[{"type":"Recorder","fields":{"other":"X/Y"}}]}]})",
         "scenes/a.json: /objects/0/components/0/fields/other: no object at path 'X/Y'"},
        {R"({"format":1,"objects":[{"name":"X","components":[{"type":"Button","onClick":[{"target":"X","method":"Recorder.Hit"}]}]}]})",
         "scenes/a.json: /objects/0/components/0/onClick/0/target: object 'X' has no Recorder"},
        {R"({"format":1,"objects":[{"name":"X","children":[{"nom":"Y"}]}]})",
         "scenes/a.json: /objects/0/children/0/nom: unknown member of an object"},
        {R"({"format":1,"back":["X/Gone"],"objects":[{"name":"X"}]})",
         "scenes/a.json: /back/0: no object at path 'X/Gone'"},
        {R"({"format":1,"back":"X","objects":[{"name":"X"}]})",
         "scenes/a.json: /back: must be an array of object paths"},
    };
    for (const Case& c : cases) {
        write("scenes/a.json", c.json);
        // A new harness for each case, so objects or log lines of an earlier file cannot satisfy
        // the checks.
        auto h = harness();
        log::LogCapture capture;
        h->loadScene(0);
        EXPECT_TRUE(capture.contains(c.message)) << c.message;
        // An error deep in the file must leave no half-built scene, even where the objects before
        // it were sound.
        EXPECT_TRUE(h->engine().roots().empty()) << "nothing is built from a bad file";
    }
    // A missing sprite is a warning; the image stays empty.
    write(
        "scenes/a.json",
        R"({"format":1,"objects":[{"name":"X","components":[{"type":"Image","sprite":"ui/none"}]}]})");
    auto h = harness();
    log::LogCapture capture;
    h->loadScene(0);
    EXPECT_TRUE(capture.contains("/objects/0/components/0/sprite: missing sprite 'ui/none'"));
    ASSERT_NE(h->find("X"), nullptr);
    EXPECT_EQ(h->find("X")->get<Image>()->sprite, nullptr);
}

TEST_F(EngineTest, TheSceneNamesItsBackButtons) {
    write("scenes/a.json",
          R"({"format":1,"back":["/Canvas/Btn/","Canvas/Panel"],"objects":[{"name":"Canvas",
          "children":[{"name":"Btn"},{"name":"Panel"}]}]})");
    write("scenes/b.json", R"({"format":1,"objects":[{"name":"Other"}]})");
    auto h = harness();
    h->loadScene(0);
    // Slashes at either end of a path are dropped, so "/Canvas/Btn/" is kept as "Canvas/Btn", in
    // the order of the file.
    EXPECT_EQ(h->engine().scene().back, (std::vector<std::string>{"Canvas/Btn", "Canvas/Panel"}));
    h->loadScene(1);
    // A scene that names no back buttons must have an empty list and not inherit that of the scene
    // before it.
    EXPECT_TRUE(h->engine().scene().back.empty());
}

TEST_F(EngineTest, FieldsAndListenersAreBoundByNameAndButtonsClickOnPressAndRelease) {
    write("scenes/a.json",
          R"({"format":1,"objects":[{"name":"Canvas","scale":[0.01,0.01,1],"children":[
        {"name":"Ctl","components":[{"type":"Recorder","fields":{"label":"c","other":"Canvas/Btn"}}]},
        {"name":"Btn","pos":[0,-300],"size":[300,120],"components":[{"type":"Image"},
            {"type":"Button","onClick":[{"target":"Canvas/Ctl","method":"Recorder.Hit"}]}]},
        {"name":"Panel","active":false,"size":[1080,1920],"components":[{"type":"Image","color":[0,0,0,0.5]}]}
    ]}]})");
    auto h = harness();
    h->loadScene(0);
    auto* ctl = h->find("Canvas/Ctl")->get<Recorder>();
    // Ctl stands before Btn in the file, so references have to be bound after the objects they
    // name have been created.
    EXPECT_EQ(ctl->other.get(), h->find("Canvas/Btn"));
    // Taps are in layout units. The button is 120 high about y = -300, so it reaches from -360 to
    // -240 and contains this point.
    h->tap({0, -300});
    EXPECT_EQ(ctl->hits, 1);
    EXPECT_EQ(h->engine().ui().currentSelected(h->engine()), h->find("Canvas/Btn"));
    h->tap({0, 300});  // beside the button
    EXPECT_EQ(ctl->hits, 1);
    h->find("Canvas/Btn")->get<Button>()->interactable = false;
    h->tap({0, -300});
    EXPECT_EQ(ctl->hits, 1);
    h->find("Canvas/Btn")->get<Button>()->interactable = true;
    // The panel is the last sibling and so lies on top. It has an image but no button, and that is
    // enough to take the press.
    h->find("Canvas/Panel")->setActive(true);  // a panel on top blocks the press
    h->tap({0, -300});
    EXPECT_EQ(ctl->hits, 1);
}

TEST_F(EngineTest, HitTestFindsCirclesAndBoxesThroughScaledParentsTopmostFirst) {
    auto h = harness({});
    Engine& e = h->engine();
    Object& canvas = e.createObject("Canvas");
    canvas.localScale = {0.01f, 0.01f, 1};
    Object& pic = e.createObject("Pic", &canvas);
    // Together with the canvas this gives 0.01 x 2 = 0.02 world units for each local unit, the
    // factor behind the points tested below.
    pic.localScale = {2, 2, 1};
    Object& circle = e.createObject("Circle", &pic);
    circle.localPosition = {100, 0, 0};
    auto& cc = circle.add<CircleCollider2D>();
    cc.radius = 50;  // 1 world unit at this scale
    Object& box = e.createObject("Box", &pic);
    box.localPosition = {-100, 0, 0};
    auto& bc = box.add<BoxCollider2D>();
    bc.size = {40, 20};
    Object& flat = e.createObject("Flat", &pic);
    flat.add<BoxCollider2D>().size = {40, 0};
    Object& over = e.createObject("Over", &pic);
    over.localPosition = {100, 0, 0};
    auto& oc = over.add<CircleCollider2D>();
    oc.radius = 10;

    // The circle's centre is at 100 x 0.02 = 2 with radius 1, so 0.9 above it is inside and 1.1
    // outside. Over shares the centre, but its radius is just 0.2, so it wins at the centre and
    // not here.
    EXPECT_EQ(Physics2D::overlapPoint(e, {2.0f, 0.9f}), &cc);
    EXPECT_EQ(Physics2D::overlapPoint(e, {2.0f, 1.1f}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint(e, {2.0f, 0.0f}), &oc) << "the later sibling is on top";
    // The box is centred at -2 with half sizes 0.4 and 0.2, so this point lies just inside its
    // corner; 0.41 to the side is already outside.
    EXPECT_EQ(Physics2D::overlapPoint(e, {-2.0f + 0.39f, 0.19f}), &bc);
    EXPECT_EQ(Physics2D::overlapPoint(e, {-2.0f + 0.41f, 0.0f}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint(e, {0.0f, 0.0f}), nullptr)
        << "a box without height is never hit";
    cc.enabled = false;
    oc.enabled = false;
    EXPECT_EQ(Physics2D::overlapPoint(e, {2.0f, 0.5f}), nullptr);
    // The collider is enabled again before its object is hidden, so the next miss can come from
    // the inactive object alone. The smaller circle stays disabled.
    cc.enabled = true;
    circle.setActive(false);
    EXPECT_EQ(Physics2D::overlapPoint(e, {2.0f, 0.5f}), nullptr);
    // The camera maps a screen point to the same world point the hit test uses.
    Vec2 s = h->worldToScreen({2.0f, 0.5f});
    Vec3 w = e.services().camera().screenToWorld(s);
    EXPECT_NEAR(w.x, 2.0f, 1e-4);
    EXPECT_NEAR(w.y, 0.5f, 1e-4);
}

TEST_F(EngineTest, TemplatesCloneWithBindingsAndTriggersApplyTheirFirstKeyAtOnce) {
    // Each key is a time followed by its values: alpha is 1 throughout, and scale falls from 1.3
    // to 1 over half a second.
    write("resources/clips/fill.json",
          R"({"duration":0.5,"alpha":[[0,1],[0.5,1]],"scale":[[0,1.3,1.3],[0.5,1,1]]})");
    write("resources/Marker.json", R"({"format":1,"objects":[{"name":"Marker","components":[
        {"type":"Image","color":[1,1,1,0]},{"type":"Animator","triggers":{"IsFill":"clips/fill"}},
        {"type":"Recorder","fields":{"label":"m","other":"Ring"}}],
        "children":[{"name":"Ring"}]}]})");
    write("scenes/a.json", R"({"format":1,"objects":[]})");
    auto h = harness();
    h->loadScene(0);
    events().clear();
    Object* m = h->engine().instantiate("Marker");
    ASSERT_NE(m, nullptr);
    // An instantiated template loads within the call, in the current frame, so the caller gets an
    // object whose references are already bound.
    EXPECT_EQ(events(), std::vector<std::string>{"m.load@1"});
    // Paths in a template start below its root: "Ring" means the child of this very copy.
    EXPECT_EQ(m->get<Recorder>()->other.get(), m->findChild("Ring"));
    EXPECT_EQ(m->get<Image>()->color.a, 0.0f);
    m->get<Animator>()->setTrigger("IsFill");
    // Checked without a step in between. If the first key waited for the next frame, the marker
    // would stay invisible at alpha 0 for one frame.
    EXPECT_EQ(m->get<Image>()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(m->localScale.x, 1.3f);
    h->runFor(0.6);
    EXPECT_FLOAT_EQ(m->localScale.x, 1.0f);
    log::LogCapture capture;
    EXPECT_EQ(h->engine().instantiate("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(capture.contains("missing template 'NoSuchTemplate'"));
}

TEST_F(EngineTest, AScrollingGridClipsItsButtonsAndADragScrollsInsteadOfClicking) {
    // A viewport 600 high showing a 3-column grid of 12 cells of 300 x 300 (4 rows, 1260 high).
    std::string cells;
    for (int i = 0; i < 12; ++i) {
        if (i) cells += ",";
        // All twelve buttons call the same Hit, so a click on a wrong cell would still show in the
        // count.
        cells +=
            R"({"name":"C)" + std::to_string(i) +
            R"(","size":[300,300],"components":[{"type":"Image"},{"type":"Button","onClick":[{"target":"Canvas/Ctl","method":"Recorder.Hit"}]}]})";
    }
    write("scenes/a.json",
          R"({"format":1,"objects":[{"name":"Canvas","scale":[0.01,0.01,1],"children":[
        {"name":"Ctl","components":[{"type":"Recorder","fields":{"label":"c"}}]},
        {"name":"View","size":[1000,600],"components":[{"type":"ScrollView"}],"children":[
          {"name":"Content","size":[1000,0],"components":[{"type":"GridLayout","cellSize":[300,300],"spacing":[20,20],"columns":3,"paddingTop":0,"paddingBottom":0}],
           "children":[)" +
              cells + R"(]}]}]}]})");
    auto h = harness();
    h->loadScene(0);
    h->step();
    Object* content = h->find("Canvas/View/Content");
    // The file gives the content a height of 0; the layout works it out as four rows of 300 and
    // three gaps of 20, 1260.
    EXPECT_FLOAT_EQ(content->size.y, 4 * 300 + 3 * 20);
    // The viewport's top edge is at 300, half its height, so the first row is centred 150 below
    // it. Multiplying by 100 undoes the canvas scale.
    EXPECT_FLOAT_EQ(h->find("Canvas/View/Content/C0")->worldPosition().y * 100, 300 - 150);
    auto* ctl = h->find("Canvas/Ctl")->get<Recorder>();
    h->tap({0, 150});  // C1, visible
    EXPECT_EQ(ctl->hits, 1);
    // C7 is in the third row, centred at 150 - 2 x 320 = -490, so the tap does lie within the
    // cell. It fails because the viewport ends at -300.
    h->tap({0, -470});  // C7 sits below the viewport's bottom edge: clipped, not clickable
    EXPECT_EQ(ctl->hits, 1);
    auto drawn = [&] {
        int n = 0;
        // Counts the items marked as clipped, which here are the cells' images. The second row
        // reaches down to -320, so it is cut by 20 units but still drawn; the third begins at
        // -340.
        for (const DrawItem& d : ts::DrawListBuilder::build(h->engine())) n += d.clipped ? 1 : 0;
        return n;
    };
    EXPECT_EQ(drawn(), 6) << "only the first two rows are in view";
    // Drag up by 320 layout units: the press does not click, the content moves up one row.
    Vec2 from = h->layoutToScreen({0, 150});
    h->input().down(0, from);
    h->step();
    // Eight moves of 40 units make the 320, one row with its gap. Small moves let the view see a
    // drag instead of a single jump.
    for (int i = 1; i <= 8; ++i) {
        h->input().move(0, h->layoutToScreen({0, 150 + 40.0f * i}));
        h->step();
    }
    h->input().up(0, h->layoutToScreen({0, 470}));
    h->step(2);
    EXPECT_EQ(ctl->hits, 1);
    auto* view = h->find("Canvas/View")->get<ScrollView>();
    // The bound is 300, not 320, which leaves room for a little travel before the drag takes hold.
    EXPECT_GE(view->offset(), 300.0f);
    EXPECT_LE(view->offset(), view->maxOffset());
    view->setOffset(1e6f);
    // Setting a far too large offset stops at the content's height less the viewport's, 660.
    EXPECT_FLOAT_EQ(view->offset(), 1260.0f - 600.0f);
}

// The log file is the process's, chosen by the app: an engine over a data folder (a test's,
// a tool's) leaves it alone.
TEST_F(EngineTest, AnEngineOverADataFolderLeavesTheProcessLogWhereItWas) {
    // The log target is state of the whole process, so the test first drops whatever an earlier
    // one chose.
    log::reset();
    TempDir data;
    {
        Engine e({dir.path(), data.path(), {}});
        log::warning("written while an engine over a data folder runs");
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "twinsight.log"));
    log::setFile(data.path() / "chosen.log");
    {
        Engine e({dir.path(), data.path(), {}});
        log::warning("still the chosen file");
    }
    // Done before the file is read, so the log has let go of it; it also leaves no chosen file
    // behind for later tests.
    log::reset();
    std::ifstream chosen(data.path() / "chosen.log");
    std::string text((std::istreambuf_iterator<char>(chosen)), {});
    EXPECT_NE(text.find("still the chosen file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "twinsight.log"));
}

TEST_F(EngineTest, WorldPositionsFollowTheParents) {
    auto h = harness({});
    Engine& e = h->engine();
    Object& a = e.createObject("A");
    a.localPosition = {1, 2, 0};
    a.localScale = {0.5f, 0.5f, 1};
    Object& b = e.createObject("B", &a);
    b.localPosition = {4, -4, 0};
    // The child's offset is scaled by its parent and then added: 1 + 4 x 0.5 = 3 and 2 - 4 x 0.5 =
    // 0.
    EXPECT_EQ(b.worldPosition(), (Vec3{3, 0, 0}));
    b.setWorldPosition({0, 0, 0});
    // The reverse of the sum above: (0 - 1) / 0.5 = -2 and (0 - 2) / 0.5 = -4.
    EXPECT_EQ(b.localPosition, (Vec3{-2, -4, 0}));
    EXPECT_EQ(a.findPath("B"), &b);
    EXPECT_EQ(b.path(), "A/B");
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

// Saves a counter as the app pauses, the way a game keeps its state on a phone.
class SavesOnPause : public Controller {
    TS_CONTROLLER(SavesOnPause)
  public:
    static void describe(Describe<SavesOnPause>&) {}
    void onApplicationPause(bool paused) override {
        // Writes without asking for a commit, so the value reaches the disk only if the engine
        // commits after it has told its controllers.
        if (paused) Engine::current().services().store().setInt("Paused", 7);
    }
};

// A paused app may be killed without another frame: what the controllers wrote as it paused
// is on disk once the pause returns, as another reader of the file sees it.
TEST(EnginePause, WritesOfThePauseItselfAreCommittedBeforeItReturns) {
    registerController<SavesOnPause>("SavesOnPause");
    TempDir content;
    TempDir data;
    Engine e({content.path(), data.path(), {}});
    e.createObject("saver").add<SavesOnPause>();
    // No frame is run before or after, so a commit that waited for the next frame would not be
    // seen.
    e.setPaused(true);
    // A second store over the same folder sees what is on disk. The engine is still alive here, so
    // a write made as it shuts down cannot be what satisfies the check.
    Store reader(data.path());
    EXPECT_EQ(reader.getInt("Paused"), 7);
}

}  // namespace
}  // namespace ts
