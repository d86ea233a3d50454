// Plays a board with the tool's own tick, without any window: prints the pairs it
// would click, in order, and what is left. For people looking into a board; the tests
// judge the tool's clicks by a model of their own (tests/e2e/harness.py), not by this.
//
//   replay [--ring] < board.txt   (209 integers, row by row; 0 = empty)
//   --ring: pairs joined round the outside of the board count too (LinkRule::ring)
//   output: one line "pair x1 y1 x2 y2" per pair, then "left N"
#include <cstdio>
#include <cstring>
#include <iostream>

#include "board/PairSearch.h"
#include "board/Board.h"
#include "board/LinkRule.h"

int main(int argc, char** argv) {
    LinkRule rule = LinkRule::inside;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ring") == 0) {
            rule = LinkRule::ring;
        } else {
            std::fprintf(stderr, "replay: unknown option %s (usage: replay [--ring] < board.txt)\n", argv[i]);
            return 2;
        }
    }
    Board board;
    for (int n = 1; n <= Board::cellCount; ++n) {
        int kind = 0;
        if (!(std::cin >> kind)) {
            std::fprintf(stderr, "replay: expected %d integers, got %d\n", Board::cellCount, n - 1);
            return 2;
        }
        board.cellAt(n).kind = kind;
    }
    CellPoint a{}, b{};
    while (findPair(board, a, b, rule)) {
        std::printf("pair %d %d %d %d\n", a.x, a.y, b.x, b.y);
        board.cellAt(cellNumber(a.x, a.y)).kind = 0;
        board.cellAt(cellNumber(b.x, b.y)).kind = 0;
    }
    int left = 0;
    for (int n = 1; n <= Board::cellCount; ++n) left += board.cellAt(n).kind != 0;
    std::printf("left %d\n", left);
    return 0;
}
