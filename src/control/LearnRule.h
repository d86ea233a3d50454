#pragma once
// Games of this kind join two tiles by a path of at most two turns; many let the path run
// round the outside of the board, some do not. The tool cannot know which in advance, so
// it learns it from the game, once per run of the program, at the one moment when that
// costs nothing: its model has no pair left by the rule it plays by, but has one that
// only a path round the outside joins. It clicks that pair, keeps it in the model, and
// waits for a reading that it takes: both tiles gone, and the game joins round the
// outside; both still there, a refusal (the game may have lost a click: it tries once more
// at the next such moment, and a second refusal settles it). A reading that could not be
// taken is no verdict.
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
// A reading taken after the trial pair was clicked: whether it showed the pair taken (both
// tiles gone, or two tiles fewer where the game moves its tiles) is the verdict.
void judgeTrial(LearnedRule& learned, bool taken);
