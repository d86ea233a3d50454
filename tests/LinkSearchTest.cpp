#include "board/LinkSearch.h"

#include <gtest/gtest.h>

#include "PathOracle.h"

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

TEST(LinkSearch, StraightNeedsATileAtTheEnd) {
    const Board board = boardWithTiles({{3, 5}});
    EXPECT_FALSE(linkStraight(board, {3, 5}, {9, 5}));  // (9, 5) empty: the walk runs past it
    EXPECT_FALSE(linkStraight(board, {3, 5}, {3, 9}));
}

// canLink(A, B) holds exactly when a path with at most two turns inside the grid exists,
// and does not depend on the order of A and B.
TEST(LinkSearch, AgreesWithBreadthFirstSearchOnGeneratedBoards) {
    std::mt19937 random(20261212);
    int linkable = 0, checked = 0;
    for (int round = 0; round < 400; ++round) {
        Board board;
        const int fillPercent = 5 + static_cast<int>(random() % 90);
        std::vector<CellPoint> tiles;
        for (int y = 1; y <= 11; ++y)
            for (int x = 1; x <= 19; ++x)
                if (static_cast<int>(random() % 100) < fillPercent) {
                    board.cellAt(cellNumber(x, y)).kind = 1 + static_cast<int>(random() % 8);
                    tiles.push_back({x, y});
                }
        if (tiles.size() < 2) continue;
        for (int pair = 0; pair < 150; ++pair) {
            const CellPoint a = tiles[random() % tiles.size()];
            const CellPoint b = tiles[random() % tiles.size()];
            if (a == b) continue;
            const bool expected = pathWithAtMostTwoTurns(board, a, b);
            ASSERT_EQ(canLink(board, a, b), expected)
                << "round " << round << " A=(" << a.x << "," << a.y << ") B=(" << b.x << "," << b.y << ")";
            ASSERT_EQ(canLink(board, b, a), expected);
            linkable += expected;
            ++checked;
        }
    }
    // Both answers must be well represented for the comparison to mean something.
    EXPECT_GT(linkable, checked / 10);
    EXPECT_LT(linkable, checked * 9 / 10);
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
