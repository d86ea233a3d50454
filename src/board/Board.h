#pragma once
// The tool's own model of the game's 19 x 11 tile grid.
#include <array>
#include <cstdint>

#include "utils/ByteBuffer.h"

using TileKind = std::int32_t;  // 0: no tile at this position

struct CellPoint {
    std::int32_t x;  // column, 1..19 from the left
    std::int32_t y;  // row, 1..11 from the top
    bool operator==(const CellPoint&) const = default;
};

struct Cell {
    TileKind kind = 0;
    ByteBuffer image;  // serialized image of the tile last cut here; empty if never classified
};

// Cell number of (x, y): 1 (top left) to 209 (bottom right). No range check.
constexpr std::int32_t cellNumber(std::int32_t x, std::int32_t y) { return x + (y - 1) * 19; }

class Board {
public:
    static constexpr std::int32_t columns = 19;
    static constexpr std::int32_t rows = 11;
    static constexpr std::int32_t cellCount = columns * rows;

    // The cell with number n. A number outside 1..209 is a fatal error.
    Cell& cellAt(std::int32_t n);
    const Cell& cellAt(std::int32_t n) const;

    // Releases every image and sets every kind to 0, as a new Board.
    void clear();

private:
    std::array<Cell, cellCount> cells_{};
};
