#pragma once
// The practice board's rules and tile pictures, free of Windows headers: shared by the
// board itself and by the probe that checks it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace practice {

// The game window's layout, as measured on the game and written out here on purpose:
// the board must not move along with the tool's own geometry. Offsets are from the
// window's outer top-left corner, frame and caption bar included.
inline constexpr const char* caption = "QQ游戏 - 连连看角色版";  // UTF-8
inline constexpr int columns = 19;
inline constexpr int rows = 11;
inline constexpr int cellCount = columns * rows;
// The picture of cell (c, r): 26 x 30 pixels from (14 + 31(c - 1), 185 + 35(r - 1)).
inline constexpr int tileWidth = 26;
inline constexpr int tileHeight = 30;
inline constexpr int pictureLeft(int column) { return 14 + 31 * (column - 1); }
inline constexpr int pictureTop(int row) { return 185 + 35 * (row - 1); }
// Where the game's players click a tile: (31c - 2, 34r + 163). The probe clicks there;
// the board itself answers any click on the picture.
inline constexpr int clickX(int column) { return 31 * column - 2; }
inline constexpr int clickY(int row) { return 34 * row + 163; }

// Where a join's path runs through a place, from the outer corner: through the picture
// centres of cells, and round the outside through the margin, 1 pixel clear of the
// pictures for a 3-pixel line.
inline constexpr int pathX(int column) {
    return column == 0 ? pictureLeft(1) - 3 : column == columns + 1 ? pictureLeft(columns) + tileWidth + 2
                                                                     : pictureLeft(column) + tileWidth / 2;
}
inline constexpr int pathY(int row) {
    return row == 0 ? pictureTop(1) - 3 : row == rows + 1 ? pictureTop(rows) + tileHeight + 2
                                                           : pictureTop(row) + tileHeight / 2;
}

// Kinds in cell-number order (row by row, 1-based (c, r) at index (c-1) + (r-1)*19); 0 is empty.
using Grid = std::array<int, cellCount>;
inline constexpr int indexOf(int column, int row) { return (column - 1) + (row - 1) * columns; }
inline constexpr int columnOf(int index) { return index % columns + 1; }
inline constexpr int rowOf(int index) { return index / columns + 1; }

// Although the two grids have different row pitches, every click point lies inside its
// own cell's picture.
constexpr bool clickPointsInsidePictures() {
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            const int dx = clickX(c) - pictureLeft(c), dy = clickY(r) - pictureTop(r);
            if (dx < 0 || dx >= tileWidth || dy < 0 || dy >= tileHeight) return false;
        }
    return true;
}
static_assert(clickPointsInsidePictures());

// The cell whose picture holds an outer-relative point. The 5-pixel gaps between the
// pictures, and the frame round the board, belong to no cell.
struct CellHit {
    int column = 0, row = 0;  // 0, 0: no cell
};
inline CellHit cellAtPoint(int x, int y) {
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            if (x >= pictureLeft(c) && x < pictureLeft(c) + tileWidth && y >= pictureTop(r) &&
                y < pictureTop(r) + tileHeight)
                return {c, r};
    return {};
}

// splitmix64: small, seedable, and the same on every compiler (unlike <random>'s distributions).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t below(std::uint64_t n) { return (next() >> 11) % n; }
    double percent() { return static_cast<double>(next() >> 11) * (100.0 / 9007199254740992.0); }

private:
    std::uint64_t state_;
};

// `tiles` (made even) tiles on random cells, in pairs: pair i has kind i % kinds + 1, so
// every kind appears an even number of times.
inline Grid randomBoard(std::uint64_t seed, int kinds, int tiles) {
    tiles = std::clamp(tiles, 0, cellCount) & ~1;
    Rng rng(seed);
    std::array<int, cellCount> order{};
    for (int i = 0; i < cellCount; ++i) order[i] = i;
    for (int i = cellCount - 1; i > 0; --i)
        std::swap(order[i], order[rng.below(static_cast<std::uint64_t>(i) + 1)]);
    Grid grid{};
    for (int t = 0; t < tiles; ++t) grid[order[t]] = (t / 2) % kinds + 1;
    return grid;
}

// A point of a joining path: a cell (1..19, 1..11), or one of the ring of places round the
// board (column 0 or 20, row 0 or 12).
struct Place {
    int column = 0, row = 0;
    bool operator==(const Place&) const = default;
};

// The path that joins the two cells by the game's rule: horizontal and vertical segments
// with at most two turns, through empty cells; with `ring` it may leave the board by one
// ring of places all round, without it stays on the board. Fewest segments first. Returns
// the path's ends and turns in order, from (c1, r1) to (c2, r2); empty when none joins them.
inline std::vector<Place> route(const Grid& grid, int c1, int r1, int c2, int r2, bool ring = true) {
    if (c1 == c2 && r1 == r2) return {};
    constexpr int w = columns + 2, h = rows + 2;
    auto passable = [&](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return ring;
        return grid[indexOf(x, y)] == 0;
    };
    // Where each place was first reached from: the turn before it (-1: not reached).
    std::array<int, w * h> from;
    from.fill(-1);
    const int start = c1 + r1 * w;
    std::vector<int> frontier{start}, next;
    from[start] = start;
    auto path = [&](int last, int x, int y) {
        std::vector<Place> out{{x, y}};
        for (int p = last;; p = from[p]) {
            out.push_back({p % w, p / w});
            if (p == start) break;
        }
        std::reverse(out.begin(), out.end());
        return out;
    };
    constexpr int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    // Level s holds the places reachable with s + 1 straight segments; three segments = two turns.
    for (int segment = 0; segment < 3; ++segment) {
        next.clear();
        for (int p : frontier)
            for (int d = 0; d < 4; ++d) {
                int x = p % w + dx[d], y = p / w + dy[d];
                for (; x >= 0 && y >= 0 && x < w && y < h; x += dx[d], y += dy[d]) {
                    if (x == c2 && y == r2) return path(p, x, y);
                    if (!passable(x, y)) break;
                    if (from[x + y * w] < 0) {
                        from[x + y * w] = p;
                        next.push_back(x + y * w);
                    }
                }
            }
        frontier.swap(next);
    }
    return {};
}

// Whether the game's rule joins the two cells (see route).
inline bool linkable(const Grid& grid, int c1, int r1, int c2, int r2, bool ring = true) {
    return !route(grid, c1, r1, c2, r2, ring).empty();
}

// How the tiles move once a joined pair has gone: not at all, down into the gap (in each
// column that lost a tile, every cell above it one cell down, the top cell left empty), or
// left (in each row, every cell right of it one cell left, the last cell left empty).
enum class Fall { none, down, left };

// The board after the tiles of a join moved into the two cells `a` and `b`, already empty
// in `grid`. Each gap is closed in turn, the one whose moving cells hold the other first,
// so that both close whether or not they share a column (down) or row (left).
inline Grid fallen(Grid grid, int a, int b, Fall fall) {
    if (fall == Fall::none) return grid;
    // Down moves the cells above a gap (lower numbers): close the upper gap first. Left
    // moves the cells right of it (higher numbers): close the right one first.
    const int first = fall == Fall::down ? std::min(a, b) : std::max(a, b);
    for (int gap : {first, first == a ? b : a}) {
        const int c = columnOf(gap), r = rowOf(gap);
        if (fall == Fall::down) {
            for (int y = r; y > 1; --y) grid[indexOf(c, y)] = grid[indexOf(c, y - 1)];
            grid[indexOf(c, 1)] = 0;
        } else {
            for (int x = c; x < columns; ++x) grid[indexOf(x, r)] = grid[indexOf(x + 1, r)];
            grid[indexOf(columns, r)] = 0;
        }
    }
    return grid;
}

// Colours as 0x00RRGGBB, the layout of a 32-bit DIB pixel.
inline constexpr std::uint32_t backgroundColour = 0x223454;
inline constexpr std::uint32_t emptyColour = 0x3A5678;
inline constexpr std::uint32_t markerColour = 0xFFDC00;
inline constexpr std::uint32_t lobbyColour = 0x5A3A6E;  // the lobby's flat background
inline constexpr std::uint32_t pathColour = 0xF0F060;   // a join's path (--path)
inline constexpr std::uint32_t hintColour = 0x20E0E0;   // the frames of a hint (--hint)

inline std::uint32_t hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

using Picture = std::array<std::uint32_t, tileWidth * tileHeight>;  // top row first

// The picture of a kind: a framed card with a noisy background and a noisy shape in the
// kind's colour. Every fifth kind copies its predecessor but for one inverted pixel, so
// that some kinds differ in a single pixel only.
inline Picture tilePicture(int kind) {
    const bool nearTwin = kind % 5 == 0 && kind > 1;
    const std::uint32_t base = static_cast<std::uint32_t>(nearTwin ? kind - 1 : kind);
    const std::uint32_t h = hash32(base * 0x9E3779B9u + 0x5bd1e995u);
    const int main[3] = {40 + static_cast<int>(h & 0xFF) % 180, 40 + static_cast<int>((h >> 8) & 0xFF) % 180,
                         40 + static_cast<int>((h >> 16) & 0xFF) % 180};
    const int shape = static_cast<int>(h >> 24) % 4;
    auto clampByte = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    Picture p{};
    for (int y = 0; y < tileHeight; ++y)
        for (int x = 0; x < tileWidth; ++x) {
            std::uint32_t& out = p[y * tileWidth + x];
            if (x == 0 || y == 0 || x == tileWidth - 1 || y == tileHeight - 1) {
                out = 0x181818;
                continue;
            }
            const std::uint32_t n = hash32(base * 0x01000193u ^ hash32(static_cast<std::uint32_t>(y * 64 + x)));
            const int fx = 2 * x - (tileWidth - 1), fy = 2 * y - (tileHeight - 1);  // doubled, from the centre
            bool inside = false;
            switch (shape) {
                case 0: inside = fx * fx + fy * fy <= 18 * 18; break;              // disc
                case 1: inside = std::abs(fx) + std::abs(fy) <= 22; break;         // diamond
                case 2: inside = std::max(std::abs(fx), std::abs(fy)) <= 16 &&     // square ring
                                 std::max(std::abs(fx), std::abs(fy)) >= 8; break;
                default: inside = std::abs(fx) <= 5 || std::abs(fy) <= 5; break;   // cross
            }
            int rgb[3];
            for (int ch = 0; ch < 3; ++ch) {
                const int noise = static_cast<int>((n >> (8 * ch)) & 0x3F) - 32;
                rgb[ch] = inside ? main[ch] + noise : 215 + main[ch] / 8 + noise / 2;
            }
            out = clampByte(rgb[0]) << 16 | clampByte(rgb[1]) << 8 | clampByte(rgb[2]);
        }
    if (nearTwin) {
        const std::uint32_t k = hash32(static_cast<std::uint32_t>(kind));
        const int x = 1 + static_cast<int>(k % (tileWidth - 2));
        const int y = 1 + static_cast<int>((k >> 8) % (tileHeight - 2));
        p[y * tileWidth + x] ^= 0xFFFFFF;
    }
    return p;
}

}  // namespace practice
