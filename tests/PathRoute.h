#pragma once
// The route a game draws for a join: the positions where it starts, turns and ends, with
// at most two turns, through empty positions only (round the outside on the ring of
// positions just outside the grid, columns 0 and 20, rows 0 and 12, when `ring`). Written
// as every route of that shape is: straight, one corner, or two corners on a line across
// (a column x or a row y); among those that are clear, the fewest turns, then the
// shortest, then the first tried. PathOracle.h answers whether one exists by a search of
// its own.
#include <cstdlib>
#include <vector>

#include "board/Board.h"

namespace route_detail {

inline bool onRoute(const Board& board, CellPoint p, CellPoint a, CellPoint b, bool ring) {
    if (p == a || p == b) return true;
    const int low = ring ? 0 : 1;
    if (p.x < low || p.x > (ring ? 20 : 19) || p.y < low || p.y > (ring ? 12 : 11)) return false;
    const bool inGrid = p.x >= 1 && p.x <= 19 && p.y >= 1 && p.y <= 11;
    return !inGrid || board.cellAt(cellNumber(p.x, p.y)).kind == 0;
}

// Every position from `from` to `to` (one straight leg) may be passed.
inline bool clearLeg(const Board& board, CellPoint from, CellPoint to, CellPoint a, CellPoint b, bool ring) {
    const int dx = (to.x > from.x) - (to.x < from.x), dy = (to.y > from.y) - (to.y < from.y);
    for (CellPoint p = from;; p = {p.x + dx, p.y + dy}) {
        if (!onRoute(board, p, a, b, ring)) return false;
        if (p == to) return true;
    }
}

}  // namespace route_detail

// Corners of the route from a to b, a first and b last; empty when there is none.
inline std::vector<CellPoint> routeWithAtMostTwoTurns(const Board& board, CellPoint a, CellPoint b, bool ring) {
    using route_detail::clearLeg;
    std::vector<CellPoint> best;
    int bestTurns = 3, bestLength = 0;
    auto consider = [&](std::vector<CellPoint> corners) {
        // Zero-length legs and corners that do not turn say nothing.
        std::vector<CellPoint> route;
        for (CellPoint p : corners) {
            if (!route.empty() && route.back() == p) continue;
            const std::size_t n = route.size();
            if (n >= 2 && ((route[n - 2].x == route[n - 1].x && route[n - 1].x == p.x) ||
                           (route[n - 2].y == route[n - 1].y && route[n - 1].y == p.y)))
                route.back() = p;  // on one line with the leg before: no turn
            else
                route.push_back(p);
            if (route.size() >= 2 && route[route.size() - 2] == route.back()) route.pop_back();
        }
        for (std::size_t i = 1; i < route.size(); ++i)
            if (route[i - 1].x != route[i].x && route[i - 1].y != route[i].y) return;  // not one straight leg
        for (std::size_t i = 1; i < route.size(); ++i)
            if (!clearLeg(board, route[i - 1], route[i], a, b, ring)) return;
        int length = 0;
        for (std::size_t i = 1; i < route.size(); ++i)
            length += std::abs(route[i].x - route[i - 1].x) + std::abs(route[i].y - route[i - 1].y);
        const int turns = static_cast<int>(route.size()) - 2;
        if (turns < bestTurns || (turns == bestTurns && length < bestLength)) {
            best = route;
            bestTurns = turns;
            bestLength = length;
        }
    };
    if (a == b) return {};
    consider({a, b});
    consider({a, {b.x, a.y}, b});
    consider({a, {a.x, b.y}, b});
    const int low = ring ? 0 : 1;
    for (int x = low; x <= (ring ? 20 : 19); ++x) consider({a, {x, a.y}, {x, b.y}, b});
    for (int y = low; y <= (ring ? 12 : 11); ++y) consider({a, {a.x, y}, {b.x, y}, b});
    return best;
}
