// The tool's idea of the game window against the game's measured layout: where each
// picture is read and where each tile is clicked, from the window's outer corner.
#include <gtest/gtest.h>

#include "GameFacts.h"
#include "screen/GameGeometry.h"

namespace {
struct CellPlace {
    int column, row;
    int pictureLeft, pictureTop;  // the picture's top-left pixel
    int clickX, clickY;           // where a click picks the tile
};

// Measured on the game: the four corners and one cell in the middle.
const CellPlace places[] = {
    {1, 1, 14, 185, 29, 197},
    {19, 1, 572, 185, 587, 197},
    {1, 11, 14, 535, 29, 537},
    {19, 11, 572, 535, 587, 537},
    {10, 6, 293, 360, 308, 367},
};
}  // namespace

TEST(Geometry, CornersAndMiddleAsMeasured) {
    EXPECT_EQ(game::columns, 19);
    EXPECT_EQ(game::rows, 11);
    EXPECT_EQ(game::tileWidth, 26);
    EXPECT_EQ(game::tileHeight, 30);
    for (const CellPlace& p : places) {
        EXPECT_EQ(game::tileLeft(p.column), p.pictureLeft) << p.column << "," << p.row;
        EXPECT_EQ(game::tileTop(p.row), p.pictureTop) << p.column << "," << p.row;
        EXPECT_EQ(game::clickX(p.column), p.clickX) << p.column << "," << p.row;
        EXPECT_EQ(game::clickY(p.row), p.clickY) << p.column << "," << p.row;
    }
}

TEST(Geometry, EveryCellAsTheGameLaysItOut) {
    for (int r = 1; r <= facts::rows; ++r)
        for (int c = 1; c <= facts::columns; ++c) {
            EXPECT_EQ(game::tileLeft(c), facts::pictureLeft(c)) << c << "," << r;
            EXPECT_EQ(game::tileTop(r), facts::pictureTop(r)) << c << "," << r;
            EXPECT_EQ(game::clickX(c), facts::clickX(c)) << c << "," << r;
            EXPECT_EQ(game::clickY(r), facts::clickY(r)) << c << "," << r;
        }
}

// The two grids have different row pitches; the click point of every cell still lies
// inside that cell's picture, not in a gap or in a neighbour's picture.
TEST(Geometry, EveryClickPointFallsInsideItsOwnPicture) {
    for (int r = 1; r <= facts::rows; ++r)
        for (int c = 1; c <= facts::columns; ++c) {
            const int x = game::clickX(c), y = game::clickY(r);
            EXPECT_GE(x, facts::pictureLeft(c)) << c << "," << r;
            EXPECT_LT(x, facts::pictureLeft(c) + facts::pictureWidth) << c << "," << r;
            EXPECT_GE(y, facts::pictureTop(r)) << c << "," << r;
            EXPECT_LT(y, facts::pictureTop(r) + facts::pictureHeight) << c << "," << r;
        }
}
