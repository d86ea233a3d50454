#pragma once
// The pair a tick takes: the first tile in scan order with a linkable later tile of its
// kind, and the first such tile. The fast path of the plain scan in LinkSearch.h
// (findPairPlain), which stays its reference: both choose the same pair on every board.
#include "board/Board.h"
#include "board/LinkRule.h"

// False when the board has no pair that the rule links.
bool findPair(const Board& board, CellPoint& first, CellPoint& second, LinkRule rule = LinkRule::inside);
