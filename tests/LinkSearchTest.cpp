#include "board/LinkSearch.h"

#include <gtest/gtest.h>

#include "PathOracle.h"
#include "board/PairSearch.h"

#include <initializer_list>
#include <random>
#include <vector>

namespace {

Board boardWithTiles(std::initializer_list<CellPoint> tiles) {
    Board board;
    for (CellPoint p : tiles) board.cellAt(cellNumber(p.x, p.y)).kind = 1;
    return board;
}

enum class Expect { no, yes, any };

struct LinkCase {
    const char* name;
    std::vector<CellPoint> tiles;  // besides A and B
    CellPoint a, b;
    Expect straight, oneCorner, twoCorners, link;
};

void expectResult(Expect expected, bool actual, const char* what, const char* name) {
    if (expected == Expect::any) return;
    EXPECT_EQ(actual, expected == Expect::yes) << what << " in case: " << name;
}

}  // namespace

TEST(LinkSearch, Cases) {
    using E = Expect;
    const std::vector<LinkCase> cases = {
        {"neighbours in a row", {}, {4, 4}, {5, 4}, E::yes, E::no, E::any, E::yes},
        {"neighbours in a column", {}, {4, 4}, {4, 5}, E::yes, E::no, E::any, E::yes},
        {"open row", {}, {3, 5}, {9, 5}, E::yes, E::no, E::any, E::yes},
        {"blocked row", {{6, 5}}, {3, 5}, {9, 5}, E::no, E::no, E::any, E::yes},
        {"around a tile in between", {{6, 6}}, {4, 6}, {8, 6}, E::no, E::no, E::yes, E::yes},
        {"one corner", {}, {2, 2}, {5, 4}, E::no, E::yes, E::any, E::yes},
        {"the other corner", {{5, 2}}, {2, 2}, {5, 4}, E::no, E::yes, E::any, E::yes},
        {"both corners taken", {{5, 2}, {2, 4}}, {2, 2}, {5, 4}, E::no, E::no, E::yes, E::yes},
        {"only through row 0", {{2, 1}, {1, 2}, {2, 2}, {3, 2}}, {1, 1}, {3, 1},
         E::no, E::no, E::no, E::no},
        {"only through column 0", {{1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}, {2, 6}}, {1, 3}, {1, 6},
         E::no, E::no, E::no, E::no},
        {"one corner never takes a straight pair", {{5, 7}}, {3, 7}, {8, 7},
         E::no, E::no, E::any, E::any},
        {"corners of the board", {}, {1, 1}, {19, 11}, E::no, E::yes, E::any, E::yes},
    };
    for (const LinkCase& c : cases) {
        Board board = boardWithTiles({c.a, c.b});
        for (CellPoint p : c.tiles) board.cellAt(cellNumber(p.x, p.y)).kind = 2;
        expectResult(c.straight, linkStraight(board, c.a, c.b), "linkStraight", c.name);
        expectResult(c.oneCorner, linkOneCorner(board, c.a, c.b), "linkOneCorner", c.name);
        expectResult(c.twoCorners, linkTwoCorners(board, c.a, c.b), "linkTwoCorners", c.name);
        expectResult(c.link, canLink(board, c.a, c.b), "canLink", c.name);
    }
}

namespace {

// A pair A, B (kind 1) under both rules. Every other tile is of a kind of its own, so the
// pair is the only one on the board. `full`: a tile on every position but A, B and `open`;
// otherwise tiles on `tiles` only.
struct RingCase {
    const char* name;
    bool full;
    std::vector<CellPoint> tiles;  // full: the positions left empty
    CellPoint a, b;
    bool inside, ring;  // the answers under each rule
};

Board ringCaseBoard(const RingCase& c) {
    Board board;
    int unique = 2;
    auto listed = [&](CellPoint p) {
        for (CellPoint t : c.tiles)
            if (t == p) return true;
        return false;
    };
    for (int y = 1; y <= 11; ++y)
        for (int x = 1; x <= 19; ++x)
            if (c.full != listed({x, y})) board.cellAt(cellNumber(x, y)).kind = unique++;
    board.cellAt(cellNumber(c.a.x, c.a.y)).kind = 1;
    board.cellAt(cellNumber(c.b.x, c.b.y)).kind = 1;
    return board;
}

}  // namespace

TEST(LinkSearch, RingCases) {
    const std::vector<RingCase> cases = {
        // Row 1 blocked between them, (3, 2) and (9, 2) below them: only row 0 is left.
        {"along the outside of the top row", false, {{6, 1}, {3, 2}, {9, 2}}, {3, 1}, {9, 1}, false, true},
        {"the same without the block in row 1", false, {{3, 2}, {9, 2}}, {3, 1}, {9, 1}, true, true},
        {"along the outside of the left column", false, {{1, 5}, {2, 3}, {2, 8}}, {1, 3}, {1, 8}, false, true},
        {"along the outside of the bottom row", false, {{10, 11}, {4, 10}, {15, 10}}, {4, 11}, {15, 11},
         false, true},
        // Full board: only the columns above A and B are open, up to row 1.
        {"two turns through row 0", true, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {12, 1}, {12, 2}}, {4, 5}, {12, 3},
         false, true},
        {"two turns through column 20", true, {{16, 2}, {17, 2}, {18, 2}, {19, 2}, {18, 9}, {19, 9}},
         {15, 2}, {17, 9}, false, true},
        {"out by column 0, back in along row 2", true, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}, {1, 6}, {5, 2},
         false, true},
        // Rows 1 and 2 blocked between them, row 3 below them: row 0 is left, unless a tile
        // on the edge shuts B's way up.
        {"row 0 open above both", false, {{6, 1}, {6, 2}, {3, 3}, {9, 3}}, {3, 2}, {9, 2}, false, true},
        {"a tile on the edge shuts row 0", false, {{6, 1}, {6, 2}, {3, 3}, {9, 3}, {9, 1}}, {3, 2}, {9, 2},
         false, false},
        {"a tile on the edge beside it", true, {{5, 2}}, {5, 3}, {8, 1}, false, false},
        // Up to row 0, along it to column 20, down it, back along row 7: three turns.
        {"round a corner of the ring: three turns", true, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {19, 7}},
         {2, 5}, {18, 7}, false, false},
        // On a full board the corners of the grid link along an edge, never across.
        {"corners, top edge", true, {}, {1, 1}, {19, 1}, false, true},
        {"corners, left edge", true, {}, {1, 1}, {1, 11}, false, true},
        {"corners, right edge", true, {}, {19, 1}, {19, 11}, false, true},
        {"corners, bottom edge", true, {}, {1, 11}, {19, 11}, false, true},
        {"corners, across", true, {}, {1, 1}, {19, 11}, false, false},
        {"corners, the other way across", true, {}, {19, 1}, {1, 11}, false, false},
        {"corners on an empty board", false, {}, {1, 1}, {19, 11}, true, true},
        {"links inside as well", false, {{6, 4}}, {4, 4}, {8, 4}, true, true},
        {"shut in on the edge but for a neighbour", true, {}, {7, 1}, {8, 1}, true, true},
        {"shut in, inside the board", true, {}, {7, 5}, {9, 5}, false, false},
    };
    for (const RingCase& c : cases) {
        const Board board = ringCaseBoard(c);
        // The answers written above are those of the independent search ...
        EXPECT_EQ(pathWithAtMostTwoTurns(board, c.a, c.b, false), c.inside) << "search, inside: " << c.name;
        EXPECT_EQ(pathWithAtMostTwoTurns(board, c.a, c.b, true), c.ring) << "search, ring: " << c.name;
        // ... and of the link search, in both directions ...
        for (LinkRule rule : {LinkRule::inside, LinkRule::ring}) {
            const bool expected = rule == LinkRule::ring ? c.ring : c.inside;
            const char* ruleName = rule == LinkRule::ring ? "ring" : "inside";
            EXPECT_EQ(canLink(board, c.a, c.b, rule), expected) << "canLink, " << ruleName << ": " << c.name;
            EXPECT_EQ(canLink(board, c.b, c.a, rule), expected) << "canLink B-A, " << ruleName << ": " << c.name;
            // ... and of both pair searches: the only pair of the board, first cell first.
            const CellPoint first = cellNumber(c.a.x, c.a.y) < cellNumber(c.b.x, c.b.y) ? c.a : c.b;
            const CellPoint second = first == c.a ? c.b : c.a;
            CellPoint p{}, q{};
            EXPECT_EQ(findPairPlain(board, p, q, rule), expected) << "findPairPlain, " << ruleName << ": " << c.name;
            if (expected) {
                EXPECT_TRUE(p == first && q == second) << "findPairPlain, " << ruleName << ": " << c.name;
            }
            EXPECT_EQ(findPair(board, p, q, rule), expected) << "findPair, " << ruleName << ": " << c.name;
            if (expected) {
                EXPECT_TRUE(p == first && q == second) << "findPair, " << ruleName << ": " << c.name;
            }
        }
    }
}

TEST(LinkSearch, StraightNeedsATileAtTheEnd) {
    const Board board = boardWithTiles({{3, 5}});
    EXPECT_FALSE(linkStraight(board, {3, 5}, {9, 5}));  // (9, 5) empty: the walk runs past it
    EXPECT_FALSE(linkStraight(board, {3, 5}, {3, 9}));
}

// canLink(A, B) holds exactly when a path with at most two turns exists, inside the grid
// or, under the ring rule, also through the ring round it; it does not depend on the
// order of A and B. Boards from sparse to full, some with their tiles mostly on the edge.
TEST(LinkSearch, AgreesWithBreadthFirstSearchOnGeneratedBoards) {
    std::mt19937 random(20261212);
    int linkable[2] = {}, checked[2] = {}, ringOnly = 0;
    for (int round = 0; round < 600; ++round) {
        Board board;
        const int fillPercent = 5 + static_cast<int>(random() % 90);
        const bool edgeHeavy = round % 3 == 2;  // the inner cells much sparser than the edge
        std::vector<CellPoint> tiles;
        for (int y = 1; y <= 11; ++y)
            for (int x = 1; x <= 19; ++x) {
                const bool edge = x <= 2 || x >= 18 || y <= 2 || y >= 10;
                const int percent = edgeHeavy && !edge ? fillPercent / 5 : fillPercent;
                if (static_cast<int>(random() % 100) < percent) {
                    board.cellAt(cellNumber(x, y)).kind = 1 + static_cast<int>(random() % 8);
                    tiles.push_back({x, y});
                }
            }
        if (tiles.size() < 2) continue;
        for (int pair = 0; pair < 150; ++pair) {
            const CellPoint a = tiles[random() % tiles.size()];
            const CellPoint b = tiles[random() % tiles.size()];
            if (a == b) continue;
            const bool path[2] = {pathWithAtMostTwoTurns(board, a, b, false),
                                  pathWithAtMostTwoTurns(board, a, b, true)};
            for (const bool ring : {false, true}) {
                const LinkRule rule = ring ? LinkRule::ring : LinkRule::inside;
                const bool expected = path[ring];
                ASSERT_EQ(canLink(board, a, b, rule), expected)
                    << (ring ? "ring" : "inside") << " round " << round << " A=(" << a.x << "," << a.y
                    << ") B=(" << b.x << "," << b.y << ")";
                ASSERT_EQ(canLink(board, b, a, rule), expected);
                linkable[ring] += expected;
                ++checked[ring];
            }
            ringOnly += path[1] && !path[0];
        }
    }
    // Both answers must be well represented for the comparison to mean something, and so
    // must the pairs that only the ring joins.
    for (int ring : {0, 1}) {
        EXPECT_GT(linkable[ring], checked[ring] / 10);
        EXPECT_LT(linkable[ring], checked[ring] * 9 / 10);
    }
    EXPECT_GT(ringOnly, checked[1] / 20);
}

TEST(LinkSearch, CandidatesAreTheLaterCellsOfTheKindInOrder) {
    Board board;
    for (int n : {3, 40, 41, 100, 209}) board.cellAt(n).kind = 5;
    board.cellAt(50).kind = 6;
    const std::vector<CellPoint> c = collectCandidates(board, 40, 5);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], (CellPoint{3, 3}));    // cell 41
    EXPECT_EQ(c[1], (CellPoint{5, 6}));    // cell 100
    EXPECT_EQ(c[2], (CellPoint{19, 11}));  // cell 209
    EXPECT_TRUE(collectCandidates(board, 209, 5).empty());
}
