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
