#pragma once
#include <deque>

#include "board/Board.h"

// An independent answer: breadth-first search over (cell, direction, turns), each step
// to a neighbour inside the grid, through empty cells only, at most two turns.
inline bool pathWithAtMostTwoTurns(const Board& board, CellPoint a, CellPoint b) {
    const int dx[] = {1, -1, 0, 0};
    const int dy[] = {0, 0, 1, -1};
    struct State { int x, y, dir, turns; };
    bool seen[20][12][4][3] = {};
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
            if (x < 1 || x > 19 || y < 1 || y > 11) continue;
            if (x == b.x && y == b.y) return true;
            if (board.cellAt(cellNumber(x, y)).kind != 0) continue;
            if (seen[x][y][d][turns]) continue;
            seen[x][y][d][turns] = true;
            queue.push_back({x, y, d, turns});
        }
    }
    return false;
}

