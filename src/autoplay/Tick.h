#pragma once
// The auto-click timer's tick: removes the first linkable pair of equal tiles.
#include <cstdint>
#include <vector>

#include "board/Board.h"

struct AppState;

// Every later cell (number > n) holding kind k, in cell-number order.
std::vector<CellPoint> collectCandidates(const Board& board, std::int32_t n, TileKind k);

// The pair a tick would take: the first cell in scan order with a linkable later
// partner, and its first such partner. False when the board has none.
bool findPair(const Board& board, CellPoint& first, CellPoint& second);

void onTick(AppState& state);
