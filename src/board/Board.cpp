#include "board/Board.h"

#include <cstdio>

#include "utils/FatalError.h"

namespace {
// The lower bound is reported before the upper one is tested. The texts are the user's
// (UTF-8): "cell number n is below 1" / "... above 209".
void checkCellNumber(std::int32_t n) {
    char text[96];
    if (n < 1) {
        std::snprintf(text, sizeof text, "格子编号 %d 小于 1", static_cast<int>(n));
        fatalError(text);
    }
    if (n > Board::cellCount) {
        std::snprintf(text, sizeof text, "格子编号 %d 大于 %d", static_cast<int>(n),
                      static_cast<int>(Board::cellCount));
        fatalError(text);
    }
}
}  // namespace

Cell& Board::cellAt(std::int32_t n) {
    checkCellNumber(n);
    return cells_[static_cast<std::size_t>(n - 1)];
}

const Cell& Board::cellAt(std::int32_t n) const {
    checkCellNumber(n);
    return cells_[static_cast<std::size_t>(n - 1)];
}

void Board::clear() {
    for (Cell& cell : cells_) cell = Cell{};
}
