// The scripted machine shared by the headless driver and the test host: one script
// entry a poll, the tail of empty polls, the clock, and the shell's pacing.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "platform/keyscript.h"
#include "platform/scripted_machine.h"
#include "platform/services.h"

namespace {

KeyScript Script(const std::string& text) {
    KeyScript s;
    s.texts.push_back(ScriptOfString(text));
    return s;
}

TEST(ScriptedMachine, FeedsOneEntryAPollThenTheTailThenEnds) {
    FlushKeyboard();
    StartScript(Script("a<idle 2>b"), 2, 1000);
    std::string seen;
    int polls = 0;
    while (ScriptPoll()) {   // PollKey would poll once more through the test host
        polls++;
        seen += KeysWaiting() > 0 ? "k" : ".";
        FlushKeyboard();
    }
    // a, two empty polls, b, then the two polls of the tail.
    EXPECT_EQ(seen, "k..k..");
    EXPECT_EQ(ScriptPolls(), polls + 1);
    EXPECT_EQ(ScriptTimeOfDayMs(), 1000 + polls + 1);
}

TEST(ScriptedMachine, WaitsJumpTheClockAndMidnightWraps) {
    StartScript(Script(""), 0, 86399990);
    ScriptWaitUntil(86399995);
    EXPECT_EQ(ScriptTimeOfDayMs(), 86399995);
    ScriptWaitUntil(86400005);
    EXPECT_EQ(ScriptTimeOfDayMs(), 5);
    ScriptWaitUntil(3);   // already past: no jump
    EXPECT_EQ(ScriptTimeOfDayMs(), 5);
}

TEST(ScriptedMachine, TheShellTakesKeysOnlyAfterItSpokeAndWentQuiet) {
    ScriptShellStarted();
    EXPECT_FALSE(ScriptShellMayTakeKey());   // a shell still starting up
    ScriptShellOutput();
    EXPECT_FALSE(ScriptShellMayTakeKey());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(ScriptShellMayTakeKey());
}

}  // namespace
