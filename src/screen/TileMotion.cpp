#include "screen/TileMotion.h"

#include "screen/TileClassifier.h"

namespace {
bool holdsTile(const Board& board, std::int32_t n, const ByteBuffer& blank) {
    return !showsNoTile(board.cellAt(n).image, blank);
}

}  // namespace

std::uint8_t sidesWithTiles(const Board& board, const std::int32_t (&pair)[2]) {
    std::uint8_t sides = 0;
    for (std::int32_t cell : pair) {
        if (cell < 1 || cell > Board::cellCount) continue;
        const std::int32_t x = (cell - 1) % Board::columns + 1, y = (cell - 1) / Board::columns + 1;
        auto tileAt = [&](std::int32_t cx, std::int32_t cy) {
            const std::int32_t n = cellNumber(cx, cy);
            return n != pair[0] && n != pair[1] && board.cellAt(n).kind != 0;
        };
        for (std::int32_t r = 1; r <= Board::rows; ++r)
            if (r != y && tileAt(x, r)) sides |= r < y ? tileAbove : tileBelow;
        for (std::int32_t c = 1; c <= Board::columns; ++c)
            if (c != x && tileAt(c, y)) sides |= c < x ? tileLeft : tileRight;
    }
    return sides;
}

PairShowed whatThePairShowed(const Board& previous, const Board& next, const ByteBuffer& blank,
                             const std::int32_t (&pair)[2]) {
    std::int32_t before = 0, after = 0;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        before += holdsTile(previous, n, blank);
        after += holdsTile(next, n, blank);
    }
    if (after != before - 2) return PairShowed::notTaken;
    bool clicked[Board::cellCount + 1]{};
    for (std::int32_t n : pair) {
        if (n < 1 || n > Board::cellCount) return PairShowed::notTaken;
        clicked[n] = true;
        if (holdsTile(next, n, blank)) return PairShowed::moved;  // another tile came onto its cell
    }
    return tilesLeftTheirCells(previous, next, blank, clicked) ? PairShowed::moved : PairShowed::still;
}

bool tilesLeftTheirCells(const Board& previous, const Board& next, const ByteBuffer& blank,
                         const bool (&clicked)[Board::cellCount + 1]) {
    auto pictureOfATile = [&](const ByteBuffer& shown) {
        for (std::int32_t m = 1; m <= Board::cellCount; ++m)
            if (holdsTile(previous, m, blank) && previous.cellAt(m).image == shown) return true;
        return false;
    };
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const bool was = holdsTile(previous, n, blank), is = holdsTile(next, n, blank);
        if (was && !is && !clicked[n]) return true;  // a tile left a cell that was not clicked
        // A tile moved here keeps its picture; a picture no tile had is no tile of the game's
        // that moved (a mark, a frame, a patch drawn over the board).
        if (is && (!was || previous.cellAt(n).image != next.cellAt(n).image) && pictureOfATile(next.cellAt(n).image))
            return true;
    }
    return false;
}
