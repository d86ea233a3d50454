// findPair takes shortcuts; it must still choose exactly the pair of the plain scan:
// every later tile of the kind, in cell order, asked canLink.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "board/PairSearch.h"
#include "board/LinkSearch.h"

namespace {

struct Found {
    bool found = false;
    CellPoint first{}, second{};
    bool operator==(const Found&) const = default;
};

Found plainFindPair(const Board& board) {
    Found f;
    f.found = findPairPlain(board, f.first, f.second);
    if (!f.found) f = {};
    return f;
}

Found fastFindPair(const Board& board) {
    Found f;
    f.found = findPair(board, f.first, f.second);
    if (!f.found) f = {};  // untouched outputs carry no meaning
    return f;
}

::testing::AssertionResult samePair(const Board& board) {
    const Found plain = plainFindPair(board), fast = fastFindPair(board);
    if (plain == fast) return ::testing::AssertionSuccess();
    std::ostringstream out;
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

// Plays the board out as ticks do, comparing the choice before every removal.
void playOut(Board board) {
    for (;;) {
        ASSERT_TRUE(samePair(board));
        CellPoint a{}, b{};
        if (!findPair(board, a, b)) return;
        board.cellAt(cellNumber(a.x, a.y)).kind = 0;
        board.cellAt(cellNumber(b.x, b.y)).kind = 0;
    }
}

}  // namespace

TEST(TickEquivalence, RandomBoardsPlayedOut) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 600; ++round) {
        const int fill = 5 + static_cast<int>(random() % 96);   // percent of positions with a tile
        const int kinds = 1 + static_cast<int>(random() % 40);
        // Kinds are any non-zero numbers: after many classifications, or negative.
        const int bases[] = {0, -1000, 2147483000, -2147483000};
        const int base = bases[random() % 4];
        Board board;
        for (int n = 1; n <= Board::cellCount; ++n)
            if (static_cast<int>(random() % 100) < fill)
                board.cellAt(n).kind = base + 1 + static_cast<int>(random() % kinds);
        playOut(board);
    }
}

// Two tiles of one kind among obstacles that are all of different kinds: the tick finds
// a pair exactly when canLink joins those two, so every sort of path and blockage is
// put to the fast test, not just the first pair of a busy board.
TEST(TickEquivalence, OnePairAmongSingleTiles) {
    std::mt19937 random(77);
    for (int round = 0; round < 20000; ++round) {
        const int fill = static_cast<int>(random() % 90);
        Board board;
        int unique = 2;
        for (int n = 1; n <= Board::cellCount; ++n)
            if (static_cast<int>(random() % 100) < fill) board.cellAt(n).kind = unique++;
        const int a = 1 + static_cast<int>(random() % Board::cellCount);
        int b = 1 + static_cast<int>(random() % Board::cellCount);
        if (b == a) b = a % Board::cellCount + 1;
        board.cellAt(a).kind = 1;
        board.cellAt(b).kind = 1;
        ASSERT_TRUE(samePair(board)) << "cells " << a << " and " << b;
    }
}

// Boards built to defeat shortcuts: full ones, shut-in tiles next to open ones, corridors.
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
    };
    for (Kind layout : layouts) {
        Board board;
        for (int y = 1; y <= Board::rows; ++y)
            for (int x = 1; x <= Board::columns; ++x) board.cellAt(cellNumber(x, y)).kind = layout(x, y);
        playOut(board);
    }
}
