#pragma once
// Can two tiles be joined by a path of at most two turns through empty cells?
// Paths stay inside the 19 x 11 grid: a pair that only links around the outside
// of the board is reported as not linkable. Reads kinds only; no state.
#include "board/Board.h"

bool canLink(const Board& board, CellPoint a, CellPoint b);
bool linkStraight(const Board& board, CellPoint a, CellPoint b);
bool linkOneCorner(const Board& board, CellPoint a, CellPoint b);
bool linkTwoCorners(const Board& board, CellPoint a, CellPoint b);
