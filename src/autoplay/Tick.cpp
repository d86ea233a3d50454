#include "autoplay/Tick.h"

#include "AppState.h"
#include "autoplay/Clicks.h"
#include "board/LinkSearch.h"
#include "ui/ControlWindow.h"

std::vector<CellPoint> collectCandidates(const Board& board, std::int32_t n, TileKind k) {
    std::vector<CellPoint> candidates;
    for (std::int32_t y = 1; y <= Board::rows; ++y)
        for (std::int32_t x = 1; x <= Board::columns; ++x)
            if (cellNumber(x, y) > n && board.cellAt(cellNumber(x, y)).kind == k)
                candidates.push_back({x, y});
    return candidates;
}

bool findPair(const Board& board, CellPoint& first, CellPoint& second) {
    for (std::int32_t y = 1; y <= Board::rows; ++y) {
        for (std::int32_t x = 1; x <= Board::columns; ++x) {
            const std::int32_t n = cellNumber(x, y);
            const TileKind k = board.cellAt(n).kind;
            if (k == 0) continue;
            const CellPoint a{x, y};
            for (const CellPoint& b : collectCandidates(board, n, k)) {
                if (canLink(board, a, b)) {
                    first = a;
                    second = b;
                    return true;
                }
            }
        }
    }
    return false;
}

void onTick(AppState& state) {
    CellPoint a{}, b{};
    if (findPair(state.board, a, b)) {
        clickPair(state, a, b);
        // Marked removed whether or not the game took the clicks: the next F4 re-reads it.
        state.board.cellAt(cellNumber(a.x, a.y)).kind = 0;
        state.board.cellAt(cellNumber(b.x, b.y)).kind = 0;
        return;
    }
    if (!state.controls->isChecked(Control::checkBox1)) return;  // keep ticking, clicking nothing
    setTimerPeriod(state, 0);
    for (Control c : paceControls) state.controls->setDisabled(c, false);
    state.controls->setCaption(text::stoppedCaption);
}
