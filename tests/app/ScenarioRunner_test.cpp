// The scenario runner: its language, its reports and its exit code.
#include "app/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"

namespace hh {
namespace {

// Checks the scenario runner from both sides: scripts run in-process on a headless engine, and the
// built game started as a child process. The in-process tests compare the counts of passed and
// failed steps and search the report for its FAIL lines. The child-process tests read the output
// through a pipe and, where the result matters, the exit code. This helper clears the log before
// each script, so an expectation on the log can't be met by text left from an earlier run.
ScenarioSummary runScript(const std::string& script, std::string& out) {
    Log::setEcho(false);
    Log::clear();
    Engine engine{EngineConfig{.headless = true}};
    ScenarioRunner runner(engine);
    std::ostringstream os;
    ScenarioSummary s = runner.run(script, os);
    out = os.str();
    return s;
}

TEST(ScenarioRunnerTest, CountsExpectationsAndReportsFailuresWithTheirLine) {
    std::string out;
    ScenarioSummary s = runScript(
        "load 90\n"
        "# a comment\n"
        "frames 1\n"
        "expect log \"TestScene ready\"\n"
        "expect text Player/Label \"Goodbye\"\n"
        "scene 90\n",
        out);
    EXPECT_EQ(s.passed, 2);
    EXPECT_EQ(s.failed, 1);
    EXPECT_NE(out.find("FAIL 5: text \"Goodbye\", found \"Hello\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2 passed, 1 failed\n"), std::string::npos) << out;
}

TEST(ScenarioRunnerTest, BadLinesAreFailuresNotCrashes) {
    struct Case {
        const char* line;
        const char* report;
    } cases[] = {
        {"jump 3", "FAIL 2: a command, found unknown \"jump\""},
        {"wait 1.5s", "FAIL 2: a number of seconds, found \"1.5s\""},
        {"wait -1", "FAIL 2: a number of seconds, found \"-1\""},
        {"frames many", "FAIL 2: a frame count, found \"many\""},
        {"expect text Player/Label \"Hello", "FAIL 2: a closing quote, found none"},
        {"expect visible Ghost true", "FAIL 2: object \"Ghost\" in the loaded scenes, not found"},
        {"expect visible Sky maybe", "FAIL 2: true or false, found \"maybe\""},
        {"load 4242", "FAIL 2: scene 4242 in the build, not found"},
        {"load 4294967386", "FAIL 2: scene 4294967386 in the build, not found"},
        {"key tap Hyper", "FAIL 2: a key name, found \"Hyper\""},
        {"expect weather sunny", "FAIL 2: a known expectation, found \"weather\""},
        {"scene", "FAIL 2: \"scene N\", found \"scene\" with 0 argument(s)"},
        {"expect", "FAIL 2: \"expect KIND ...\", found nothing to expect"},
        {"expect log", "FAIL 2: \"expect log \"TEXT\"\", found \"expect log\" with 0 argument(s)"},
        // An expectation kept in its own file is held to its usage the same way.
        {"expect save BalanceintSave",
         "FAIL 2: \"expect save MEMBER VALUE\", found \"expect save\" with 1 argument(s)"},
        // The pad's usage names every button it takes, the d-pad's too.
        {"pad tap",
         "FAIL 2: \"pad down|up|tap A|B|X|Y|Start|Back|LB|RB|DpadUp|DpadDown|DpadLeft|DpadRight\", "
         "found \"pad\" with 1 argument(s)"},
        {"pad hold A", "FAIL 2: down, up or tap, found \"hold\""},
        {"stick RightX 0.5", "FAIL 2: a gamepad axis (LeftX, LeftY, LT, RT), found \"RightX\""},
    };
    for (const auto& c : cases) {
        std::string out;
        ScenarioSummary s = runScript(std::string("load 90\n") + c.line + "\n", out);
        EXPECT_EQ(s.failed, 1) << c.line;
        EXPECT_NE(out.find(c.report), std::string::npos) << c.line << "\n" << out;
    }
}

// Every button and axis the usage names is taken, and the help lists every command by its usage.
TEST(ScenarioRunnerTest, ThePadTakesEveryButtonItsUsageNamesAndTheHelpListsTheTable) {
    std::string out;
    ScenarioSummary s = runScript(
        "load 90\n"
        "pad tap DpadUp\npad tap DpadDown\npad tap DpadLeft\npad down DpadRight\npad up DpadRight\n"
        "pad tap A\npad tap Back\npad tap RB\nstick LeftX -1\nstick RT 1\nkey tap Escape\n",
        out);
    EXPECT_EQ(s.failed, 0) << out;
    FILE* p = popen((std::string(HILLHAUL_BINARY) + " --help").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string help;
    char buf[512];
    while (fgets(buf, sizeof buf, p))
        help += buf;
    pclose(p);
    // An empty command table would let the loop below pass without checking anything.
    ASSERT_FALSE(ScenarioRunner::commands().empty());
    // The two leading spaces tie the match to the indented command list in the help text.
    for (const ScenarioCommand& c : ScenarioRunner::commands())
        EXPECT_NE(help.find("  " + c.usage), std::string::npos) << c.name << "\n" << help;
    EXPECT_NE(help.find("expect save MEMBER VALUE"), std::string::npos) << help;
}

// A dialog whose close button destroys the dialog, and a button that removes itself.
SceneCatalog::Entry closingScene(980, "ClosingDialog", [](Scene& s) {
    GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* panel = s.createObject("Panel", canvas);
    panel->addComponent<RectTransform>()->set({0.5f, 0.5f}, {0, 0}, {400, 300});
    GameObject* close = s.createObject("Close", panel);
    close->addComponent<RectTransform>()->set({0.5f, 0.5f}, {0, 0}, {100, 50});
    Button* button = close->addComponent<Button>();
    // Two listeners on one button: the first destroys the panel that holds the button, and the
    // second must still write its log line. This order is the point of the scene; swapped, the log
    // line would prove nothing.
    button->onClick.addListener([panel] { GameObject::destroy(panel); });
    button->onClick.addListener([] { Log::write("dialog closed"); });
    // Placed 200 above the centre with a height of 50, this button spans 175 to 225 and stays
    // clear of the 300-high panel, which ends at 150. The Play button mirrors it below.
    GameObject* once = s.createObject("Once", canvas);
    once->addComponent<RectTransform>()->set({0.5f, 0.5f}, {0, 200}, {100, 50});
    once->addComponent<Button>()->onClick.addListener([once] { GameObject::destroy(once); });
    GameObject* play = s.createObject("Play", canvas);
    play->addComponent<RectTransform>()->set({0.5f, 0.5f}, {0, -200}, {100, 50});
    Button* playButton = play->addComponent<Button>();
    // Asks for the scene change before the second listener logs, so the log line shows that the
    // remaining handlers still ran.
    playButton->onClick.addListener([] { Engine::current().loadScene(90); });
    playButton->onClick.addListener([] { Log::write("play pressed"); });
});

TEST(ScenarioRunnerTest, AClickThatDestroysItsOwnControlIsSafe) {
    Log::setEcho(false);
    Engine engine{EngineConfig{.headless = true}};
    engine.system<UiSystem>();
    ScenarioRunner runner(engine);
    std::ostringstream os;
    ScenarioSummary s = runner.run(
        "load 980\nframes 1\nclick Canvas/Panel/Close\nclick Canvas/Once\nframes 1\n"
        "expect visible Canvas/Once false\nexpect visible Canvas/Panel false\nexpect log \"dialog closed\"\n",
        os);
    // Both visibility checks are meant to fail, because a destroyed object is reported as not
    // found, while a hidden one would satisfy "false". Exactly two failures also means that the
    // "dialog closed" expectation passed.
    EXPECT_EQ(s.failed, 2) << os.str();
    EXPECT_NE(os.str().find("FAIL 6: object \"Canvas/Once\" in the loaded scenes, not found"),
              std::string::npos)
        << os.str();
    EXPECT_NE(os.str().find("FAIL 7: object \"Canvas/Panel\" in the loaded scenes, not found"),
              std::string::npos)
        << os.str();
}

TEST(ScenarioRunnerTest, AClickThatLoadsASceneRunsEveryHandlerFirst) {
    std::string out;
    Engine engine{EngineConfig{.headless = true}};
    engine.system<UiSystem>();
    ScenarioRunner runner(engine);
    std::ostringstream os;
    Log::setEcho(false);
    Log::clear();
    ScenarioSummary s =
        runner.run("load 980\nframes 1\nclick Canvas/Play\nscene 90\nexpect log \"play pressed\"\n", os);
    // The script has no "frames" step after the click, so scene 90 must already be loaded when the
    // next line is read.
    EXPECT_EQ(s.failed, 0) << os.str();
    EXPECT_EQ(s.passed, 2) << os.str();
}

TEST(ScenarioRunnerTest, WaitingOnStoppedGameTimeFailsInsteadOfHanging) {
    std::string out;
    // A control run on a normal clock, showing that scene 90 loads and steps without failures.
    ScenarioSummary s = runScript("load 90\nframes 1\n", out);
    EXPECT_EQ(s.failed, 0);
    Log::setEcho(false);
    Engine engine{EngineConfig{.headless = true}};
    engine.loadScene(90);
    // Game time now stands still, so "wait 1" could never finish by itself. It must be reported as
    // the one failure, and "realtime 0.5" must still complete on the stopped clock.
    engine.clock.timeScale = 0;
    ScenarioRunner runner(engine);
    std::ostringstream os;
    s = runner.run("load 90\nwait 1\nrealtime 0.5\n", os);
    EXPECT_EQ(s.failed, 1);
    EXPECT_NE(os.str().find("FAIL 2: game time to advance"), std::string::npos) << os.str();
}

TEST(ScenarioRunnerTest, TheCommandLineExitsWithTheResult) {
    const test::TempDir dir;
    auto write = [&](const char* name, const char* text) { return dir.write(name, text).string(); };
    std::string good = write("good.scn", "load 90\nframes 1\nexpect log \"TestScene ready\"\n");
    std::string bad = write("bad.scn", "load 90\nexpect visible Sky false\n");
    auto run = [&](const std::string& script, std::string& out) {
        std::string cmd =
            std::string(HILLHAUL_BINARY) + " --quiet --data-dir " + dir.str() + " --scenario " + script;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        out.clear();
        while (fgets(buf, sizeof buf, p))
            out += buf;
        // pclose returns a wait status, not the exit code itself, so the code has to be extracted
        // from it.
        return WEXITSTATUS(pclose(p));
    };
    std::string out;
    EXPECT_EQ(run(good, out), 0);
    // Compared as a whole, so any extra line on standard output would fail the test too.
    EXPECT_EQ(out, "1 passed, 0 failed\n");
    EXPECT_EQ(run(bad, out), 1);
    EXPECT_EQ(out, "FAIL 2: \"Sky\" visible false, found true\n0 passed, 1 failed\n");
    // A script file that does not exist gives the same exit code as a failed expectation.
    EXPECT_EQ(run(dir.file("missing.scn").string(), out), 1);
}

TEST(CommandLineTest, ADisplayThatCannotBeReachedIsReportedNotPlayedUnseen) {
    // A display named but not there (a stale DISPLAY): the game says so and stops, it does not run
    // on an invisible fallback. `timeout` only keeps a broken build from holding the test run.
    const test::TempDir data;
    // The two video variables are removed so that DISPLAY alone decides where the window goes.
    // Standard error is joined to the pipe because the message is searched for in the captured
    // text.
    std::string cmd = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4242 timeout 120 " +
                      std::string(HILLHAUL_BINARY) + " --quiet --data-dir " + data.str() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p))
        out += buf;
    int rc = WEXITSTATUS(pclose(p));
    // If the time limit ran out, timeout would return 124, so a hanging game can't pass for one
    // that stopped by itself.
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("hillhaul: no display"), std::string::npos) << out;
}

}  // namespace
}  // namespace hh
