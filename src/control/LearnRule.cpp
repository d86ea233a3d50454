#include "control/LearnRule.h"

#include "board/PairSearch.h"
#include "control/AppState.h"

bool trialPair(const AppState& state, CellPoint& first, CellPoint& second) {
    const LearnedRule& learned = state.learned;
    if (learned.known || learned.link == LinkRule::ring) return false;
    CellPoint a{}, b{};
    if (findPair(state.reading.board, a, b, learned.link)) return false;
    return findPair(state.reading.board, first, second, LinkRule::ring);
}

void judgeTrial(LearnedRule& learned, const Board& board, const CellPoint (&trial)[2]) {
    if (learned.known) return;
    auto gone = [&](CellPoint c) { return board.cellAt(cellNumber(c.x, c.y)).kind == 0; };
    if (gone(trial[0]) && gone(trial[1])) {
        learned.link = LinkRule::ring;
        learned.known = true;
        return;
    }
    if (++learned.refusedTrials >= refusedTrialsAllowed) learned.known = true;
}
