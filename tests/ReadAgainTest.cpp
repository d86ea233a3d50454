// When the model of the board runs out of pairs (and after the first pairs of a run), the
// game is read once more, 300 ms after the last click, and the reading is taken only when it
// shows the same game further on.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

constexpr const char* started = "已经开始自动点击";
constexpr const char* stopped = "已经停止自动点击";
constexpr const char* handCaption = "检测到鼠标操作，暂停点击";
constexpr const char* coveredCaption = "游戏窗口被遮挡，暂停点击";
constexpr const char* invisibleCaption = "游戏窗口不可见，暂停点击";

using KindAt = std::function<int(int, int)>;
using Cells = std::vector<CellPoint>;

// Three pairs in row 1: kinds 1, 1, 2, 2, 3, 3 in columns 1 to 6.
int threePairs(int c, int r) { return r == 1 && c <= 6 ? (c + 1) / 2 : 0; }
// Four pairs in row 1: kinds 1, 1, 2, 2, 3, 3, 4, 4 in columns 1 to 8.
int fourPairs(int c, int r) { return r == 1 && c <= 8 ? (c + 1) / 2 : 0; }

// Tiles at chosen cells, nothing elsewhere.
struct Placed {
    int c, r, kind;
};
KindAt only(std::vector<Placed> tiles) {
    return [tiles](int c, int r) {
        for (const Placed& t : tiles)
            if (t.c == c && t.r == r) return t.kind;
        return 0;
    };
}

// The game window's outer corner is at (100, 50): cell (c, r) is clicked at
// (100 + 31c - 2, 50 + 34r + 163).
CellPoint cellClickedAt(const FakePlatform::Click& click) {
    return {(click.x - 100 + 2) / 31, (click.y - 50 - 163) / 34};
}
Cells cellsClicked(const FakePlatform& fake, std::size_t from = 0) {
    Cells cells;
    for (std::size_t i = from; i < fake.clicks.size(); ++i) cells.push_back(cellClickedAt(fake.clicks[i]));
    return cells;
}

// F4 at the virtual time 0 on a game that shows `first` and takes the clicks, at a pace of
// 50 ms. The game, still, is read at 300; the first pair is clicked at 300 (its last click
// at 310), and the game is read again at 610, showing it taken; the other pairs follow at
// 650 and 700, the last click at 710. The model is then out of pairs: the game is read at
// 1010, 300 ms after that click, and a pair it shows is clicked at the tick at 1050.
// gameShows, after the last click, sets what that reading finds.
struct Played : Harness {
    FakeGame play;
    // What F4 captured until the game had settled, and the look again before the first pair.
    int f4Captures = 0;
    explicit Played(const KindAt& first = threePairs, const char* pace = "50") : play(fake, first) {
        game = play.window;
        writeEditText(state, Control::paceBox, pace);
        f4();
        f4Captures = fake.captures + 1;
    }
    void at(double ms) { fake.advance(ms - fake.clockMs); }
    void gameShows(const KindAt& kindAt) { play.show(kindAt); }
    // From the next click on, the game takes none.
    void losesEveryClick() {
        for (int n = play.clicksSeen + 1; n <= play.clicksSeen + 200; ++n) play.dropped.insert(n);
    }
    std::vector<ByteBuffer> images() const {
        std::vector<ByteBuffer> out;
        for (int n = 1; n <= Board::cellCount; ++n) out.push_back(state.reading.board.cellAt(n).image);
        return out;
    }
};

// The tool as start-up leaves it, with a game that takes its clicks; a pace of 20 ms.
struct WithGame : Harness {
    FakeGame play;
    explicit WithGame(const KindAt& board) : play(fake, board) {
        game = play.window;
        writeEditText(state, Control::paceBox, "20");
    }
};

}  // namespace

// What the game shows 300 ms after the last pair of the model, and what the tool makes of
// it. F4 on four pairs in row 1: the model is the reading after the first pair, kinds 2, 2,
// 3, 3, 4, 4 in columns 3 to 8; the other three pairs are clicked at 650, 700 and 750, the
// last click at 760, and the game is read at 1060.
TEST(ReadAgain, TakesOnlyTheSameGameFurtherOn) {
    struct Case {
        const char* what;
        KindAt reading;
        bool taken;
        Cells clickedNext;  // in the tick that reads
    };
    const Case cases[] = {
        {"the game missed the last pair", only({{7, 1, 4}, {8, 1, 4}}), true, {{7, 1}, {8, 1}}},
        {"the tiles left, rearranged among their cells", only({{3, 1, 4}, {4, 1, 3}, {5, 1, 4}}), true,
         {{3, 1}, {5, 1}}},
        {"a smaller round of the same pictures on other cells", only({{1, 5, 2}, {2, 5, 2}, {1, 6, 3}, {2, 6, 3}}),
         false, {}},
        {"tiles on two cells that were empty", only({{7, 1, 4}, {8, 1, 4}, {1, 8, 2}, {1, 9, 3}}), true,
         {{7, 1}, {8, 1}}},
        {"tiles on three cells that were empty", only({{7, 1, 4}, {8, 1, 4}, {1, 8, 2}, {1, 9, 3}, {1, 10, 2}}),
         false, {}},
        {"two equal new pictures: taken, never a pair", only({{7, 1, 4}, {1, 8, 7}, {2, 8, 7}}), true, {}},
        {"one cell with a new picture (a selection mark)", only({{7, 1, 4}, {8, 1, 4}, {1, 3, 9}}), true,
         {{7, 1}, {8, 1}}},
        {"two cells beyond their picture's count", only({{7, 1, 4}, {8, 1, 4}, {1, 3, 4}, {1, 4, 9}}), true,
         {{7, 1}, {8, 1}}},
        {"three cells with a new picture", only({{7, 1, 4}, {8, 1, 4}, {1, 3, 9}, {2, 3, 9}, {3, 3, 9}}), false,
         {}},
        {"three cells beyond their picture's count", only({{7, 1, 4}, {1, 3, 4}, {2, 3, 4}, {3, 3, 4}, {4, 3, 4}}),
         false, {}},
        {"F4's board again: a new round of the same", fourPairs, false, {}},
        {"as many tiles as before, elsewhere", only({{1, 5, 2}, {2, 5, 2}, {1, 6, 3}, {2, 6, 3}, {1, 7, 4}, {2, 7, 4}}),
         false, {}},
        {"more tiles: a new round", [](int c, int r) { return (c + r) % 5 + 1; }, false, {}},
        {"other pictures: a result screen", only({{3, 4, 7}, {4, 4, 7}, {5, 4, 8}, {6, 4, 8}}), false, {}},
        {"the board cleared", only({}), true, {}},
    };
    for (const Case& c : cases) {
        Played p(fourPairs);
        p.at(800);
        ASSERT_EQ(p.fake.clicks.size(), 8u) << c.what;
        p.gameShows(c.reading);
        p.at(1059);
        ASSERT_EQ(p.fake.captures, p.f4Captures + 1) << c.what;
        const std::vector<ByteBuffer> before = p.images();
        p.at(1100);  // read at 1060, on the wake-up; a pair at the next tick
        EXPECT_EQ(p.fake.captures, p.f4Captures + 2) << c.what;
        EXPECT_EQ(cellsClicked(p.fake, 8), c.clickedNext) << c.what;
        EXPECT_EQ(p.images() != before, c.taken) << c.what;
        if (c.clickedNext.empty()) {
            // Nothing more is clicked; the auto stop comes (after the looks for a
            // rearrangement, when tiles are left).
            p.at(4600);
            EXPECT_EQ(p.fake.caption, stopped) << c.what;
            EXPECT_EQ(timerPeriod(p.state), 0) << c.what;
            EXPECT_EQ(p.fake.clicks.size(), 8u) << c.what;
        }
    }
}

// A game that lost every click since it was last read while clicking shows that reading
// again: the tool plays it again from there, twice in a row at most.
TEST(ReadAgain, AGameThatLostARoundIsPlayedAgainTwiceAtMost) {
    Played p;
    p.at(750);
    p.gameShows(only({{5, 1, 3}, {6, 1, 3}}));  // read at 1010
    p.losesEveryClick();
    p.at(8000);
    EXPECT_EQ(cellsClicked(p.fake, 6), (Cells{{5, 1}, {6, 1}, {5, 1}, {6, 1}, {5, 1}, {6, 1}}));
    // F4's, the one after the first pair, then one taken, two unchanged taken, one refused,
    // and the six looks of the three seconds that follow it.
    EXPECT_EQ(p.fake.captures, p.f4Captures + 1 + 1 + 2 + 1 + 6);
    EXPECT_EQ(p.fake.caption, stopped);
}

// Nothing is clicked or captured before the last click is 300 ms old.
TEST(ReadAgain, WaitsThreeHundredMillisecondsAfterTheLastClick) {
    // The first pair at 300, its last click at 310; read at 610; the other pairs at 610 and
    // 620, the last click at 630.
    Played p(threePairs, "10");
    p.at(609);
    EXPECT_EQ(p.fake.clicks.size(), 2u);
    EXPECT_EQ(p.fake.captures, p.f4Captures);
    p.at(610);
    EXPECT_EQ(p.fake.captures, p.f4Captures + 1);
    p.at(700);
    ASSERT_EQ(p.fake.clicks.size(), 6u);
    p.gameShows(only({{5, 1, 3}, {6, 1, 3}}));
    p.at(929);
    EXPECT_EQ(p.fake.clicks.size(), 6u);
    EXPECT_EQ(p.fake.captures, p.f4Captures + 1);
    EXPECT_EQ(p.fake.caption, started);
    p.at(930);
    EXPECT_EQ(p.fake.captures, p.f4Captures + 2);
    EXPECT_EQ(cellsClicked(p.fake, 6), (Cells{{5, 1}, {6, 1}}));
}

// Without a pair clicked since the board was read the model is the game's: no reading.
// And a reading that found nothing to do is not repeated until the next F4.
TEST(ReadAgain, OnlyAfterPairsWereClickedAndOncePerUsedUpModel) {
    {
        // No pair at all: only the looks for a rearrangement, which end three seconds after
        // the reading at 300.
        Played p(only({{1, 1, 1}, {5, 5, 2}}));
        p.fake.click(Control::autoStopBox);       // untick: the tool ticks on
        p.at(3400);
        const int looks = p.fake.captures;
        p.at(10000);
        EXPECT_EQ(p.fake.captures, looks);
        EXPECT_TRUE(p.fake.clicks.empty());
        EXPECT_EQ(p.fake.caption, started);
    }
    {
        Played p;
        p.fake.click(Control::autoStopBox);
        p.at(750);
        // The game shows what F4 read: the reading at 1010 is refused, and the looks every
        // half second for three seconds find the same.
        p.gameShows(threePairs);
        p.at(4500);
        EXPECT_EQ(p.fake.captures, p.f4Captures + 1 + 1 + 6);
        p.at(10000);
        EXPECT_EQ(p.fake.captures, p.f4Captures + 1 + 1 + 6);
        EXPECT_EQ(p.fake.clicks.size(), 6u);
        EXPECT_EQ(p.fake.caption, started);
        p.f4();  // stops, and reads
        EXPECT_EQ(p.fake.captures, p.f4Captures + 1 + 1 + 6 + 1);
        EXPECT_EQ(p.fake.caption, stopped);
    }
}

// At the moment of the reading the game cannot be read: the tool waits with the pause's
// caption, reads nothing, and reads once the reason is gone.
TEST(ReadAgain, WaitsWhileTheGameCannotBeRead) {
    struct Case {
        const char* what;
        std::function<std::function<void()>(Played&)> spoil;  // returns the mend
        const char* caption;
    };
    const Case cases[] = {
        {"a window over the board",
         [](Played& p) -> std::function<void()> {
             const WindowHandle cover = p.fake.addWindow("chat", {400, 500, 500, 560});  // over cell (10, 10)
             return [&p, cover] { p.fake.closeWindow(cover); };
         },
         coveredCaption},
        {"the tool's own window over the board",
         [](Played& p) -> std::function<void()> {
             const Rect old = p.fake.ownRect;
             p.fake.ownRect = {600, 300, 885, 462};
             return [&p, old] { p.fake.ownRect = old; };
         },
         coveredCaption},
        {"the game's own dialog open",
         [](Played& p) -> std::function<void()> {
             p.fake.windowOf(p.game).disabled = true;
             return [&p] { p.fake.windowOf(p.game).disabled = false; };
         },
         coveredCaption},
        {"the game minimised",
         [](Played& p) -> std::function<void()> {
             p.fake.windowOf(p.game).minimised = true;
             return [&p] { p.fake.windowOf(p.game).minimised = false; };
         },
         invisibleCaption},
        {"the person at the mouse",
         [](Played& p) -> std::function<void()> {
             p.fake.mouse(HandInput::Kind::motion, 900, 900);  // still from 1000 on
             return [] {};
         },
         handCaption},
    };
    for (const Case& c : cases) {
        Played p;
        p.at(750);
        p.gameShows(only({{5, 1, 3}, {6, 1, 3}}));
        p.at(1000);
        const std::function<void()> mend = c.spoil(p);
        p.at(1600);
        EXPECT_EQ(p.fake.captures, p.f4Captures + 1) << c.what;
        EXPECT_EQ(p.fake.clicks.size(), 6u) << c.what;
        EXPECT_EQ(p.fake.caption, c.caption) << c.what;
        mend();
        while (p.fake.captures == p.f4Captures + 1 && p.fake.clockMs < 2600) p.at(p.fake.clockMs + 50);
        EXPECT_EQ(p.fake.captures, p.f4Captures + 2) << c.what;
        EXPECT_EQ(cellsClicked(p.fake, 6), (Cells{{5, 1}, {6, 1}})) << c.what;
        EXPECT_EQ(p.fake.caption, started) << c.what;
    }
}

TEST(ReadAgain, AClosedGameStops) {
    Played p;
    p.at(1000);
    p.fake.closeWindow(p.game);
    p.at(1050);
    EXPECT_EQ(p.fake.captures, p.f4Captures + 1);  // the reading after the first pair only
    EXPECT_EQ(p.fake.caption, "未找到游戏窗口");
    EXPECT_EQ(timerPeriod(p.state), 0);
    EXPECT_TRUE(paceControlsLocked(p.fake, false));
}

// A game that takes every click: the clicks are those of the first reading's model, pair
// for pair, and the run ends with few captures more than F4's: a reading after each pair
// that had tiles on a side (along its cells' column or row) where no pair has yet shown
// them staying, and one when the model runs out. A reading that shows every tile in place
// shows it for the sides of every pair taken since the one before.
TEST(ReadAgain, AGameThatTakesEveryClickCostsOneCaptureMore) {
    // Twelve pairs of four kinds, spread so that the order of removal matters.
    const KindAt board = [](int c, int r) { return (c <= 6 && r <= 4) ? (c + 2 * r) % 4 + 1 : 0; };
    // The pairs of the first reading in the tick's order, found by an independent search:
    // the first tile in scan order with a joinable later partner, and its first partner.
    Board model;
    for (int r = 1; r <= 11; ++r)
        for (int c = 1; c <= 19; ++c) model.cellAt(cellNumber(c, r)).kind = board(c, r);
    auto point = [](int n) { return CellPoint{(n - 1) % 19 + 1, (n - 1) / 19 + 1}; };
    // The sides (above, below, left, right) on which a pair has other tiles.
    auto sidesOf = [&](int a, int b) {
        unsigned sides = 0;
        for (int n : {a, b})
            for (int m = 1; m <= Board::cellCount; ++m) {
                if (m == a || m == b || model.cellAt(m).kind == 0) continue;
                const CellPoint p = point(n), q = point(m);
                if (q.x == p.x) sides |= q.y < p.y ? 1u : 2u;
                if (q.y == p.y) sides |= q.x < p.x ? 4u : 8u;
            }
        return sides;
    };
    std::vector<CellPoint> expected;
    unsigned shownStill = 0, sidesSinceReading = 0;
    int readings = 0;
    bool lastPairRead = false;
    for (bool found = true; found;) {
        found = false;
        for (int a = 1; a <= Board::cellCount && !found; ++a)
            for (int b = a + 1; b <= Board::cellCount && !found; ++b)
                if (model.cellAt(a).kind != 0 && model.cellAt(a).kind == model.cellAt(b).kind &&
                    pathWithAtMostTwoTurns(model, point(a), point(b))) {
                    expected.push_back(point(a));
                    expected.push_back(point(b));
                    const unsigned sides = sidesOf(a, b);
                    sidesSinceReading |= sides;
                    lastPairRead = shownStill != 15 && (sides & ~shownStill) != 0;
                    if (lastPairRead) {
                        ++readings;
                        shownStill |= sidesSinceReading;
                        sidesSinceReading = 0;
                    }
                    model.cellAt(a).kind = model.cellAt(b).kind = 0;
                    found = true;
                }
    }
    ASSERT_EQ(expected.size(), 24u);
    if (!lastPairRead) ++readings;  // the model ran out
    WithGame g(board);
    g.f4();
    const int f4Captures = g.fake.captures + 1;  // and the look again before the first pair
    g.fake.advance(3000);
    EXPECT_EQ(cellsClicked(g.fake), expected);
    EXPECT_EQ(g.play.tilesLeft(), 0);
    EXPECT_EQ(g.fake.captures, f4Captures + readings);
    EXPECT_EQ(g.fake.caption, stopped);
}

// A game that loses clicks, and one that rearranges its tiles when none can be joined,
// are played to the end on one F4.
TEST(ReadAgain, OneF4ClearsAGameThatLosesClicksOrRearranges) {
    const KindAt board = [](int c, int r) { return (c <= 6 && r <= 4) ? (c + 2 * r) % 4 + 1 : 0; };
    {
        WithGame g(board);
        g.play.dropped = {3, 8, 9, 20};
        g.f4();
        const int f4Captures = g.fake.captures;
        g.fake.advance(10000);
        EXPECT_EQ(g.play.tilesLeft(), 0);
        EXPECT_EQ(g.fake.caption, stopped);
        EXPECT_GE(g.fake.captures, f4Captures + 2);
    }
    {
        // Two tiles of each of two kinds, walled in so that no pair can be joined; the
        // game then puts them side by side.
        const KindAt stuck = only({{1, 1, 1}, {2, 1, 2}, {1, 2, 2}, {2, 2, 1}, {3, 1, 5}, {3, 2, 5}, {1, 3, 6},
                                   {2, 3, 6}});
        WithGame g(stuck);
        g.f4();
        g.fake.advance(400);  // the two free pairs, the game read 300 ms after the first
        ASSERT_EQ(g.play.tilesLeft(), 4);
        g.play.show(only({{1, 1, 1}, {2, 1, 1}, {1, 2, 2}, {2, 2, 2}}));  // the game's shuffle
        g.fake.advance(2000);
        EXPECT_EQ(g.play.tilesLeft(), 0);
        EXPECT_EQ(g.fake.caption, stopped);
    }
}

// A reading without a picture (the desktop switched to a secure one inside the wait) is
// no answer: the pause with its caption, then the reading half a second later, and the clicks.
TEST(ReadAgain, APictureThatFailsIsReadAgainLater) {
    Played p;
    p.at(750);
    p.gameShows(only({{5, 1, 3}, {6, 1, 3}}));
    p.fake.windowOf(p.game).captureFails = true;
    p.at(1050);
    EXPECT_EQ(p.fake.caption, invisibleCaption);
    EXPECT_EQ(p.fake.clicks.size(), 6u);
    EXPECT_EQ(timerPeriod(p.state), 50);
    p.fake.windowOf(p.game).captureFails = false;
    p.at(1509);
    EXPECT_EQ(p.fake.clicks.size(), 6u);
    p.at(1550);  // read at 1510, the pair at the next tick
    EXPECT_EQ(p.fake.caption, started);
    EXPECT_EQ(cellsClicked(p.fake, 6), (Cells{{5, 1}, {6, 1}}));
}

// After an unchanged reading one pair is clicked, then the game is read again: a game that
// hangs is not played blind.
TEST(ReadAgain, AnUnchangedReadingIsPlayedOnePairAtATime) {
    Played p(fourPairs);  // the first pair at 300, the other three at 650, 700 and 750
    p.at(800);
    ASSERT_EQ(p.fake.clicks.size(), 8u);
    p.gameShows(only({{5, 1, 3}, {6, 1, 3}, {7, 1, 4}, {8, 1, 4}}));  // then the game takes nothing
    p.losesEveryClick();
    p.at(10000);
    EXPECT_EQ(cellsClicked(p.fake, 8),
              (Cells{{5, 1}, {6, 1}, {7, 1}, {8, 1}, {5, 1}, {6, 1}, {5, 1}, {6, 1}}));
    EXPECT_EQ(p.fake.caption, stopped);
}
