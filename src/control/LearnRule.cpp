#include "control/LearnRule.h"

#include "board/PairSearch.h"
#include "control/AppState.h"

bool trialPair(const AppState& state, CellPoint& first, CellPoint& second) {
    const LearnedRule& learned = state.learned;
    if (learned.known || learned.trying || learned.link == LinkRule::ring) return false;
    if (state.reading.pairsBeforeReading == 0) return false;  // the game is to be read first
    CellPoint a{}, b{};
    if (findPair(state.reading.board, a, b, learned.link)) return false;
    return findPair(state.reading.board, first, second, LinkRule::ring);
}

void startTrial(LearnedRule& learned, CellPoint first, CellPoint second) {
    learned.trying = true;
    learned.trial[0] = first;
    learned.trial[1] = second;
}

void learnFromReading(LearnedRule& learned, const Board& board, bool taken) {
    if (!learned.trying) return;
    learned.trying = false;
    auto gone = [&](CellPoint c) { return board.cellAt(cellNumber(c.x, c.y)).kind == 0; };
    if (taken && gone(learned.trial[0]) && gone(learned.trial[1])) {
        learned.link = LinkRule::ring;
        learned.known = true;
        return;
    }
    if (++learned.refusedTrials >= refusedTrialsAllowed) learned.known = true;
}
