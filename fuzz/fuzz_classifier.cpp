// classifyBoard on a capture. An input that starts with "BM" is taken as the capture's
// file bytes as they are; any other input describes a capture that is then drawn:
//
//   width (2 bytes), height (2 bytes), background, blank colour (3 bytes each), salt,
//   one picture number per tile position (209 bytes, row by row),
//   then any number of single-pixel edits: x, y (2 bytes each), colour (3 bytes).
// Missing bytes read as zero.
//
// Picture 0 is the blank colour, 0x80..0xFF a flat colour of their own, the rest noise.
// The result is checked against tile images cut independently from the capture.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "control/ReadGame.h"
#include "control/AppState.h"
#include "FuzzSupport.h"
#include "screen/GameGeometry.h"
#include "screen/TileClassifier.h"

namespace {

constexpr std::int32_t maxWidth = 700;
constexpr std::int32_t maxHeight = 600;

FUZZ_HARNESS std::uint32_t noise(std::uint32_t picture, std::uint32_t salt, std::int32_t i,
                                 std::int32_t j) {
    std::uint32_t h = picture * 2654435761u ^ salt * 40503u ^
                      static_cast<std::uint32_t>(i * 73 + j * 9973);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h & 0xFFFFFF;
}

FUZZ_HARNESS ByteBuffer drawCapture(const std::uint8_t* data, std::size_t size) {
    fuzz::HeadReader in(data, size);
    const std::int32_t width = 1 + in.u16() % maxWidth;
    const std::int32_t height = 1 + in.u16() % maxHeight;
    const std::uint32_t background = in.colour();
    const std::uint32_t blank = in.colour();
    const std::uint32_t salt = in.byte();

    fuzz::Bmp24 capture(width, height);
    capture.fill(background);
    for (std::int32_t r = 1; r <= game::rows; ++r)
        for (std::int32_t c = 1; c <= game::columns; ++c) {
            const std::uint8_t p = in.byte();
            for (std::int32_t j = 0; j < game::tileHeight; ++j)
                for (std::int32_t i = 0; i < game::tileWidth; ++i) {
                    const std::uint32_t colour = p == 0      ? blank
                                                 : p >= 0x80 ? p * 0x010203u & 0xFFFFFF
                                                             : noise(p, salt, i, j);
                    capture.put(game::tileLeft(c) + i, game::tileTop(r) + j, colour);
                }
        }
    while (in.left() > 0) {
        const std::int32_t x = in.u16() % maxWidth;
        const std::int32_t y = in.u16() % maxHeight;
        capture.put(x, y, in.colour());
    }
    return capture.bytes();
}

// The serialized 26 x 30 picture at a tile position, cut from the capture's file bytes
// (black where the capture does not reach).
FUZZ_HARNESS ByteBuffer expectedTile(const fuzz::BmpReader& capture, std::int32_t column,
                                     std::int32_t row) {
    fuzz::Bmp24 tile(game::tileWidth, game::tileHeight);
    for (std::int32_t j = 0; j < game::tileHeight; ++j)
        for (std::int32_t i = 0; i < game::tileWidth; ++i)
            tile.put(i, j, capture.get(game::tileLeft(column) + i, game::tileTop(row) + j));
    return tile.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool raw = size >= 2 && data[0] == 'B' && data[1] == 'M';
    const ByteBuffer bytes = raw ? ByteBuffer(data, data + size) : drawCapture(data, size);

    AppState state;
    const bool loaded = state.reading.screenImage.loadBmp(bytes);
    FUZZ_CHECK(loaded || raw);  // a drawn capture is always a valid file
    classifyBoard(state.reading);

    if (!loaded) {
        // Nothing to read: no picture, nothing learned, every position blank, no kind
        // handed out.
        FUZZ_CHECK(state.reading.blankPattern.empty());
        FUZZ_CHECK(state.reading.kindCounter == 0);
        for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
            FUZZ_CHECK(state.reading.board.cellAt(n).kind == 0);
            FUZZ_CHECK(state.reading.board.cellAt(n).image.empty());
        }
        return 0;
    }

    // Every cell holds the picture at its position, cut by us from the file bytes.
    const fuzz::BmpReader file(bytes);
    std::vector<ByteBuffer> images;
    for (std::int32_t r = 1; r <= Board::rows; ++r)
        for (std::int32_t c = 1; c <= Board::columns; ++c) {
            images.push_back(expectedTile(file, c, r));
            FUZZ_CHECK(state.reading.board.cellAt(cellNumber(c, r)).image == images.back());
        }

    // The blank picture, when learned, is a picture that compresses small and that no
    // other such picture is shown by more cells than (the first of those in reading order).
    std::map<ByteBuffer, std::int32_t> cellsShowing;
    for (const ByteBuffer& image : images) ++cellsShowing[image];
    std::int32_t mostSmall = 0;
    ByteBuffer firstMost;
    for (const ByteBuffer& image : images)
        if (compressData(image).size() < 80 && cellsShowing[image] > mostSmall) {
            mostSmall = cellsShowing[image];
            firstMost = image;
        }
    FUZZ_CHECK(state.reading.blankPattern == firstMost);
    // A position holds no tile exactly when its picture is the blank, or the blank with less
    // than half of its pixels other (the same size, pixels compared one by one).
    const ByteBuffer& blank = state.reading.blankPattern;
    auto mostlyBlank = [&blank](const ByteBuffer& image) {
        if (image.size() != blank.size() || image.size() < 54 + 30 * 80) return false;
        int same = 0;
        for (int j = 0; j < 30; ++j)
            for (int i = 0; i < 26; ++i) {
                const std::size_t at = 54 + static_cast<std::size_t>(j) * 80 + 3 * static_cast<std::size_t>(i);
                same += image[at] == blank[at] && image[at + 1] == blank[at + 1] && image[at + 2] == blank[at + 2];
            }
        return 2 * same > 26 * 30;
    };
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const Cell& cell = state.reading.board.cellAt(n);
        FUZZ_CHECK((cell.kind == 0) == (cell.image == blank || mostlyBlank(cell.image)));
    }

    // Kinds: 1..kindCounter, numbered by first appearance, equal exactly when the
    // pictures are equal; kindCounter is the number of distinct non-blank pictures.
    std::map<ByteBuffer, std::int32_t> kindOf;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const Cell& cell = state.reading.board.cellAt(n);
        FUZZ_CHECK(cell.kind >= 0 && cell.kind <= state.reading.kindCounter);
        if (cell.kind == 0) continue;
        const auto first =
            kindOf.emplace(images[n - 1], static_cast<std::int32_t>(kindOf.size()) + 1).first;
        FUZZ_CHECK(cell.kind == first->second);
    }
    FUZZ_CHECK(state.reading.kindCounter == static_cast<std::int32_t>(kindOf.size()));
    return 0;
}
