#pragma once
// Can two tiles be joined by a path of at most two turns through empty cells?
// Under LinkRule::inside paths stay inside the 19 x 11 grid: a pair that only links
// around the outside of the board is reported as not linkable. Under LinkRule::ring they
// may also run through the ring of positions round the grid (LinkRule.h). Reads kinds
// only; no state.
#include <vector>

#include "board/Board.h"
#include "board/LinkRule.h"

bool canLink(const Board& board, CellPoint a, CellPoint b, LinkRule rule = LinkRule::inside);
// A straight path between two tiles never leaves the grid: the rule changes nothing.
bool linkStraight(const Board& board, CellPoint a, CellPoint b, LinkRule rule = LinkRule::inside);
// B may be a position of the ring under the ring rule (a turning position of linkTwoCorners).
bool linkOneCorner(const Board& board, CellPoint a, CellPoint b, LinkRule rule = LinkRule::inside);
bool linkTwoCorners(const Board& board, CellPoint a, CellPoint b, LinkRule rule = LinkRule::inside);

// The plain scan, the reference of findPair (PairSearch.h): every later cell (number > n)
// holding kind k, in cell-number order ...
std::vector<CellPoint> collectCandidates(const Board& board, std::int32_t n, TileKind k);
// ... and the first cell in scan order with a later partner that canLink joins, with its
// first such partner. Asks canLink about every candidate: slow, and plainly right.
bool findPairPlain(const Board& board, CellPoint& first, CellPoint& second, LinkRule rule = LinkRule::inside);
