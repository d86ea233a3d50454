// The blank test: a tile is blank when its serialized image (a 26 x 30, 24-bit BMP file)
// compresses with zlib at the default level to fewer than 80 bytes, counting the 8-byte
// header of compressData. The lengths below were computed once outside the tool, with
// Python's zlib.compress(bmp, -1) on the same bytes (plus 8), and are written out here.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "control/ReadGame.h"
#include "control/AppState.h"
#include "GameFacts.h"
#include "screen/TileClassifier.h"

namespace {

// A pixel as the tool's Colour holds it: 0xBBGGRR, the BMP's byte order.
using PixelAt = std::function<std::uint32_t(int i, int j)>;  // i from the left, j from the top

// The 2,454 bytes of a 26 x 30 24-bit BMP file: both headers, then rows of 78 bytes
// and 2 of padding, bottom row first.
ByteBuffer tileBmp(const PixelAt& pixel) {
    ByteBuffer b(2454, 0);
    auto u32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, 2454);
    u32(10, 54);
    u32(14, 40);  // BITMAPINFOHEADER
    u32(18, 26);
    u32(22, 30);  // positive: bottom-up
    b[26] = 1;    // planes
    b[28] = 24;   // bits per pixel; compression, sizes, resolutions, colours: 0
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 26; ++i) {
            const std::uint32_t c = pixel(i, j);
            std::uint8_t* p = &b[54 + static_cast<std::size_t>(29 - j) * 80 + 3 * static_cast<std::size_t>(i)];
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    return b;
}

constexpr std::uint32_t ground = 0x3C2814;

// Flat ground with a few single pixels.
PixelAt dots(std::map<std::pair<int, int>, std::uint32_t> spots) {
    return [spots](int i, int j) {
        auto it = spots.find({i, j});
        return it == spots.end() ? ground : it->second;
    };
}

struct FixedTile {
    const char* name;
    PixelAt pixel;
    std::size_t compressed;  // compressData(tileBmp(pixel)).size()
};

const std::uint32_t palette[] = {0x3C2814, 0xD0A060, 0x204080, 0xFFFFFF, 0x000000, 0x40C040};

const FixedTile fixedTiles[] = {
    {"flat", [](int, int) { return ground; }, 63},
    {"two colours, left and right", [](int i, int) { return i < 13 ? ground : 0xD0A060u; }, 68},
    {"rings of six colours",
     [](int i, int j) { return palette[((i - 13) * (i - 13) + (j - 15) * (j - 15)) / 20 % 6]; }, 248},
    // At level 9 this one compresses to 78: the level decides its fate.
    {"three dots, 80 bytes", dots({{{20, 16}, 0x0000FF}, {{3, 22}, 0xFF0000}, {{7, 15}, 0xFF0000}}), 80},
    {"two dots, 79 bytes", dots({{{0, 18}, 0xFFFFFF}, {{17, 3}, 0x000000}}), 79},
};

const PixelAt& tileOf(const char* name) {
    for (const FixedTile& t : fixedTiles)
        if (std::string(t.name) == name) return t.pixel;
    throw std::logic_error(name);
}

// A capture with the given pictures at the game's picture places; every other cell
// shows a picture of its own (noise that compresses to far more than 80 bytes).
ByteBuffer captureWith(const std::map<std::pair<int, int>, PixelAt>& at) {
    Bitmap image;
    image.create(800, 600, 24);
    for (int r = 1; r <= facts::rows; ++r)
        for (int c = 1; c <= facts::columns; ++c) {
            auto it = at.find({c, r});
            for (int j = 0; j < facts::pictureHeight; ++j)
                for (int i = 0; i < facts::pictureWidth; ++i) {
                    std::uint32_t colour = 0;
                    if (it != at.end()) {
                        colour = it->second(i, j);
                    } else {
                        std::uint32_t h = static_cast<std::uint32_t>((c * 31 + r) * 977 + j * 26 + i) * 2654435761u;
                        colour = (h ^ (h >> 15)) & 0xFFFFFF;
                    }
                    image.setPixel(facts::pictureLeft(c) + i, facts::pictureTop(r) + j, colour);
                }
        }
    return image.toBmp();
}

}  // namespace

TEST(BlankTile, CompressedLengthsOfFixedTiles) {
    for (const FixedTile& t : fixedTiles)
        EXPECT_EQ(compressData(tileBmp(t.pixel)).size(), t.compressed) << t.name;
}

// What those lengths are computed on is what the tool cuts out of a capture.
TEST(BlankTile, TheToolCutsTheSameBytes) {
    AppState state;
    state.reading.screenImage.loadBmp(captureWith({{{1, 1}, tileOf("rings of six colours")},
                                           {{19, 11}, tileOf("three dots, 80 bytes")},
                                           {{7, 9}, tileOf("two dots, 79 bytes")}}));
    EXPECT_EQ(tileImage(state.reading.screenImage, state.reading.blankPattern, 1, 1), tileBmp(tileOf("rings of six colours")));
    EXPECT_EQ(tileImage(state.reading.screenImage, state.reading.blankPattern, 19, 11), tileBmp(tileOf("three dots, 80 bytes")));
    EXPECT_EQ(tileImage(state.reading.screenImage, state.reading.blankPattern, 7, 9), tileBmp(tileOf("two dots, 79 bytes")));
}

// 80 bytes is a picture, 79 a blank, whichever comes first on the board. Every other
// cell holds noise, which is never blank. A picture that is the blank's ground with a few
// dots over it is no tile either: most of its pixels are the blank's.
TEST(BlankTile, EightyBytesIsAPictureSeventyNineABlank) {
    struct Case {
        const char* first;   // at (3, 2)
        const char* second;  // at (5, 7)
        const char* blank;   // the blank learned, or nullptr
        bool firstNoTile, secondNoTile;
    };
    const Case cases[] = {
        {"three dots, 80 bytes", "two dots, 79 bytes", "two dots, 79 bytes", true, true},
        {"two dots, 79 bytes", "three dots, 80 bytes", "two dots, 79 bytes", true, true},
        {"three dots, 80 bytes", "rings of six colours", nullptr, false, false},
        // One cell each: the first is kept. Half of the other's pixels are not more than half.
        {"two colours, left and right", "two dots, 79 bytes", "two colours, left and right", true, false},
    };
    for (const Case& c : cases) {
        AppState state;
        state.reading.screenImage.loadBmp(captureWith({{{3, 2}, tileOf(c.first)}, {{5, 7}, tileOf(c.second)}}));
        classifyBoard(state.reading);
        EXPECT_EQ(state.reading.board.cellAt(cellNumber(3, 2)).kind == 0, c.firstNoTile) << c.first << " / " << c.second;
        EXPECT_EQ(state.reading.board.cellAt(cellNumber(5, 7)).kind == 0, c.secondNoTile) << c.first << " / " << c.second;
        EXPECT_EQ(state.reading.blankPattern, c.blank ? tileBmp(tileOf(c.blank)) : ByteBuffer{}) << c.first << " / " << c.second;
        int blanks = 0;
        for (int n = 1; n <= 209; ++n) blanks += state.reading.board.cellAt(n).kind == 0;
        EXPECT_EQ(blanks, c.firstNoTile + c.secondNoTile) << c.first << " / " << c.second;
    }
}
