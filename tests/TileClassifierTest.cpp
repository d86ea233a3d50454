#include "control/ReadGame.h"
#include "screen/TileClassifier.h"

#include <gtest/gtest.h>

#include <map>

#include "control/AppState.h"
#include "CaptureBuilder.h"

namespace {

// As a capture does: new picture, kind numbering from 1.
void capture(AppState& state, const ByteBuffer& bytes) {
    state.reading.screenImage.loadBmp(bytes);
    state.reading.kindCounter = 0;
}

std::vector<int> kinds(const AppState& state) {
    std::vector<int> out;
    for (int n = 1; n <= 209; ++n) out.push_back(state.reading.board.cellAt(n).kind);
    return out;
}

// A full board whose pictures are numbered by a small formula, with blanks where it gives 0.
int patternedKind(int c, int r) {
    const int v = (c * 7 + r * 3) % 12;
    return v < 2 ? 0 : v;
}

}  // namespace

TEST(TileClassifier, KindsInOrderOfFirstAppearance) {
    AppState state;
    // Cells 1..4 hold A, B, A, C; the rest are blank.
    capture(state, captureBytes(800, 600, [](int c, int r) {
        if (r != 1 || c > 4) return 0;
        return c == 1 || c == 3 ? 10 : c == 2 ? 20 : 30;
    }));
    classifyBoard(state.reading);
    const std::vector<int> k = kinds(state);
    EXPECT_EQ(std::vector<int>(k.begin(), k.begin() + 5), (std::vector<int>{1, 2, 1, 3, 0}));
    EXPECT_EQ(state.reading.kindCounter, 3);
    for (int n = 5; n <= 209; ++n) EXPECT_EQ(k[n - 1], 0) << n;
    // Every cell keeps the image it was given, blanks included.
    EXPECT_EQ(state.reading.board.cellAt(209).image, state.reading.blankPattern);
    EXPECT_EQ(state.reading.board.cellAt(1).image.size(), 2454u);
}

TEST(TileClassifier, EqualPicturesShareKindsAcrossTheWholeBoard) {
    AppState state;
    capture(state, captureBytes(800, 600, patternedKind));
    classifyBoard(state.reading);
    // An independent mapping: picture number to kind, first come first numbered.
    std::map<int, int> kindOfPicture;
    for (int r = 1; r <= 11; ++r)
        for (int c = 1; c <= 19; ++c) {
            const int picture = patternedKind(c, r);
            const int kind = state.reading.board.cellAt(cellNumber(c, r)).kind;
            if (picture == 0) {
                EXPECT_EQ(kind, 0);
                continue;
            }
            auto [it, isNew] = kindOfPicture.emplace(picture, static_cast<int>(kindOfPicture.size()) + 1);
            EXPECT_EQ(kind, it->second) << c << "," << r;
        }
    EXPECT_EQ(state.reading.kindCounter, static_cast<int>(kindOfPicture.size()));
}

TEST(TileClassifier, BlankIsLearnedFromAFlatTileAndKept) {
    AppState state;
    capture(state, captureBytes(800, 600, [](int c, int r) { return c == 1 && r == 1 ? 0 : 5; }));
    classifyBoard(state.reading);
    EXPECT_EQ(state.reading.board.cellAt(1).kind, 0);  // learned from this very tile
    EXPECT_EQ(state.reading.board.cellAt(2).kind, 1);
    const ByteBuffer learned = state.reading.blankPattern;
    ASSERT_EQ(learned.size(), 2454u);
    EXPECT_LT(compressData(learned).size(), 80u);

    // A later capture whose blanks are another flat colour: they are a picture now,
    // all of one kind, and the learned blank stays.
    Bitmap other = captureImage(800, 600, [](int c, int) { return c <= 2 ? 0 : 7; });
    for (int r = 1; r <= 11; ++r)
        for (int c = 1; c <= 2; ++c)
            for (int j = 0; j < 30; ++j)
                for (int i = 0; i < 26; ++i)
                    other.setPixel(facts::pictureLeft(c) + i, facts::pictureTop(r) + j, 0x00FF00);
    capture(state, other.toBmp());
    classifyBoard(state.reading);
    EXPECT_EQ(state.reading.blankPattern, learned);
    EXPECT_EQ(state.reading.board.cellAt(1).kind, 1);
    EXPECT_EQ(state.reading.board.cellAt(2).kind, 1);
    EXPECT_EQ(state.reading.board.cellAt(3).kind, 2);
}

// A join's path drawn across the first empty cells in reading order: those cells all look
// alike and are flat, but the blank is what most empty cells show; the cells under the
// path hold no tile either, and neither do the path's cells once the blank is known.
TEST(TileClassifier, TheBlankIsTheFlatPictureMostCellsShowAndAPathOverItIsNoTile) {
    struct Case {
        const char* what;
        int pathCells;   // cells 1.. of row 1 crossed by the path
        int emptyCells;  // plain empty cells elsewhere (rows 10 and 11)
    };
    const Case cases[] = {{"path over 5 cells, 30 empty", 5, 30}, {"path over 8 cells, 10 empty", 8, 10}};
    for (const Case& k : cases) {
        auto kindAt = [&](int c, int r) {
            if (r == 1 && c <= k.pathCells) return 0;
            if (r >= 10 && (r - 10) * 19 + c <= k.emptyCells) return 0;
            return 1 + (c + 19 * r) % 40;
        };
        Bitmap image = captureImage(800, 600, kindAt);
        // A horizontal line three pixels high through the middle of row 1's pictures.
        for (int c = 1; c <= k.pathCells; ++c)
            for (int j = 13; j < 16; ++j)
                for (int i = 0; i < facts::pictureWidth; ++i)
                    image.setPixel(facts::pictureLeft(c) + i, facts::pictureTop(1) + j, 0x60F0F0);
        AppState state;
        capture(state, image.toBmp());
        classifyBoard(state.reading);
        Bitmap flat;
        flat.create(facts::pictureWidth, facts::pictureHeight, 24);
        for (int j = 0; j < facts::pictureHeight; ++j)
            for (int i = 0; i < facts::pictureWidth; ++i) flat.setPixel(i, j, blankColour);
        EXPECT_EQ(state.reading.blankPattern, flat.toBmp()) << k.what;
        for (int n = 1; n <= Board::cellCount; ++n) {
            const int c = (n - 1) % 19 + 1, r = (n - 1) / 19 + 1;
            EXPECT_EQ(state.reading.board.cellAt(n).kind == 0, kindAt(c, r) == 0) << k.what << ", cell " << n;
        }
    }
}

TEST(TileClassifier, WithoutAnyFlatTileEveryPositionGetsAKind) {
    AppState state;
    capture(state, captureBytes(800, 600, [](int c, int r) { return 1 + (c + r) % 3; }));
    classifyBoard(state.reading);
    EXPECT_TRUE(state.reading.blankPattern.empty());
    for (int n = 1; n <= 209; ++n) EXPECT_GT(state.reading.board.cellAt(n).kind, 0);
    EXPECT_EQ(state.reading.kindCounter, 3);
}

TEST(TileClassifier, TwoClassificationsWithoutCaptureNumberOn) {
    AppState state;
    capture(state, captureBytes(800, 600, [](int c, int r) { return r == 1 ? c : 0; }));
    classifyBoard(state.reading);
    EXPECT_EQ(state.reading.board.cellAt(19).kind, 19);
    classifyBoard(state.reading);  // the hidden classify button, twice
    EXPECT_EQ(state.reading.board.cellAt(1).kind, 20);
    EXPECT_EQ(state.reading.board.cellAt(19).kind, 38);
    EXPECT_EQ(state.reading.board.cellAt(20).kind, 0);
    EXPECT_EQ(state.reading.kindCounter, 38);
}

TEST(TileClassifier, EmptyScreenImage) {
    // Before anything is learned, every position equals the empty blank: all kind 0.
    AppState state;
    capture(state, {});
    classifyBoard(state.reading);
    EXPECT_TRUE(state.reading.blankPattern.empty());
    for (int n = 1; n <= 209; ++n) {
        EXPECT_EQ(state.reading.board.cellAt(n).kind, 0);
        EXPECT_TRUE(state.reading.board.cellAt(n).image.empty());
    }
    // Once a blank is known, every empty image is one new kind.
    capture(state, captureBytes(800, 600, [](int, int) { return 0; }));
    classifyBoard(state.reading);
    capture(state, {});
    classifyBoard(state.reading);
    for (int n = 1; n <= 209; ++n) EXPECT_EQ(state.reading.board.cellAt(n).kind, 1) << n;
}

TEST(TileClassifier, CaptureSmallerThanTheBoardReadsBlack) {
    AppState state;
    // 300 x 300: columns beyond x 300 and rows beyond y 300 lie outside the picture.
    capture(state, captureBytes(300, 300, [](int c, int r) { return c + r * 19; }));
    classifyBoard(state.reading);
    // Tile (1, 1) is whole; (10, 1) is cut at x 299 (it starts at 293): most of it black
    // like the blank, so no tile; (11, 1) and everything from row 5 on are wholly black:
    // the blank.
    EXPECT_EQ(state.reading.board.cellAt(cellNumber(1, 1)).kind, 1);
    EXPECT_EQ(state.reading.board.cellAt(cellNumber(9, 1)).kind, 9);
    EXPECT_EQ(state.reading.board.cellAt(cellNumber(10, 1)).kind, 0);
    EXPECT_EQ(state.reading.board.cellAt(cellNumber(11, 1)).kind, 0);
    EXPECT_EQ(state.reading.board.cellAt(cellNumber(19, 11)).kind, 0);
    Bitmap black;
    black.create(26, 30, 24);
    EXPECT_EQ(state.reading.blankPattern, black.toBmp());
}

TEST(CompressData, HeaderAndLengths) {
    EXPECT_EQ(compressData({}), (ByteBuffer{0x0D, 0x0F, 0x3E, 0x03, 0, 0, 0, 0}));
    Bitmap flat;
    flat.create(26, 30, 24);
    const ByteBuffer out = compressData(flat.toBmp());
    ASSERT_GT(out.size(), 8u);
    EXPECT_LT(out.size(), 80u);
    EXPECT_EQ(ByteBuffer(out.begin(), out.begin() + 8),
              (ByteBuffer{0x0D, 0x0F, 0x3E, 0x03, 0x96, 0x09, 0, 0}));
    EXPECT_EQ(out[8], 0x78);  // a zlib header follows
    // A noisy tile does not compress below 80 bytes.
    Bitmap noisy;
    noisy.create(26, 30, 24);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 26; ++i) noisy.setPixel(i, j, tilePixel(3, i, j));
    EXPECT_GT(compressData(noisy.toBmp()).size(), 2000u);
}
