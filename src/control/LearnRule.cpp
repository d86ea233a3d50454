/*
 * Picks a pair that only the ring rule joins, and turns what became of it into a settled rule.
 */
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

void judgeTrial(LearnedRule& learned, bool taken) {
    if (learned.known) return;
    if (taken) {
        learned.link = LinkRule::ring;
        learned.known = true;
        return;
    }
    // The first of two refusals leaves the rule open; the second settles the link already in use.
    if (++learned.refusedTrials >= refusedTrialsAllowed) learned.known = true;
}
