#pragma once
// Games of this kind join two tiles by a path of at most two turns; many let the path run
// round the outside of the board, some do not. The tool cannot know which in advance, so
// it learns it from the game, once per run of the program, at the one moment when that
// costs nothing: its model has no pair left by the rule it plays by, but has one that
// only a path round the outside joins. It clicks that pair and reads the game: both tiles
// gone, and the game joins round the outside; otherwise it tries once more at the next
// such moment (the game may have lost a click), and a second refusal settles it.
#include <cstdint>

#include "board/Board.h"

struct AppState;
struct LearnedRule;

// A game that leaves this many pairs joined round the outside does not join that way.
inline constexpr std::int32_t refusedTrialsAllowed = 2;

// The pair to try, when this is the moment: the game's rule is not known yet, and the
// model has no pair by the rule played by but one that a path round the outside joins
// (the first in scan order). False otherwise.
bool trialPair(const AppState& state, CellPoint& first, CellPoint& second);
// The trial pair was clicked: the next reading tells.
void startTrial(LearnedRule& learned, CellPoint first, CellPoint second);
// The game was read after a trial: `taken` tells whether the reading became the Board.
// Both tiles of the pair gone from it: the game joins round the outside, for the rest of
// the run of the program. Anything else is a refusal.
void learnFromReading(LearnedRule& learned, const Board& board, bool taken);
