#include "screen/Readings.h"

#include <vector>

namespace {
struct Picture {
    const ByteBuffer* image;
    std::int32_t count;
};

Picture* find(std::vector<Picture>& pictures, const ByteBuffer& image) {
    for (Picture& p : pictures)
        if (*p.image == image) return &p;
    return nullptr;
}
}  // namespace

Reading compareReadings(const Board& previous, const Board& next, const ByteBuffer& blank,
                        std::vector<std::int32_t>* unexplained) {
    if (unexplained) unexplained->clear();
    bool unchanged = true;
    for (std::int32_t n = 1; n <= Board::cellCount && unchanged; ++n)
        unchanged = previous.cellAt(n).image == next.cellAt(n).image;
    if (unchanged) return Reading::unchanged;
    // Each picture of the previous reading with the number of cells that showed it.
    std::vector<Picture> pictures;
    std::int32_t previousTiles = 0;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const ByteBuffer& image = previous.cellAt(n).image;
        if (image == blank) continue;
        ++previousTiles;
        if (Picture* p = find(pictures, image)) ++p->count;
        else pictures.push_back({&image, 1});
    }
    // Each tile of the new reading on a cell that held a tile takes one of its picture's
    // cells. A tile on a cell that held none, or beyond its picture's count, is unexplained.
    std::int32_t nextTiles = 0, unexplainedCells = 0;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const ByteBuffer& image = next.cellAt(n).image;
        if (image == blank) continue;
        ++nextTiles;
        Picture* p = previous.cellAt(n).image == blank ? nullptr : find(pictures, image);
        if (p && p->count > 0) {
            --p->count;
            continue;
        }
        ++unexplainedCells;
        if (unexplained) unexplained->push_back(n);
    }
    return nextTiles < previousTiles && unexplainedCells <= unexplainedCellsAllowed ? Reading::furtherOn
                                                                                 : Reading::other;
}

bool sameTilesRearranged(const Board& previous, const Board& next, const ByteBuffer& blank) {
    bool moved = false;
    std::vector<Picture> pictures;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const ByteBuffer& was = previous.cellAt(n).image;
        const ByteBuffer& is = next.cellAt(n).image;
        if ((was == blank) != (is == blank)) return false;  // a tile on a cell that held none, or gone
        if (was == blank) continue;
        moved = moved || was != is;
        if (Picture* p = find(pictures, was)) ++p->count;
        else pictures.push_back({&was, 1});
    }
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        const ByteBuffer& is = next.cellAt(n).image;
        if (is == blank) continue;
        Picture* p = find(pictures, is);
        if (!p || p->count == 0) return false;
        --p->count;
    }
    return moved;
}

std::int32_t selectedTile(const Board& previous, Board& next, const std::int32_t (&clicked)[2],
                          const ByteBuffer& blank, std::int32_t& kindCounter) {
    auto marked = [&](std::int32_t n) {
        if (n < 1 || n > Board::cellCount) return false;
        const ByteBuffer& was = previous.cellAt(n).image;
        const ByteBuffer& is = next.cellAt(n).image;
        if (was.empty() || was == blank || is == blank || is == was) return false;
        for (std::int32_t m = 1; m <= Board::cellCount; ++m)
            if (m != n && next.cellAt(m).image == is) return false;
        return true;
    };
    const bool first = marked(clicked[0]), second = clicked[1] != clicked[0] && marked(clicked[1]);
    if (first == second) return 0;
    const std::int32_t n = first ? clicked[0] : clicked[1];
    Cell& cell = next.cellAt(n);
    cell.image = previous.cellAt(n).image;
    cell.kind = 0;
    for (std::int32_t m = 1; m <= Board::cellCount && cell.kind == 0; ++m)
        if (m != n && next.cellAt(m).image == cell.image) cell.kind = next.cellAt(m).kind;
    if (cell.kind == 0) cell.kind = ++kindCounter;
    return n;
}
