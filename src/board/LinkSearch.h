#pragma once
// Can two tiles be joined by a path of at most two turns through empty cells?
// Paths stay inside the 19 x 11 grid: a pair that only links around the outside
// of the board is reported as not linkable. Reads kinds only; no state.
#include <vector>

#include "board/Board.h"

// SHIM until the ring rule lands
enum class LinkRule { inside, ring };

bool canLink(const Board& board, CellPoint a, CellPoint b);
bool linkStraight(const Board& board, CellPoint a, CellPoint b);
bool linkOneCorner(const Board& board, CellPoint a, CellPoint b);
bool linkTwoCorners(const Board& board, CellPoint a, CellPoint b);

// The plain scan, the reference of findPair (PairSearch.h): every later cell (number > n)
// holding kind k, in cell-number order ...
std::vector<CellPoint> collectCandidates(const Board& board, std::int32_t n, TileKind k);
// ... and the first cell in scan order with a later partner that canLink joins, with its
// first such partner. Asks canLink about every candidate: slow, and plainly right.
bool findPairPlain(const Board& board, CellPoint& first, CellPoint& second);
