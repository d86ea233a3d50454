// The classifier cuts tiles by rows, finds equal images by hash and compresses only
// when it can matter. On every capture it must leave exactly what the plain algorithm
// leaves: the same kinds, images, blank pattern and kind counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "control/ReadGame.h"
#include "control/AppState.h"
#include "CaptureBuilder.h"
#include "GameFacts.h"
#include "screen/TileClassifier.h"

namespace {

// The tile image cut pixel by pixel, nothing learned from it.
ByteBuffer plainCut(const AppState& state, std::int32_t column, std::int32_t row) {
    Bitmap tile;
    tile.create(facts::pictureWidth, facts::pictureHeight, state.reading.screenImage.bitDepth());
    const std::int32_t x0 = facts::pictureLeft(column), y0 = facts::pictureTop(row);
    for (std::int32_t j = 0; j < facts::pictureHeight; ++j)
        for (std::int32_t i = 0; i < facts::pictureWidth; ++i)
            tile.setPixel(i, j, state.reading.screenImage.getPixel(x0 + i, y0 + j));
    return tile.toBmp();
}

// The plain algorithm: a getPixel and setPixel per pixel, every tile compressed,
// every image compared with every earlier cell's. One tile on its own learns the blank
// from itself when it compresses below 80 bytes.
ByteBuffer plainTileImage(AppState& state, std::int32_t column, std::int32_t row) {
    ByteBuffer image = plainCut(state, column, row);
    if (compressData(image).size() < 80 && state.reading.blankPattern.empty()) state.reading.blankPattern = image;
    return image;
}

void plainAssignKind(AppState& state, std::int32_t n, const ByteBuffer& image) {
    Cell& cell = state.reading.board.cellAt(n);
    bool found = false;
    for (std::int32_t earlier = 1; earlier < n; ++earlier) {
        const Cell& other = state.reading.board.cellAt(earlier);
        if (other.image == image) {
            cell.kind = other.kind;
            found = true;
            break;
        }
    }
    if (!found) cell.kind = ++state.reading.kindCounter;
    cell.image = image;
}

// More than half of the pixels of one image are the other's.
bool plainMostlyBlank(const ByteBuffer& image, const ByteBuffer& blank) {
    Bitmap a, b;
    if (!a.loadBmp(image) || !b.loadBmp(blank) || a.width() != b.width() || a.height() != b.height()) return false;
    int same = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i) same += a.getPixel(i, j) == b.getPixel(i, j);
    return 2 * same > a.width() * a.height();
}

// Unless it is known, the blank is the image that compresses below 80 bytes and that most
// cells show (the first in reading order among equals). A cell holds no tile when its image
// is the blank, or the blank with something over less than half of it; every other cell
// takes the kind of the first earlier cell with an equal image, or a new one.
void plainClassifyBoard(AppState& state) {
    std::vector<ByteBuffer> images(Board::cellCount + 1);
    for (std::int32_t r = 1; r <= Board::rows; ++r)
        for (std::int32_t c = 1; c <= Board::columns; ++c) images[cellNumber(c, r)] = plainCut(state, c, r);
    if (state.reading.blankPattern.empty()) {
        int best = 0, bestCount = 0;
        for (int n = 1; n <= Board::cellCount; ++n) {
            if (compressData(images[n]).size() >= 80) continue;
            const int count = static_cast<int>(std::count(images.begin() + 1, images.end(), images[n]));
            if (count > bestCount) {
                best = n;
                bestCount = count;
            }
        }
        if (best) state.reading.blankPattern = images[best];
    }
    for (int n = 1; n <= Board::cellCount; ++n) {
        const ByteBuffer& image = images[n];
        if (image != state.reading.blankPattern && !plainMostlyBlank(image, state.reading.blankPattern)) {
            plainAssignKind(state, n, image);
        } else {
            Cell& cell = state.reading.board.cellAt(n);
            cell.kind = 0;
            cell.image = image;
        }
    }
}

::testing::AssertionResult sameOutcome(const AppState& plain, const AppState& fast) {
    if (plain.reading.blankPattern != fast.reading.blankPattern)
        return ::testing::AssertionFailure() << "blank pattern differs (sizes " << plain.reading.blankPattern.size()
                                             << ", " << fast.reading.blankPattern.size() << ")";
    if (plain.reading.kindCounter != fast.reading.kindCounter)
        return ::testing::AssertionFailure() << "kind counter " << plain.reading.kindCounter << " vs " << fast.reading.kindCounter;
    for (int n = 1; n <= Board::cellCount; ++n) {
        const Cell& p = plain.reading.board.cellAt(n);
        const Cell& f = fast.reading.board.cellAt(n);
        if (p.kind != f.kind)
            return ::testing::AssertionFailure() << "cell " << n << ": kind " << p.kind << " vs " << f.kind;
        if (p.image != f.image) return ::testing::AssertionFailure() << "cell " << n << ": images differ";
    }
    return ::testing::AssertionSuccess();
}

// Pictures of several sorts, so that tiles range from incompressible to flat.
enum class Style { noisy, flat, fewColours, nearTwin, dots };

Colour pictureColour(int picture, Style style, int i, int j) {
    switch (style) {
        case Style::noisy: return tilePixel(picture, i, j);
        case Style::flat: return static_cast<Colour>(picture) * 0x010305u & 0xFFFFFF;  // compresses below 80
        case Style::fewColours: return (static_cast<Colour>(picture) * 2654435761u + tilePixel(picture, i, j) % 4 * 40503u) & 0xFFFFFF;
        case Style::nearTwin:  // picture 1's noise with one pixel changed, at a place of its own
            return i == picture % 26 && j == picture % 30 ? 0x123456 : tilePixel(1, i, j);
        case Style::dots:  // flat with up to 8 odd pixels: compresses to 63..116 bytes
            return (j * 26 + i) % 97 == 0 && (j * 26 + i) / 97 < picture % 9 ? tilePixel(picture, i, j)
                                                        : static_cast<Colour>(picture) * 0x030201u & 0xFFFFFF;
    }
    return 0;
}

struct Scene {
    int width, height;
    bool empty;  // the capture failed: no content at all
    Colour background, blank;
    std::vector<int> picture;  // per cell: 0 blank, else a picture number
    std::vector<Style> style;  // per picture number
};

Scene randomScene(std::mt19937& random) {
    Scene s;
    const int sizes[][2] = {{800, 600}, {598, 565}, {597, 564}, {300, 300}, {1, 1}, {31, 700}, {800, 200}, {613, 386}};
    if (random() % 3 == 0) {
        s.width = 1 + static_cast<int>(random() % 820);
        s.height = 1 + static_cast<int>(random() % 620);
    } else {
        const auto& size = sizes[random() % 8];
        s.width = size[0];
        s.height = size[1];
    }
    s.empty = random() % 12 == 0;
    s.background = random() & 0xFFFFFF;
    s.blank = random() % 4 == 0 ? 0 : random() & 0xFFFFFF;  // sometimes black, as outside the capture
    const int blankPercent = static_cast<int>(random() % 4) * 30;  // 0: no position is blank
    const int pictures = 1 + static_cast<int>(random() % 60);
    const int firstBlank = random() % 3 == 0 ? static_cast<int>(random() % 209) : 0;  // blank learned mid-board
    for (int n = 1; n <= Board::cellCount; ++n) {
        const bool blank = n > firstBlank && static_cast<int>(random() % 100) < blankPercent;
        s.picture.push_back(blank ? 0 : 1 + static_cast<int>(random() % pictures));
    }
    const int flatPercent = random() % 2 ? 0 : 10;
    s.style.push_back(Style::noisy);  // picture 0 is never drawn
    for (int p = 1; p <= pictures; ++p) {
        const int roll = static_cast<int>(random() % 100);
        s.style.push_back(roll < flatPercent        ? Style::flat
                          : roll < flatPercent + 15 ? Style::dots
                          : roll < flatPercent + 30 ? Style::fewColours
                          : roll < flatPercent + 40 ? Style::nearTwin
                                                    : Style::noisy);
    }
    return s;
}

Bitmap draw(const Scene& s) {
    Bitmap image;
    if (s.empty) return image;
    image.create(s.width, s.height, 24);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) image.setPixel(x, y, s.background);
    for (int r = 1; r <= facts::rows; ++r)
        for (int c = 1; c <= facts::columns; ++c) {
            const int p = s.picture[cellNumber(c, r) - 1];
            for (int j = 0; j < facts::pictureHeight; ++j)
                for (int i = 0; i < facts::pictureWidth; ++i)
                    image.setPixel(facts::pictureLeft(c) + i, facts::pictureTop(r) + j,
                                   p == 0 ? s.blank : pictureColour(p, s.style[p], i, j));
        }
    return image;
}

}  // namespace

// Runs of captures and classifications as the tool makes them: a capture resets the
// kind counter, the hidden classify button classifies again without one, and the blank
// pattern, once learned, carries over to every later capture of the run.
TEST(ClassifierEquivalence, RandomRunsOfCaptures) {
    std::mt19937 random(4242);
    for (int run = 0; run < 25; ++run) {
        AppState plain, fast;
        const int steps = 1 + static_cast<int>(random() % 4);
        for (int step = 0; step < steps; ++step) {
            if (step == 0 || random() % 4 != 0) {
                const Bitmap capture = draw(randomScene(random));
                plain.reading.screenImage = capture;
                fast.reading.screenImage = capture;
                plain.reading.kindCounter = fast.reading.kindCounter = 0;
            }
            plainClassifyBoard(plain);
            classifyBoard(fast.reading);
            ASSERT_TRUE(sameOutcome(plain, fast)) << "run " << run << ", step " << step;
        }
    }
}

// Boards that single out one rule each.
TEST(ClassifierEquivalence, ChosenCaptures) {
    auto scene = [](int width, int height, auto pictureAt, Style style = Style::noisy) {
        Scene s{width, height, false, 0x808080, blankColour, {}, {}};
        for (int n = 1; n <= Board::cellCount; ++n) s.picture.push_back(pictureAt(n));
        for (int p = 0; p <= Board::cellCount; ++p) s.style.push_back(style);
        return s;
    };
    const Scene scenes[] = {
        scene(800, 600, [](int n) { return n % 7 == 0 ? 0 : 1 + n % 36; }),             // typical
        scene(800, 600, [](int n) { return 1 + n % 36; }),                              // no blank at all
        scene(800, 600, [](int n) { return n; }),                                       // all different
        scene(800, 600, [](int n) { return n < 150 ? 1 + n % 5 : 0; }),                 // blank learned late
        scene(800, 600, [](int n) { return n; }, Style::nearTwin),                      // one pixel apart
        scene(800, 600, [](int n) { return 1 + n % 9; }, Style::fewColours),            // must be compressed
        scene(800, 600, [](int n) { return 1 + n % 3; }, Style::flat),                  // picture 1 is the blank
        scene(800, 600, [](int n) { return n; }, Style::dots),                          // near the 80-byte line
        scene(300, 300, [](int n) { return 1 + n % 36; }),                              // partly black
        scene(1, 1, [](int n) { return n; }),                                           // all black
        scene(598, 565, [](int n) { return n; }),                                       // just large enough
        scene(597, 564, [](int n) { return n; }),                                       // one pixel short
    };
    for (const Scene& s : scenes) {
        AppState plain, fast;
        plain.reading.screenImage = fast.reading.screenImage = draw(s);
        for (int again = 0; again < 2; ++again) {  // the second without a capture, counting on
            plainClassifyBoard(plain);
            classifyBoard(fast.reading);
            ASSERT_TRUE(sameOutcome(plain, fast)) << s.width << "x" << s.height << ", pass " << again;
        }
        // An empty capture after the blank is known, and before.
        plain.reading.screenImage.clear();
        fast.reading.screenImage.clear();
        plain.reading.kindCounter = fast.reading.kindCounter = 0;
        plainClassifyBoard(plain);
        classifyBoard(fast.reading);
        ASSERT_TRUE(sameOutcome(plain, fast)) << s.width << "x" << s.height << ", empty capture";
    }
    AppState plain, fast;
    plainClassifyBoard(plain);
    classifyBoard(fast.reading);
    EXPECT_TRUE(sameOutcome(plain, fast)) << "never captured";
}

// tileImage on its own: same image, same blank learned.
TEST(ClassifierEquivalence, SingleTiles) {
    std::mt19937 random(99);
    for (int round = 0; round < 40; ++round) {
        AppState plain, fast;
        plain.reading.screenImage = fast.reading.screenImage = draw(randomScene(random));
        for (int k = 0; k < 6; ++k) {
            const int c = 1 + static_cast<int>(random() % 19), r = 1 + static_cast<int>(random() % 11);
            ASSERT_EQ(plainTileImage(plain, c, r), tileImage(fast.reading.screenImage, fast.reading.blankPattern, c, r)) << c << "," << r;
            ASSERT_EQ(plain.reading.blankPattern, fast.reading.blankPattern) << c << "," << r;
        }
    }
}

// A tile image with many distinct byte values is never compressed while the blank is
// unknown. That is safe only if such an image can never compress below 80 bytes; the
// most compressible ones are each value once and then one value over and over.
TEST(ClassifierEquivalence, ManyDistinctBytesNeverCompressBelowEighty) {
    Bitmap black;
    black.create(facts::pictureWidth, facts::pictureHeight, 24);
    const ByteBuffer tile = black.toBmp();
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        ByteBuffer image = tile;
        // 96 distinct values in all, header included; the rest of the pixels one value,
        // or a short pattern repeated.
        std::array<bool, 256> used{};
        for (std::uint8_t b : ByteBuffer(image.begin(), image.begin() + 54)) used[b] = true;
        int distinct = 0;
        for (bool u : used) distinct += u;
        std::vector<std::uint8_t> fresh;
        for (int v = 0; v < 256; ++v)
            if (!used[v]) fresh.push_back(static_cast<std::uint8_t>(v));
        std::shuffle(fresh.begin(), fresh.end(), random);
        fresh.resize(static_cast<std::size_t>(96 - distinct));
        if (round % 2) std::sort(fresh.begin(), fresh.end());  // in order: deltas repeat
        const std::size_t start = 54 + random() % 2000;
        const std::size_t period = 1 + random() % 4;
        for (std::size_t i = 54; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i % period);
        for (std::size_t i = 0; i < fresh.size(); ++i) image[(start + i * (1 + round % 3)) % (image.size() - 54) + 54] = fresh[i];
        EXPECT_GE(compressData(image).size(), 80u) << "round " << round;
    }
}
