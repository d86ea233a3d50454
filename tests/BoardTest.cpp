/*
 * Pins down the board of 19 columns and 11 rows: how a column and row become a cell number, what a
 * new board holds, and what a number outside 1 to 209 leads to. The fatal error is met twice,
 * first under ThrowOnFatalError, where it arrives as an exception whose text can be read, then
 * without it, where the process ends.
 */
#include "board/Board.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

TEST(Board, CellNumbersRunRowByRow) {
    struct Case { int x, y, n; };
    // The number is (y - 1) * 19 + x, so 5,3 gives 2 * 19 + 5 = 43.
    for (const Case& c : {Case{1, 1, 1}, Case{19, 1, 19}, Case{1, 2, 20}, Case{19, 11, 209},
                          Case{5, 3, 43}})
        EXPECT_EQ(cellNumber(c.x, c.y), c.n) << c.x << "," << c.y;
}

TEST(Board, NewBoardHas209EmptyCells) {
    Board board;
    for (int n = 1; n <= 209; ++n) {
        EXPECT_EQ(board.cellAt(n).kind, 0);
        EXPECT_TRUE(board.cellAt(n).image.empty());
    }
}

TEST(Board, ClearingAKindKeepsTheImage) {
    Board board;
    board.cellAt(7) = Cell{3, ByteBuffer{1, 2, 3}};
    board.cellAt(7).kind = 0;
    EXPECT_EQ(board.cellAt(7).image, (ByteBuffer{1, 2, 3}));
}

TEST(Board, CellNumberOutOfRangeIsFatal) {
    ThrowOnFatalError guard;
    Board board;
    // The user reads the text: Chinese, naming the cell number and the bound it broke.
    struct Case { int n; const char* says; };
    for (const Case& c : {Case{0, "格子编号 0 小于 1"}, Case{-5, "格子编号 -5 小于 1"},
                          Case{210, "格子编号 210 大于 209"}}) {
        try {
            board.cellAt(c.n);
            ADD_FAILURE() << "cellAt(" << c.n << ") returned";
        } catch (const FatalErrorRaised& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(BoardDeathTest, FatalErrorEndsTheProcessWithMinusOne) {
    Board board;
    // The last argument is matched against what the dying process wrote to stderr.
    EXPECT_EXIT(board.cellAt(210), [](int status) {
        // -1 reads back as 255 on POSIX and as 0xFFFFFFFF on Windows.
        return ::testing::ExitedWithCode(255)(status) || ::testing::ExitedWithCode(-1)(status);
    }, "格子编号 210");
}
