// The pointer as the watch's second witness: before each pair the pointer must be where the
// last event the tool knows of left it, or where the previous check found it; anywhere
// else, and a button down that the watch never reported, is the person at the mouse.
#include <gtest/gtest.h>

#include <functional>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

constexpr const char* started = "已经开始自动点击";
constexpr const char* handCaption = "检测到鼠标操作，暂停点击";
constexpr const char* unwatchedCaption = "无法监视鼠标，仅凭光标位置判断";

using Kind = HandInput::Kind;

// Three pairs in row 1, the game's outer corner at (100, 50): column c is clicked at
// x = 100 + 31c - 2, y = 247. The pointer starts at (640, 512), where F4 finds it.
int threePairs(int c, int r) { return r == 1 && c <= 6 ? (c + 1) / 2 : 0; }
int clickX(int column) { return 100 + 31 * column - 2; }
constexpr int clickY = 247;

// Started by F4 at the virtual time 0, at a pace of 50 ms: ticks at 50, 100, 150, ... The
// game, still, is read at 300; the first pair is clicked at the tick at 300, its last click
// at 310, and the game (which takes it) is read again at 610, before the next pair at 650.
struct Playing : Harness {
    FakeGame play;
    explicit Playing(const std::function<void(FakePlatform&)>& before = {},
                     const std::function<int(int, int)>& board = threePairs)
        : play(fake, board) {
        game = play.window;
        writeEditText(state, Control::paceBox, "50");
        if (before) before(fake);
        f4();
    }
    void at(double ms) { fake.advance(ms - fake.clockMs); }
    int pairsClicked() const { return static_cast<int>(fake.clicks.size()) / 2; }
};

}  // namespace

// Where the pointer is found before the second pair, and whether that pair is clicked.
TEST(PointerCheck, ThePointerAgainstWhereTheToolLastKnewIt) {
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> act;  // at 320, after the first pair at 300
        bool pauses;
        bool hookPutBack;  // the watch was blind: its hook is put back at once
    };
    const Case cases[] = {
        {"at the tool's last click", [](FakePlatform&) {}, false, false},
        {"a pixel off each way (the mapping's rounding)",
         [](FakePlatform& f) { f.pointer = {clickX(2) + 1, clickY - 1}; }, false, false},
        {"two pixels off, unreported", [](FakePlatform& f) { f.pointer = {clickX(2) + 2, clickY}; }, true, true},
        {"elsewhere, unreported (a window with higher rights in front)",
         [](FakePlatform& f) { f.pointer = {900, 800}; }, true, true},
        {"elsewhere, where the watch reported it", [](FakePlatform& f) { f.mouse(Kind::motion, 900, 800); },
         true, false},
        {"at the first click of the pair (the echo of the tool's own move)",
         [](FakePlatform& f) { f.pointer = {clickX(1), clickY}; }, false, false},
        {"back where F4 found it, as the previous check did (Wine's answer)",
         [](FakePlatform& f) { f.pointer = {640, 512}; }, false, false},
        {"a button down at the mouse that the watch never reported",
         [](FakePlatform& f) { f.buttonDown = true; }, true, true},
    };
    for (const Case& c : cases) {
        Playing p;
        p.at(300);
        ASSERT_EQ(p.pairsClicked(), 1) << c.what;
        p.at(320);
        c.act(p.fake);
        p.at(650);  // checked before the reading at 610, and before the pair at 650
        EXPECT_EQ(p.pairsClicked(), c.pauses ? 1 : 2) << c.what;
        EXPECT_EQ(p.fake.caption, c.pauses ? handCaption : started) << c.what;
        EXPECT_EQ(p.fake.watchRenewals, c.hookPutBack ? 1 : 0) << c.what;
        if (c.pauses) {
            EXPECT_EQ(p.state.reading.board.cellAt(3).kind, 2) << c.what;  // the pair stays
        }
    }
}

// Under Wine the pointer read follows the tool's clicks for a while, then answers the X
// pointer again, which is where it was at F4 until the watch reports a move; and the tool's
// last click stays a known place however long ago it was.
TEST(PointerCheck, TheStartAndTheLastClickStayKnownPlaces) {
    // Two lone tiles besides the three pairs: once the pairs are gone the game is stuck, and
    // the tool looks at it every half second for three seconds.
    Playing p({}, [](int c, int r) { return threePairs(c, r) + (r == 11 && (c == 1 || c == 19) ? 6 + c : 0); });
    p.at(650);
    ASSERT_EQ(p.pairsClicked(), 2);  // the checks at 610 and 650 found the pointer at the first pair's end
    p.fake.pointer = {640, 512};     // where F4 found it
    p.at(700);
    EXPECT_EQ(p.pairsClicked(), 3);
    EXPECT_EQ(p.fake.caption, started);
    // The model out of pairs: read at 1010, 300 ms after the last click, then looked at
    // every half second.
    p.fake.pointer = {clickX(6), clickY};  // the last click, 2.5 s on: beyond the echo time
    p.at(3209);
    const int captures = p.fake.captures;
    p.at(3510);  // the look at 3510, pointer checked first
    EXPECT_EQ(p.fake.captures, captures + 1);
    EXPECT_EQ(p.fake.watchRenewals, 0);
    EXPECT_NE(p.fake.caption, handCaption);
}

// The still second counts from the last check that found the pointer moved.
TEST(PointerCheck, ResumesOneStillSecondAfterThePointerWasLastSeenToMove) {
    Playing p;
    p.at(40);
    p.fake.pointer = {900, 800};
    p.at(50);  // seen moved here
    EXPECT_EQ(p.pairsClicked(), 0);
    p.at(420);
    p.fake.pointer = {910, 800};
    p.at(450);  // and here: still from 450 on
    p.at(1400);
    EXPECT_EQ(p.pairsClicked(), 0);
    EXPECT_EQ(p.fake.caption, handCaption);
    p.at(1450);
    EXPECT_EQ(p.pairsClicked(), 1);
    EXPECT_EQ(p.fake.caption, started);
    EXPECT_EQ(p.fake.clicks[0].x, clickX(1));
}

// A button held unseen keeps it paused while the mouse says so; its release counts as
// the last input.
TEST(PointerCheck, AnUnreportedButtonHeldPausesUntilReleasedAndStill) {
    Playing p;
    p.at(40);
    p.fake.buttonDown = true;
    p.at(2000);
    EXPECT_EQ(p.pairsClicked(), 0);
    p.fake.buttonDown = false;
    p.at(2050);  // found up here
    p.at(3000);
    EXPECT_EQ(p.pairsClicked(), 0);
    p.at(3050);
    EXPECT_EQ(p.pairsClicked(), 1);
}

// On a display scaled to 150 % the pointer is read in physical pixels, and the tool's own
// clicks leave it there: they never count as the person's.
TEST(PointerCheck, TheToolsOwnClicksOnAScaledDisplayDoNotPauseIt) {
    Playing p([](FakePlatform& f) { f.scales = {150}; });
    p.at(700);
    EXPECT_EQ(p.pairsClicked(), 3);
    EXPECT_EQ(p.fake.pointer.x, 3 * clickX(6) / 2);  // where the last click left it
    EXPECT_EQ(p.fake.watchRenewals, 0);
}

// Before a reading of the game too: a pointer moved unseen holds the reading back.
TEST(PointerCheck, GuardsTheReadingOfTheGame) {
    Playing p;
    p.at(700);
    ASSERT_EQ(p.pairsClicked(), 3);
    const int captures = p.fake.captures;
    p.fake.pointer = {900, 800};
    p.at(1050);  // the reading is due 300 ms after the last click, at 1010
    EXPECT_EQ(p.fake.captures, captures);
    EXPECT_EQ(p.fake.caption, handCaption);
    p.at(2100);
    EXPECT_EQ(p.fake.captures, captures + 1);
}

// A watch that cannot start is said, and the pointer check still guards every pair.
TEST(PointerCheck, AWatchThatCannotStartIsSaidAndThePointerStillGuards) {
    Playing p([](FakePlatform& f) { f.watchRefused = true; });
    EXPECT_EQ(p.fake.caption, unwatchedCaption);
    p.at(300);
    EXPECT_EQ(p.pairsClicked(), 1);
    EXPECT_EQ(p.fake.caption, unwatchedCaption);
    p.fake.mouse(Kind::motion, 900, 800);  // the watch would have reported this
    p.at(650);  // the reading due at 610 checks first
    EXPECT_EQ(p.pairsClicked(), 1);
    EXPECT_EQ(p.fake.caption, handCaption);
    EXPECT_EQ(p.fake.watchRenewals, 1);  // tried again at once
    p.at(1649);
    EXPECT_EQ(p.pairsClicked(), 1);
    p.at(1650);  // still for a second since the check at 610: the reading, then the pair
    EXPECT_EQ(p.pairsClicked(), 2);
    EXPECT_EQ(p.fake.caption, unwatchedCaption);
    // Windows takes the hook at a later try: the caption is the plain one again.
    p.fake.watchRefused = false;
    p.fake.pointer = {800, 800};
    p.at(1700);
    EXPECT_EQ(p.fake.caption, handCaption);
    p.at(2700);
    EXPECT_EQ(p.pairsClicked(), 3);
    EXPECT_EQ(p.fake.caption, started);
}
