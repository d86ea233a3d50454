// findPair takes shortcuts; it must still choose exactly the pair of the plain scan:
// every later tile of the kind, in cell order, asked canLink. Under both link rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

#include "PathOracle.h"
#include "board/PairSearch.h"
#include "board/LinkSearch.h"

namespace {

constexpr LinkRule rules[] = {LinkRule::inside, LinkRule::ring};

const char* nameOf(LinkRule rule) { return rule == LinkRule::ring ? "ring" : "inside"; }

struct Found {
    bool found = false;
    CellPoint first{}, second{};
    bool operator==(const Found&) const = default;
};

Found plainFindPair(const Board& board, LinkRule rule) {
    Found f;
    f.found = findPairPlain(board, f.first, f.second, rule);
    if (!f.found) f = {};
    return f;
}

Found fastFindPair(const Board& board, LinkRule rule) {
    Found f;
    f.found = findPair(board, f.first, f.second, rule);
    if (!f.found) f = {};  // untouched outputs carry no meaning
    return f;
}

::testing::AssertionResult samePair(const Board& board, LinkRule rule) {
    const Found plain = plainFindPair(board, rule), fast = fastFindPair(board, rule);
    if (plain == fast) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << nameOf(rule) << " rule: ";
    auto show = [&](const char* name, const Found& f) {
        out << name << " ";
        if (f.found)
            out << "(" << f.first.x << "," << f.first.y << ")-(" << f.second.x << "," << f.second.y << ") ";
        else
            out << "none ";
    };
    show("plain", plain);
    show("fast", fast);
    for (int y = 1; y <= Board::rows; ++y) {
        out << "\n";
        for (int x = 1; x <= Board::columns; ++x) out << " " << board.cellAt(cellNumber(x, y)).kind;
    }
    return ::testing::AssertionFailure() << out.str();
}

// Plays the board out as ticks do, comparing the choice before every removal. Returns
// the pairs taken.
int playOut(Board board, LinkRule rule) {
    for (int pairs = 0;; ++pairs) {
        EXPECT_TRUE(samePair(board, rule));
        if (::testing::Test::HasFailure()) return pairs;
        CellPoint a{}, b{};
        if (!findPair(board, a, b, rule)) return pairs;
        board.cellAt(cellNumber(a.x, a.y)).kind = 0;
        board.cellAt(cellNumber(b.x, b.y)).kind = 0;
    }
}

// Random kinds on a share of the positions: `fill` percent, or on the edge (the two
// outer lines all round) `edgeFill` percent.
Board randomBoard(std::mt19937& random, int fill, int edgeFill, int kinds, int base) {
    Board board;
    for (int y = 1; y <= Board::rows; ++y)
        for (int x = 1; x <= Board::columns; ++x) {
            const bool edge = x <= 2 || x >= 18 || y <= 2 || y >= 10;
            if (static_cast<int>(random() % 100) < (edge ? edgeFill : fill))
                board.cellAt(cellNumber(x, y)).kind = base + 1 + static_cast<int>(random() % kinds);
        }
    return board;
}

}  // namespace

TEST(TickEquivalence, RandomBoardsPlayedOut) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 600; ++round) {
        const int fill = 5 + static_cast<int>(random() % 96);   // percent of positions with a tile
        // Every third board: the edge much fuller than the inside, or the other way round.
        const int edgeFill = round % 3 == 0 ? fill : round % 3 == 1 ? 100 - fill / 2 : fill / 4;
        const int kinds = 1 + static_cast<int>(random() % 40);
        // Kinds are any non-zero numbers: after many classifications, or negative.
        const int bases[] = {0, -1000, 2147483000, -2147483000};
        const int base = bases[random() % 4];
        const Board board = randomBoard(random, fill, edgeFill, kinds, base);
        for (LinkRule rule : rules) {
            playOut(board, rule);
            if (HasFailure()) return;
        }
    }
}

// Dense boards of four tiles per kind, as a game deals them: played out under each rule.
// Under the ring rule more of them must go; the figures say the comparison ran on long
// games, not on boards stuck at once.
TEST(TickEquivalence, DenseBoardsOfFourPerKindPlayedOut) {
    std::mt19937 random(180);
    int pairs[2] = {};
    for (int round = 0; round < 60; ++round) {
        const int tiles = 160 + 4 * static_cast<int>(random() % 13);  // 160..208
        std::vector<int> kinds(Board::cellCount, 0);
        for (int i = 0; i < tiles; ++i) kinds[i] = 1 + i / 4;
        std::shuffle(kinds.begin(), kinds.end(), random);
        Board board;
        for (int n = 1; n <= Board::cellCount; ++n) board.cellAt(n).kind = kinds[n - 1];
        for (LinkRule rule : rules) {
            pairs[rule == LinkRule::ring] += playOut(board, rule);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(pairs[1], pairs[0] * 3 / 2);
    EXPECT_GT(pairs[0], 60 * 10);
}

// Two tiles of one kind among obstacles that are all of different kinds: the tick finds
// a pair exactly when canLink joins those two, so every sort of path and blockage is
// put to the fast test, not just the first pair of a busy board. The independent search
// says whether that pair is there.
TEST(TickEquivalence, OnePairAmongSingleTiles) {
    std::mt19937 random(77);
    int found[2] = {};
    for (int round = 0; round < 20000; ++round) {
        const int fill = static_cast<int>(random() % 90);
        const int edgeFill = round % 2 ? fill : static_cast<int>(random() % 101);
        Board board;
        int unique = 2;
        for (int y = 1; y <= Board::rows; ++y)
            for (int x = 1; x <= Board::columns; ++x) {
                const bool edge = x <= 2 || x >= 18 || y <= 2 || y >= 10;
                if (static_cast<int>(random() % 100) < (edge ? edgeFill : fill))
                    board.cellAt(cellNumber(x, y)).kind = unique++;
            }
        // Every other round one tile of the pair on the edge.
        int a = 1 + static_cast<int>(random() % Board::cellCount);
        if (round % 2) {
            const int x = 1 + static_cast<int>(random() % Board::columns), y = 1 + static_cast<int>(random() % Board::rows);
            a = random() % 2 ? cellNumber(x, random() % 2 ? 1 : Board::rows)
                             : cellNumber(random() % 2 ? 1 : Board::columns, y);
        }
        int b = 1 + static_cast<int>(random() % Board::cellCount);
        if (b == a) b = a % Board::cellCount + 1;
        board.cellAt(a).kind = 1;
        board.cellAt(b).kind = 1;
        const CellPoint pa{(a - 1) % Board::columns + 1, (a - 1) / Board::columns + 1};
        const CellPoint pb{(b - 1) % Board::columns + 1, (b - 1) / Board::columns + 1};
        for (LinkRule rule : rules) {
            ASSERT_TRUE(samePair(board, rule)) << "cells " << a << " and " << b;
            const bool expected = pathWithAtMostTwoTurns(board, pa, pb, rule == LinkRule::ring);
            const Found fast = fastFindPair(board, rule);
            ASSERT_EQ(fast.found, expected) << nameOf(rule) << " rule, cells " << a << " and " << b;
            found[rule == LinkRule::ring] += expected;
        }
    }
    EXPECT_GT(found[0], 2000);
    EXPECT_GT(found[1], found[0] + 1000);  // many pairs only the ring joins
}

// Boards built to defeat shortcuts: full ones, shut-in tiles next to open ones, corridors,
// and tiles on the edge that only the ring lets out.
TEST(TickEquivalence, ConstructedBoards) {
    using Kind = int (*)(int, int);
    const Kind layouts[] = {
        [](int x, int y) { return 1 + (x + y) % 2; },                       // full checkerboard
        [](int x, int y) { return 1 + (x + 3 * y) % 12; },                  // full, neighbours differ
        [](int x, int y) { return x == 7 && y == 6 ? 0 : 1 + (x + y) % 2; },  // one hole
        [](int x, int y) { return (x + y) % 2 ? 0 : 1 + (x / 2 + y) % 3; },   // chess, half empty
        [](int x, int y) { return (x + y) % 2 ? 0 : 1 + (x + y) / 2 % 2 + 2 * (((x - y) / 2 % 2 + 2) % 2); },
        [](int x, int y) { return x % 2 ? 1 + (x / 2) % 2 * 11 + y : 0; },   // corridors
        [](int x, int y) { return y <= 3 ? 1 + (x + y) % 2 : y == 4 ? 2 + x : (x * y) % 17 == 0 ? 1 + x % 2 : 0; },
        [](int x, int y) { return x == 1 || x == 19 || y == 1 || y == 11 ? 1 + (x + y) % 2 : 0; },  // a ring
        [](int x, int) { return 1 + x % 2; },                               // stripes: full columns
        [](int, int y) { return 1 + y % 2; },                               // stripes: full rows
        // Full, every kind once along each edge: only the ring could join edge tiles.
        [](int x, int y) { return x == 1 || x == 19 || y == 1 || y == 11 ? 3 + x + 19 * y % 7 : 1 + (x + y) % 2; },
        // The edge full, the inside empty: edge tiles link round the outside and inside.
        [](int x, int y) { return x == 1 || x == 19 || y == 1 || y == 11 ? 1 + (x * 7 + y * 3) % 5 : 0; },
        // Two full outer lines all round, the inside empty.
        [](int x, int y) { return x <= 2 || x >= 18 || y <= 2 || y >= 10 ? 1 + (x + 2 * y) % 4 : 0; },
    };
    for (LinkRule rule : rules)
        for (Kind layout : layouts) {
            Board board;
            for (int y = 1; y <= Board::rows; ++y)
                for (int x = 1; x <= Board::columns; ++x) board.cellAt(cellNumber(x, y)).kind = layout(x, y);
            playOut(board, rule);
            if (HasFailure()) return;
        }
}
