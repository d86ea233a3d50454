#pragma once
#include <deque>

#include "board/Board.h"

// An independent answer: breadth-first search over (position, direction, turns), each step
// to a neighbour, through empty positions only, at most two turns. The positions are those
// of the 19 x 11 grid; with `ring` also those of the one ring just outside it (columns 0
// and 20, rows 0 and 12), which never hold a tile.
inline bool pathWithAtMostTwoTurns(const Board& board, CellPoint a, CellPoint b, bool ring = false) {
    const int dx[] = {1, -1, 0, 0};
    const int dy[] = {0, 0, 1, -1};
    const int low = ring ? 0 : 1, right = ring ? 20 : 19, bottom = ring ? 12 : 11;
    struct State { int x, y, dir, turns; };
    bool seen[21][13][4][3] = {};
    std::deque<State> queue;
    for (int d = 0; d < 4; ++d) queue.push_back({a.x, a.y, d, 0});
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            const int turns = s.turns + (d != s.dir ? 1 : 0);
            if (s.x == a.x && s.y == a.y && d != s.dir) continue;  // the first leg picks its own direction
            if (turns > 2) continue;
            const int x = s.x + dx[d], y = s.y + dy[d];
            if (x < low || x > right || y < low || y > bottom) continue;
            if (x == b.x && y == b.y) return true;
            const bool inGrid = x >= 1 && x <= 19 && y >= 1 && y <= 11;
            if (inGrid && board.cellAt(cellNumber(x, y)).kind != 0) continue;
            if (seen[x][y][d][turns]) continue;
            seen[x][y][d][turns] = true;
            queue.push_back({x, y, d, turns});
        }
    }
    return false;
}
