// Games that do more than remove a pair: they draw the join's path and fade its tiles,
// move the other tiles after it, take no click for a while, frame a pair as a hint, let go
// of a pick by themselves. The tool follows such a game: it clicks no empty cell, clears
// the board, and stops soon after its last join.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

constexpr const char* stopped = "已经停止自动点击";

// A board of `tiles` tiles on cells chosen by `seed`, each picture on four cells (the last
// on two).
std::function<int(int, int)> dealt(std::uint32_t seed, int tiles) {
    std::mt19937 rng(seed);
    std::vector<int> cells(Board::cellCount);
    for (int i = 0; i < Board::cellCount; ++i) cells[i] = i + 1;
    std::shuffle(cells.begin(), cells.end(), rng);
    auto kinds = std::make_shared<std::vector<int>>(Board::cellCount + 1, 0);
    for (int i = 0; i < tiles; ++i) (*kinds)[cells[i]] = i / 4 + 1;
    return [kinds](int c, int r) { return (*kinds)[cellNumber(c, r)]; };
}

struct Moving : Harness {
    FakeGame play;
    double stoppedAt = -1;  // when the caption last turned to the stop

    explicit Moving(const std::function<int(int, int)>& board, int paceMs = 30) : play(fake, board) {
        game = play.window;
        play.rearrangesWhenStuck = true;  // a moving board can get stuck; the game deals with it
        writeEditText(state, Control::paceBox, std::to_string(paceMs));
    }

    bool running() const { return timerPeriod(state) != 0; }

    // Virtual time passes in steps of at most 10 ms; the game's own changes fall due on the
    // way, and `each` runs after every step.
    void pass(double ms, const std::function<void()>& each = {}) {
        const double until = fake.clockMs + ms;
        while (fake.clockMs < until) {
            play.update();
            double step = std::min(until, fake.clockMs + 10);
            const double due = play.nextChangeAt();
            if (due > fake.clockMs && due < step) step = due;
            const bool wasStopped = fake.caption == stopped;
            fake.advance(step - fake.clockMs);
            if (!wasStopped && fake.caption == stopped) stoppedAt = fake.clockMs;
            if (each) each();
        }
        play.update();
    }

    // Until the tool stops by itself, for at most `limitMs`.
    void untilStopped(double limitMs, const std::function<void()>& each = {}) {
        for (const double until = fake.clockMs + limitMs; running() && fake.clockMs < until;) pass(100, each);
    }

    double lastJoinAt() const { return play.joins.empty() ? -1 : play.joins.back().timeMs; }
};

}  // namespace

// A fresh tool meets the person's join still drawn: its path runs straight over the first
// empty cells in reading order, cells 2 to 6 of row 1, while most empty cells lie below.
// What the path covers is no blank, and the empty cells are no tiles.
TEST(MovingGame, APathOverTheFirstEmptyCellsIsNotLearnedAsTheBlank) {
    // Row 1: kind 1 at columns 1 and 7, empty between, pairs side by side from column 8;
    // rows 2 to 5: pairs one above the other; rows 6 to 11 empty.
    auto board = [](int c, int r) {
        if (r == 1) return c == 1 || c == 7 ? 1 : c >= 8 ? 10 + (c - 8) / 2 : 0;
        if (r <= 5) return 20 + c + 20 * ((r - 2) / 2);
        return 0;
    };
    Moving g(board);
    g.play.pathMs = 800;
    ASSERT_TRUE(g.play.personJoins());
    ASSERT_EQ(g.play.joins.back().first, cellNumber(1, 1));
    ASSERT_EQ(g.play.joins.back().second, cellNumber(7, 1));
    g.fake.pressF4();
    g.untilStopped(120000);
    EXPECT_EQ(g.play.tilesLeft(), 0);
    EXPECT_EQ(g.play.clicksOnEmptyCells(0), 0);
    EXPECT_EQ(g.fake.caption, stopped);
    // No three seconds of looks at a board that only seemed to have tiles left.
    EXPECT_LE(g.stoppedAt - g.lastJoinAt(), 1500);
}

// The game frames the board's last pair while the tool plays: the tool's clicks on it were
// lost, and the reading after them shows both tiles framed, alike.
TEST(MovingGame, AHintFrameOverTheLastPairIsPlayed) {
    auto board = [](int c, int r) { return r == 3 && (c == 2 || c == 3) ? 1 : r == 7 && (c == 9 || c == 10) ? 2 : 0; };
    Moving g(board);
    g.play.dropped = {3, 4};  // the second pair's clicks
    g.fake.pressF4();
    bool framed = false;
    g.untilStopped(60000, [&g, &framed] {
        if (!framed && g.play.removals == 1) framed = g.play.hint(3600000).first != 0;
    });
    EXPECT_TRUE(framed);
    EXPECT_EQ(g.play.tilesLeft(), 0);
    EXPECT_EQ(g.play.clicksOnEmptyCells(0), 0);
}

// F4 right after the person's join, while the game takes no click: the first clicks are
// lost, and the board is still cleared.
TEST(MovingGame, F4WithinTheBusyTimeAfterThePersonsJoinClearsTheBoard) {
    auto board = [](int c, int r) { return r == 3 && c <= 15 && c % 4 >= 2 ? c / 4 + 1 : 0; };  // 8 tiles
    Moving g(board);
    ASSERT_EQ(g.play.tilesLeft(), 8);
    g.play.busyMs = 800;
    ASSERT_TRUE(g.play.personJoins());
    g.fake.pressF4();
    g.untilStopped(60000);
    EXPECT_EQ(g.play.tilesLeft(), 0);
    EXPECT_EQ(g.play.clicksOnEmptyCells(0), 0);
    EXPECT_EQ(g.fake.caption, stopped);
}

// Boards whose tiles move after every join: the tool follows the tiles.
TEST(MovingGame, ABoardThatMovesAfterEachJoinIsCleared) {
    struct Case {
        const char* what;
        FakeGame::Motion motion;
        int tiles;
    };
    const Case cases[] = {
        {"falls down, 40 tiles", FakeGame::Motion::down, 40},
        {"falls down, 120 tiles", FakeGame::Motion::down, 120},
        {"closes up to the left, 40 tiles", FakeGame::Motion::left, 40},
        {"closes up to the left, 120 tiles", FakeGame::Motion::left, 120},
    };
    for (const Case& c : cases) {
        Moving g(dealt(static_cast<std::uint32_t>(c.tiles) * 7 + 1, c.tiles));
        g.play.motion = c.motion;
        g.fake.pressF4();
        g.untilStopped(600000);
        EXPECT_EQ(g.play.tilesLeft(), 0) << c.what;
        EXPECT_LE(g.play.clicksOnEmptyCells(0), 4) << c.what;
        EXPECT_FALSE(g.running()) << c.what;
    }
}

// A game that takes no click for 400 ms after each join, played at 30 ms a pair: the pairs
// clicked meanwhile are lost, and the tool does not keep losing them.
TEST(MovingGame, AGameBusyAfterEachJoinCostsAtMostTwiceTheClicks) {
    const auto board = dealt(11, 60);
    Moving still(board);
    still.fake.pressF4();
    still.untilStopped(600000);
    ASSERT_EQ(still.play.tilesLeft(), 0);
    Moving busy(board);
    busy.play.busyMs = 400;
    busy.fake.pressF4();
    busy.untilStopped(600000);
    EXPECT_EQ(busy.play.tilesLeft(), 0);
    EXPECT_LE(busy.play.seen.size(), 2 * still.play.seen.size() + 20);
    EXPECT_EQ(busy.play.clicksOnEmptyCells(0), 0);
}

// The path of each join shows for 600 ms: once the last pair is joined, the tool stops
// about a second later, not after three seconds of looks.
TEST(MovingGame, APathShownAfterTheLastJoinDelaysTheStopByAboutASecond) {
    Moving g(dealt(5, 20));
    g.play.pathMs = 600;
    g.fake.pressF4();
    g.untilStopped(600000);
    EXPECT_EQ(g.play.tilesLeft(), 0);
    EXPECT_EQ(g.play.clicksOnEmptyCells(0), 0);
    ASSERT_GE(g.stoppedAt, 0);
    // The path, then the looks at the board without it, until they have agreed for half a
    // second: not the 3 s of looks at a game that cannot be taken.
    EXPECT_LE(g.stoppedAt - g.lastJoinAt(), 1300);
}

// The second click of the last pair is lost and the game marks the first tile picked; the
// tool reads that, and at 1 s a pair the game lets the pick go before the tool clicks its
// partner, which is picked instead. The tool plays on from there and clears the board.
TEST(MovingGame, ASelectionTheGameLetsGoByItselfDoesNotStopThePlay) {
    Moving g(dealt(3, 16), 1000);
    g.play.mark = FakeGame::Mark::over;
    g.play.letGoAfterMs = 1500;
    g.play.dropped = {16};
    g.fake.pressF4();
    g.untilStopped(600000);
    EXPECT_GE(g.play.picksLetGo, 1);
    EXPECT_EQ(g.play.tilesLeft(), 0);
    EXPECT_EQ(g.play.clicksOnEmptyCells(0), 0);
    EXPECT_EQ(g.fake.caption, stopped);
}

// The fixture's own drawing, checked against what is written here: the route it draws
// exists exactly where the oracle finds a path; tiles move as the game moves them.
TEST(MovingGameFixture, TheRouteIsFoundExactlyWhereThePathOracleFindsOne) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 40; ++round) {
        Board board;
        for (int n = 1; n <= Board::cellCount; ++n) board.cellAt(n).kind = rng() % 3 == 0 ? 1 : 0;
        for (int k = 0; k < 30; ++k) {
            const CellPoint a{static_cast<int>(rng() % 19) + 1, static_cast<int>(rng() % 11) + 1};
            const CellPoint b{static_cast<int>(rng() % 19) + 1, static_cast<int>(rng() % 11) + 1};
            if (a == b) continue;
            for (bool ring : {false, true}) {
                const std::vector<CellPoint> route = routeWithAtMostTwoTurns(board, a, b, ring);
                ASSERT_EQ(!route.empty(), pathWithAtMostTwoTurns(board, a, b, ring));
                if (route.empty()) continue;
                EXPECT_EQ(route.front(), a);
                EXPECT_EQ(route.back(), b);
                EXPECT_LE(route.size(), 4u);
            }
        }
    }
}

TEST(MovingGameFixture, TilesMoveAsTheGameMovesThem) {
    // Column 4: kinds 1, 2, 4 and 6 on rows 1, 2, 4 and 6, the pair 9 on rows 3 and 5.
    // Row 8: kinds 11, 13, 14, 16 and 17 on columns 1, 3, 4, 6 and 7, the pair 19 on
    // columns 2 and 5.
    auto board = [](int c, int r) {
        if (c == 4 && r <= 6) return r == 3 || r == 5 ? 9 : r;
        if (r == 8 && c <= 7) return c == 2 || c == 5 ? 19 : 10 + c;
        return 0;
    };
    struct Case {
        FakeGame::Motion motion;
        CellPoint a, b;
        std::vector<std::pair<CellPoint, int>> after;  // cells and what they hold then
    };
    const Case cases[] = {
        // Down: row 6 stays, row 4 falls one to 5, rows 1 and 2 fall two; the top two empty.
        {FakeGame::Motion::down, {4, 3}, {4, 5}, {{{4, 6}, 6}, {{4, 5}, 4}, {{4, 4}, 2}, {{4, 3}, 1}, {{4, 2}, 0}, {{4, 1}, 0}}},
        // Left: column 1 stays, 3 and 4 close up by one, 6 and 7 by two; the rightmost empty.
        {FakeGame::Motion::left, {2, 8}, {5, 8}, {{{1, 8}, 11}, {{2, 8}, 13}, {{3, 8}, 14}, {{4, 8}, 16}, {{5, 8}, 17}, {{6, 8}, 0}, {{19, 8}, 0}}},
    };
    for (const Case& c : cases) {
        Harness h;
        FakeGame play(h.fake, board);
        play.motion = c.motion;
        play.pathMs = 100;
        play.click(100 + facts::pictureLeft(c.a.x) + 3, 50 + facts::pictureTop(c.a.y) + 3);
        play.click(100 + facts::pictureLeft(c.b.x) + 3, 50 + facts::pictureTop(c.b.y) + 3);
        ASSERT_EQ(play.removals, 1);
        const Board settled = play.settled();
        h.fake.advance(100);
        play.update();
        for (const auto& [at, kind] : c.after) {
            EXPECT_EQ(play.tiles.cellAt(cellNumber(at.x, at.y)).kind, kind) << at.x << "," << at.y;
            EXPECT_EQ(settled.cellAt(cellNumber(at.x, at.y)).kind, kind) << at.x << "," << at.y;
        }
    }
}

// What a join draws goes without a trace: once it is over the window shows what a fresh
// drawing of the board shows. Meanwhile the fade shows one picture on both tiles at each
// step, another at every step, none of them the tile's.
TEST(MovingGameFixture, AJoinsDrawingsLeaveTheBoardAsDrawnAfresh) {
    // (1, 1) and (19, 1) joined round the outside over a full first row; kind 2 below.
    auto board = [](int c, int r) { return r == 1 ? (c == 1 || c == 19 ? 1 : 10 + c) : r == 4 && c % 3 == 0 ? 2 : 0; };
    for (FakeGame::Motion motion : {FakeGame::Motion::none, FakeGame::Motion::down, FakeGame::Motion::left}) {
        Harness h;
        FakeGame play(h.fake, board);
        play.ring = true;
        play.motion = motion;
        play.pathMs = 300;
        play.fadeMs = 300;
        const Bitmap& shown = h.fake.windowOf(play.window).pixels;
        auto picture = [&shown](int c, int r) {
            std::vector<Colour> p;
            for (int j = 0; j < facts::pictureHeight; ++j)
                for (int i = 0; i < facts::pictureWidth; ++i)
                    p.push_back(shown.getPixel(facts::pictureLeft(c) + i, facts::pictureTop(r) + j));
            return p;
        };
        const std::vector<Colour> tile = picture(1, 1);
        ASSERT_TRUE(play.hint(10000).first != 0);
        ASSERT_TRUE(play.personJoins());
        EXPECT_EQ(shown.getPixel(facts::pictureLeft(10) + 5, facts::pictureTop(1) - 4), FakeGame::pathColour);
        std::vector<std::vector<Colour>> steps;
        for (int step = 0; step < 3; ++step) {
            h.fake.advance(step == 0 ? 300 : 100);
            play.update();
            steps.push_back(picture(1, 1));
            EXPECT_EQ(picture(19, 1), steps.back());
            EXPECT_NE(steps.back(), tile);
            if (step > 0) {
                EXPECT_NE(steps.back(), steps[static_cast<std::size_t>(step) - 1]);
            }
        }
        h.fake.advance(100);
        play.update();
        const Board after = play.tiles;
        EXPECT_EQ(play.tilesLeft(), 19 + 6 - 2);
        const Bitmap fresh = captureImage(800, 600, [&after](int c, int r) { return after.cellAt(cellNumber(c, r)).kind; });
        EXPECT_TRUE(shown.toBmp() == fresh.toBmp()) << static_cast<int>(motion);
    }
}
