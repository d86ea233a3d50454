#include "screen/TileClassifier.h"

#include <zlib.h>

#include "AppState.h"
#include "platform/GameGeometry.h"

namespace {
constexpr std::uint32_t compressedMagic = 0x033E0F0D;
constexpr std::size_t blankBelow = 80;  // a blank tile compresses to fewer bytes than this

void writeU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
}  // namespace

ByteBuffer compressData(const ByteBuffer& data) {
    const std::size_t length = data.size();
    const std::size_t limit = length + length / 1000 + 1024;
    ByteBuffer out(8 + limit);
    writeU32(out.data(), compressedMagic);
    writeU32(out.data() + 4, static_cast<std::uint32_t>(length));
    if (length == 0) {
        out.resize(8);
        return out;
    }
    uLongf written = static_cast<uLongf>(limit);
    if (compress2(out.data() + 8, &written, data.data(), static_cast<uLong>(length),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(8 + written);
    return out;
}

ByteBuffer tileImage(AppState& state, std::int32_t column, std::int32_t row) {
    Bitmap tile;
    tile.create(game::tileWidth, game::tileHeight, state.screenImage.bitDepth());
    const std::int32_t x0 = game::tileLeft(column);
    const std::int32_t y0 = game::tileTop(row);
    for (std::int32_t j = 0; j < game::tileHeight; ++j)
        for (std::int32_t i = 0; i < game::tileWidth; ++i)
            tile.setPixel(i, j, state.screenImage.getPixel(x0 + i, y0 + j));
    ByteBuffer image = tile.toBmp();
    // Only the first blank of the run is learned; an empty image (no capture) never is.
    if (compressData(image).size() < blankBelow && state.blankPattern.empty())
        state.blankPattern = image;
    return image;
}

void assignKind(AppState& state, std::int32_t n, const ByteBuffer& image) {
    Cell& cell = state.board.cellAt(n);
    bool found = false;
    for (std::int32_t earlier = 1; earlier < n; ++earlier) {
        const Cell& other = state.board.cellAt(earlier);
        if (other.image == image) {
            cell.kind = other.kind;
            found = true;
            break;
        }
    }
    if (!found) cell.kind = ++state.kindCounter;
    cell.image = image;
}

void classifyBoard(AppState& state) {
    for (std::int32_t r = 1; r <= Board::rows; ++r) {
        for (std::int32_t c = 1; c <= Board::columns; ++c) {
            const std::int32_t n = cellNumber(c, r);
            ByteBuffer image = tileImage(state, c, r);
            if (image != state.blankPattern) {
                assignKind(state, n, image);
            } else {
                Cell& cell = state.board.cellAt(n);
                cell.kind = 0;
                cell.image = std::move(image);
            }
        }
    }
}
