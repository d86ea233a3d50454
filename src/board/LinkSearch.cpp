#include "board/LinkSearch.h"

namespace {

// The search is written once for both rules. The rule is a template argument, so that
// the inside rule's walks carry no check for positions off the grid.

// Can a path pass position (x, y)? The ring round the grid holds no tile, but only the
// ring rule lets a path out there; under the inside rule no walk leaves the grid.
template <LinkRule rule>
bool isEmpty(const Board& board, std::int32_t x, std::int32_t y) {
    if constexpr (rule == LinkRule::ring)
        if (x < 1 || x > Board::columns || y < 1 || y > Board::rows) return true;
    return board.cellAt(cellNumber(x, y)).kind == 0;
}

// A walk from S toward E along one row or column. S itself is not examined; the walk
// stops at the first occupied cell, or after E has been examined.
struct Walk {
    bool stopped = false;  // an occupied cell stopped it
    std::int32_t stopAt = 0;  // the changing coordinate where it stopped
    bool clear = false;    // at least one cell examined, all of them empty
};

// Walks along row `y` from column `from` toward column `to`.
template <LinkRule rule>
Walk walkRow(const Board& board, std::int32_t y, std::int32_t from, std::int32_t to) {
    Walk walk;
    const std::int32_t step = from > to ? -1 : 1;
    bool examined = false;
    for (std::int32_t x = from; x != to;) {
        x += step;
        examined = true;
        if (!isEmpty<rule>(board, x, y)) {
            walk.stopped = true;
            walk.stopAt = x;
            return walk;
        }
    }
    walk.clear = examined;
    return walk;
}

// Walks along column `x` from row `from` toward row `to`.
template <LinkRule rule>
Walk walkColumn(const Board& board, std::int32_t x, std::int32_t from, std::int32_t to) {
    Walk walk;
    const std::int32_t step = from > to ? -1 : 1;
    bool examined = false;
    for (std::int32_t y = from; y != to;) {
        y += step;
        examined = true;
        if (!isEmpty<rule>(board, x, y)) {
            walk.stopped = true;
            walk.stopAt = y;
            return walk;
        }
    }
    walk.clear = examined;
    return walk;
}

// A straight path between two tiles never leaves the grid: the rule changes nothing.
bool straight(const Board& board, CellPoint a, CellPoint b) {
    if (a.y == b.y) {
        const Walk w = walkRow<LinkRule::inside>(board, a.y, a.x, b.x);
        if (w.stopped && w.stopAt == b.x) return true;
    }
    if (a.x == b.x) {
        const Walk w = walkColumn<LinkRule::inside>(board, a.x, a.y, b.y);
        if (w.stopped && w.stopAt == b.y) return true;
    }
    return false;
}

template <LinkRule rule>
bool oneCorner(const Board& board, CellPoint a, CellPoint b) {
    // All four walks are made before the results are combined.
    const bool s1 = walkRow<rule>(board, a.y, a.x, b.x).clear;     // A to the corner (B.x, A.y)
    const bool s2 = walkRow<rule>(board, b.y, b.x, a.x).clear;     // B to the corner (A.x, B.y)
    const bool s3 = walkColumn<rule>(board, a.x, a.y, b.y).clear;  // A to the corner (A.x, B.y)
    const bool s4 = walkColumn<rule>(board, b.x, b.y, a.y).clear;  // B to the corner (B.x, A.y)
    return (s1 && s4) || (s2 && s3);
}

template <LinkRule rule>
bool twoCorners(const Board& board, CellPoint a, CellPoint b) {
    // Turning positions along the four rays from B: down, up, right, left. Each ray
    // ends at its first occupied cell; the board's edge bounds it, or under the ring rule
    // the ring just outside it (rows 0 and 12, columns 0 and 20).
    constexpr std::int32_t out = rule == LinkRule::ring ? 1 : 0;
    struct Ray { std::int32_t dx, dy; };
    constexpr Ray rays[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const Ray& ray : rays) {
        for (CellPoint p{b.x + ray.dx, b.y + ray.dy};
             p.x >= 1 - out && p.x <= Board::columns + out && p.y >= 1 - out && p.y <= Board::rows + out;
             p.x += ray.dx, p.y += ray.dy) {
            if (!isEmpty<rule>(board, p.x, p.y)) break;
            if (oneCorner<rule>(board, a, p)) return true;
        }
    }
    return false;
}

}  // namespace

bool linkStraight(const Board& board, CellPoint a, CellPoint b, LinkRule) { return straight(board, a, b); }

bool linkOneCorner(const Board& board, CellPoint a, CellPoint b, LinkRule rule) {
    return rule == LinkRule::ring ? oneCorner<LinkRule::ring>(board, a, b) : oneCorner<LinkRule::inside>(board, a, b);
}

bool linkTwoCorners(const Board& board, CellPoint a, CellPoint b, LinkRule rule) {
    return rule == LinkRule::ring ? twoCorners<LinkRule::ring>(board, a, b)
                                  : twoCorners<LinkRule::inside>(board, a, b);
}

bool canLink(const Board& board, CellPoint a, CellPoint b, LinkRule rule) {
    return linkStraight(board, a, b, rule) || linkOneCorner(board, a, b, rule) ||
           linkTwoCorners(board, a, b, rule);
}

std::vector<CellPoint> collectCandidates(const Board& board, std::int32_t n, TileKind k) {
    std::vector<CellPoint> candidates;
    for (std::int32_t y = 1; y <= Board::rows; ++y)
        for (std::int32_t x = 1; x <= Board::columns; ++x)
            if (cellNumber(x, y) > n && board.cellAt(cellNumber(x, y)).kind == k)
                candidates.push_back({x, y});
    return candidates;
}

bool findPairPlain(const Board& board, CellPoint& first, CellPoint& second, LinkRule rule) {
    for (std::int32_t y = 1; y <= Board::rows; ++y)
        for (std::int32_t x = 1; x <= Board::columns; ++x) {
            const std::int32_t n = cellNumber(x, y);
            const TileKind k = board.cellAt(n).kind;
            if (k == 0) continue;
            for (const CellPoint& b : collectCandidates(board, n, k))
                if (canLink(board, {x, y}, b, rule)) {
                    first = {x, y};
                    second = b;
                    return true;
                }
        }
    return false;
}
