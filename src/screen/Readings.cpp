#include "screen/Readings.h"

#include <array>
#include <vector>

#include "screen/TileClassifier.h"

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

// Which cells of a board hold a tile: whatever does not show the blank.
using Tiles = std::array<bool, Board::cellCount + 1>;
Tiles tilesOf(const Board& board, const ByteBuffer& blank) {
    Tiles tiles{};
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) tiles[n] = !showsNoTile(board.cellAt(n).image, blank);
    return tiles;
}

// Each picture of the board's tiles with the number of cells that show it.
std::vector<Picture> picturesOf(const Board& board, const Tiles& tiles) {
    std::vector<Picture> pictures;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        if (!tiles[n]) continue;
        const ByteBuffer& image = board.cellAt(n).image;
        if (Picture* p = find(pictures, image)) ++p->count;
        else pictures.push_back({&image, 1});
    }
    return pictures;
}
}  // namespace

Reading compareReadings(const Board& previous, const Board& next, const ByteBuffer& blank,
                        std::vector<std::int32_t>* unexplained) {
    if (unexplained) unexplained->clear();
    bool unchanged = true;
    for (std::int32_t n = 1; n <= Board::cellCount && unchanged; ++n)
        unchanged = previous.cellAt(n).image == next.cellAt(n).image;
    if (unchanged) return Reading::unchanged;
    const Tiles was = tilesOf(previous, blank), is = tilesOf(next, blank);
    std::vector<Picture> pictures = picturesOf(previous, was);
    std::int32_t previousTiles = 0;
    for (const Picture& p : pictures) previousTiles += p.count;
    // Each tile of the new reading on a cell that held a tile takes one of its picture's
    // cells. A tile on a cell that held none, or beyond its picture's count, is unexplained.
    std::int32_t nextTiles = 0, unexplainedCells = 0;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        if (!is[n]) continue;
        ++nextTiles;
        Picture* p = was[n] ? find(pictures, next.cellAt(n).image) : nullptr;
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
    const Tiles was = tilesOf(previous, blank), is = tilesOf(next, blank);
    bool moved = false;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        if (was[n] != is[n]) return false;  // a tile on a cell that held none, or gone
        moved = moved || (was[n] && previous.cellAt(n).image != next.cellAt(n).image);
    }
    std::vector<Picture> pictures = picturesOf(previous, was);
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        if (!is[n]) continue;
        Picture* p = find(pictures, next.cellAt(n).image);
        if (!p || p->count == 0) return false;
        --p->count;
    }
    return moved;
}

bool tilesLessPairsMoved(const Board& previous, const Board& next, const ByteBuffer& blank,
                         const std::vector<std::int32_t>& clicked, std::vector<std::int32_t>* unexplained) {
    if (unexplained) unexplained->clear();
    const Tiles was = tilesOf(previous, blank), is = tilesOf(next, blank);
    std::vector<Picture> pictures = picturesOf(previous, was);
    // Each picture's tiles among the clicked cells: at most that many of it may be gone.
    std::vector<std::int32_t> mayGo(pictures.size(), 0);
    for (std::int32_t n : clicked) {
        if (n < 1 || n > Board::cellCount || !was[n]) continue;
        if (Picture* p = find(pictures, previous.cellAt(n).image)) ++mayGo[static_cast<std::size_t>(p - pictures.data())];
    }
    std::int32_t previousTiles = 0, nextTiles = 0, unexplainedCells = 0;
    for (const Picture& p : pictures) previousTiles += p.count;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        if (!is[n]) continue;
        ++nextTiles;
        Picture* p = find(pictures, next.cellAt(n).image);
        if (p && p->count > 0) {
            --p->count;
            continue;
        }
        ++unexplainedCells;
        if (unexplained) unexplained->push_back(n);
    }
    // What is left of each picture's count went; only clicked tiles may have.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].count > mayGo[i]) return false;
    return nextTiles < previousTiles && nextTiles % 2 == previousTiles % 2 &&
           unexplainedCells <= unexplainedCellsAllowed;
}

std::int32_t selectedTile(const Board& previous, Board& next, const std::int32_t (&clicked)[2],
                          const ByteBuffer& blank, std::int32_t& kindCounter) {
    auto marked = [&](std::int32_t n) {
        if (n < 1 || n > Board::cellCount) return false;
        const ByteBuffer& was = previous.cellAt(n).image;
        const ByteBuffer& is = next.cellAt(n).image;
        if (was.empty() || is == was || showsNoTile(was, blank) || showsNoTile(is, blank)) return false;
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
