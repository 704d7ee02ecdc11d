/*
 * Starts the wait right after play(), so the scene change follows the 4.5-second timer and not the
 * clip's length.
 */
#include "screens/SplashScript.h"

#include "state/SceneTable.h"

void SplashScript::describe(ts::Describe<SplashScript>& d) {
    d.field("AS", &SplashScript::AS);
}

void SplashScript::start() {
    AS->play();
    startTask(WaitForLoadScene(), "WaitForLoadScene");
}

ts::Task SplashScript::WaitForLoadScene() {
    co_await ts::seconds(4.5);
    ts::Scenes::load(SceneTable::kHome);
}
