#include "board/PairSearch.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr std::int32_t columns = Board::columns;
constexpr std::int32_t rows = Board::rows;
constexpr std::int32_t cells = Board::cellCount;

using Lines = std::uint32_t;  // a set of rows (bit y) or of columns (bit x)
constexpr Lines bit(std::int32_t i) { return Lines{1} << i; }
constexpr Lines allLines = ~Lines{0};

constexpr std::int32_t columnOf(std::int32_t n) { return (n - 1) % columns + 1; }
constexpr std::int32_t rowOf(std::int32_t n) { return (n - 1) / columns + 1; }

// The board as one scan needs it, read once. The plain scan asks canLink about every
// later tile of the same kind: on a full two-kind board that is some 10,000 pairs per
// tick. Here a pair costs a few mask operations, and a tile that no path can leave is
// only ever paired with its neighbours.
//
// A path of at most two turns runs vertical-horizontal-vertical or horizontal-
// vertical-horizontal, any leg possibly of length 0. For the first form: A goes along
// its column to some row r, along row r to B's column, and along that column to B.
// So A and B link that way exactly when r is a row both reach along their columns
// through empty cells (their own rows count: a leg of length 0) and row r is empty
// strictly between the two columns. The second form is the same with rows and columns
// exchanged. This is what linkStraight, linkOneCorner and linkTwoCorners together
// decide for two different tiles inside the grid.
//
// The ring rule adds the lines just outside the grid, rows 0 and 12 and columns 0 and
// 20, empty everywhere: a tile that reaches one along its column or row may turn there,
// and a tile on the edge is never shut in.
class LinkMap {
public:
    LinkMap(const Board& board, LinkRule rule) {
        for (std::int32_t n = 1; n <= cells; ++n) kind_[n] = board.cellAt(n).kind;
        const bool ring = rule == LinkRule::ring;
        const Lines ringRows = ring ? bit(0) | bit(rows + 1) : 0;
        const Lines ringColumns = ring ? bit(0) | bit(columns + 1) : 0;
        Lines emptyRowsOf[columns + 1];  // per column: the rows where it is empty
        Lines emptyColumnsOf[rows + 1];  // per row: the columns where it is empty
        std::fill(std::begin(emptyRowsOf), std::end(emptyRowsOf), ringRows);
        std::fill(std::begin(emptyColumnsOf), std::end(emptyColumnsOf), ringColumns);
        for (std::int32_t n = 1; n <= cells; ++n)
            if (kind_[n] == 0) {
                emptyRowsOf[columnOf(n)] |= bit(rowOf(n));
                emptyColumnsOf[rowOf(n)] |= bit(columnOf(n));
            }
        for (std::int32_t n = 1; n <= cells; ++n)
            if (kind_[n] != 0) reach(n, emptyRowsOf, emptyColumnsOf);
        clearBetween(emptyRowsOf, columns, rowsClear_);
        clearBetween(emptyColumnsOf, rows, columnsClear_);
        chainSameKinds();
    }

    TileKind kind(std::int32_t n) const { return kind_[n]; }
    std::int32_t nextOfKind(std::int32_t n) const { return next_[n]; }

    // No empty neighbour (and under the ring rule not on the edge): any path would have
    // to start through a tile.
    bool shutIn(std::int32_t n) const {
        return rowsReached_[n] == bit(rowOf(n)) && columnsReached_[n] == bit(columnOf(n));
    }

    // canLink for two different tiles.
    bool linkable(std::int32_t a, std::int32_t b) const {
        return (rowsReached_[a] & rowsReached_[b] & rowsClear_[columnOf(a)][columnOf(b)]) != 0 ||
               (columnsReached_[a] & columnsReached_[b] & columnsClear_[rowOf(a)][rowOf(b)]) != 0;
    }

private:
    // The rows tile n reaches along its column, and the columns it reaches along its row.
    // The walks may go one line beyond the grid: those lines are empty under the ring
    // rule only.
    void reach(std::int32_t n, const Lines* emptyRowsOf, const Lines* emptyColumnsOf) {
        const std::int32_t x = columnOf(n), y = rowOf(n);
        Lines r = bit(y), c = bit(x);
        for (std::int32_t i = y + 1; i <= rows + 1 && (emptyRowsOf[x] & bit(i)); ++i) r |= bit(i);
        for (std::int32_t i = y - 1; i >= 0 && (emptyRowsOf[x] & bit(i)); --i) r |= bit(i);
        for (std::int32_t i = x + 1; i <= columns + 1 && (emptyColumnsOf[y] & bit(i)); ++i) c |= bit(i);
        for (std::int32_t i = x - 1; i >= 0 && (emptyColumnsOf[y] & bit(i)); --i) c |= bit(i);
        rowsReached_[n] = r;
        columnsReached_[n] = c;
    }

    // clear[i][j]: the lines whose cells strictly between positions i and j are all empty.
    template <std::size_t N>
    static void clearBetween(const Lines* emptyAt, std::int32_t count, Lines (&clear)[N][N]) {
        for (std::int32_t i = 1; i <= count; ++i) {
            Lines open = allLines;
            for (std::int32_t j = i; j <= count; ++j) {
                clear[i][j] = clear[j][i] = open;
                if (j > i) open &= emptyAt[j];
            }
        }
    }

    // next_[n]: the next later tile of n's kind, 0 for none. Kinds are arbitrary
    // numbers, so the tiles are sorted by (kind, cell number) to find them.
    void chainSameKinds() {
        std::array<std::uint64_t, cells> keys;
        std::size_t count = 0;
        for (std::int32_t n = 1; n <= cells; ++n)
            if (kind_[n] != 0)
                keys[count++] = static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind_[n]) ^ 0x80000000u) << 8 |
                                static_cast<std::uint64_t>(n);
        std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
        for (std::size_t i = 0; i + 1 < count; ++i)
            if (keys[i] >> 8 == keys[i + 1] >> 8)
                next_[keys[i] & 0xFF] = static_cast<std::int32_t>(keys[i + 1] & 0xFF);
    }

    TileKind kind_[cells + 1] = {};
    std::int32_t next_[cells + 1] = {};
    Lines rowsReached_[cells + 1] = {};
    Lines columnsReached_[cells + 1] = {};
    Lines rowsClear_[columns + 1][columns + 1] = {};
    Lines columnsClear_[rows + 1][rows + 1] = {};
};

}  // namespace

bool findPair(const Board& board, CellPoint& first, CellPoint& second, LinkRule rule) {
    const LinkMap map(board, rule);
    auto take = [&](std::int32_t a, std::int32_t b) {
        first = {columnOf(a), rowOf(a)};
        second = {columnOf(b), rowOf(b)};
        return true;
    };
    for (std::int32_t a = 1; a <= cells; ++a) {
        const TileKind k = map.kind(a);
        if (k == 0) continue;
        if (map.shutIn(a)) {
            // Only a neighbour can link, and neighbours always do; the right one comes
            // first in cell order.
            if (columnOf(a) < columns && map.kind(a + 1) == k) return take(a, a + 1);
            if (rowOf(a) < rows && map.kind(a + columns) == k) return take(a, a + columns);
            continue;
        }
        for (std::int32_t b = map.nextOfKind(a); b != 0; b = map.nextOfKind(b))
            if (map.linkable(a, b)) return take(a, b);
    }
    return false;
}

