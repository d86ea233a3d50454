#pragma once
// The boards and captures the benchmarks and the instruction-count probe run on.
// Each is built the same way on every run (fixed seeds), so figures compare.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "control/AppState.h"
#include "CaptureBuilder.h"
#include "board/PairSearch.h"
#include "board/Board.h"
#include "board/LinkRule.h"
#include "screen/GameGeometry.h"

namespace bench {

inline Board boardFrom(const std::function<int(int, int)>& kindAt) {
    Board board;
    for (int y = 1; y <= Board::rows; ++y)
        for (int x = 1; x <= Board::columns; ++x) board.cellAt(cellNumber(x, y)).kind = kindAt(x, y);
    return board;
}

// A board the tick must scan to the end: it fails loudly if some pair links after all.
inline Board withoutPair(Board board, LinkRule rule = LinkRule::inside) {
    CellPoint a{}, b{};
    if (findPair(board, a, b, rule)) throw std::logic_error("benchmark board has a linkable pair");
    return board;
}

// The same board for the ring rule, still without a pair. A path round the outside starts
// and ends with a tile that sees the edge along its row or column; each such tile gets a
// kind of its own (1000 on), the others keep theirs, so the inside work stays the same.
inline Board forTheRing(const Board& board) {
    auto empty = [&](int x, int y) { return board.cellAt(cellNumber(x, y)).kind == 0; };
    auto seesEdge = [&](int x, int y, int dx, int dy) {
        for (x += dx, y += dy; x >= 1 && x <= Board::columns && y >= 1 && y <= Board::rows; x += dx, y += dy)
            if (!empty(x, y)) return false;
        return true;
    };
    Board out = board;
    int unique = 1000;
    for (int y = 1; y <= Board::rows; ++y)
        for (int x = 1; x <= Board::columns; ++x)
            if (!empty(x, y) && (seesEdge(x, y, 1, 0) || seesEdge(x, y, -1, 0) || seesEdge(x, y, 0, 1) ||
                                 seesEdge(x, y, 0, -1)))
                out.cellAt(cellNumber(x, y)).kind = unique++;
    return withoutPair(out, LinkRule::ring);
}

// Full, two kinds in a checkerboard. With no empty cell only neighbours could link, and
// neighbours always differ; yet every tile has about 104 later tiles of its kind, each
// of which the plain tick takes through all three link tests. The most same-kind pairs
// a full board without a pair can have.
inline Board fullCheckerboard() {
    return withoutPair(boardFrom([](int x, int y) { return 1 + (x + y) % 2; }));
}

// Full, twelve kinds, neighbours differ (across by 1, down by 3, modulo 12).
inline Board fullManyKinds() {
    return withoutPair(boardFrom([](int x, int y) { return 1 + (x + 3 * y) % 12; }));
}

// Sparse: rows 1-3 a two-kind checkerboard whose tiles are all shut in (row 4 is a row
// of single tiles, kinds 3-21), rows 5-11 empty but for one open tile of each of the
// two kinds. Every pair (shut-in tile, open tile) fails, but only after
// linkTwoCorners has walked from each of the open tile's 24 turning positions.
inline Board sparseShutIn() {
    return withoutPair(boardFrom([](int x, int y) {
        if (y <= 3) return 1 + (x + y) % 2;
        if (y == 4) return 2 + x;
        if (x == 6 && y == 9) return 1;
        if (x == 14 && y == 7) return 2;
        return 0;
    }));
}

// Sparse: corridors. Odd columns full, even columns empty; a kind appears at most once
// per column, and only in columns four apart, so tiles of one kind never share a
// corridor. Every tile is open, every pair walks corridors before it fails.
inline Board sparseCorridors() {
    return withoutPair(boardFrom([](int x, int y) {
        if (x % 2 == 0) return 0;
        const int column = (x - 1) / 2;  // 0..9
        // Columns 1, 5, 9, ... and 3, 7, 11, ... each get their own family of kinds.
        return 1 + (column % 2) * 11 + (y - 1);
    }));
}

// Half full, every tile open: tiles where x + y is even, so each has empty neighbours.
// A tile reaches only the tiles around those neighbours, which in the coordinates
// u = (x + y) / 2, v = (x - y) / 2 are its eight king moves; four kinds by the parity of
// u and v keep them all different. Costliest for a scan that skips shut-in tiles.
inline Board openChess() {
    return withoutPair(boardFrom([](int x, int y) {
        if ((x + y) % 2 != 0) return 0;
        const int u = (x + y) / 2, v = (x - y) / 2;
        return 1 + u % 2 + 2 * ((v % 2 + 2) % 2);
    }));
}

// Mid-game: half the positions hold tiles, in pairs of 36 kinds, at random places.
inline Board midGame(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<int> cells(Board::cellCount);
    std::iota(cells.begin(), cells.end(), 1);
    std::shuffle(cells.begin(), cells.end(), rng);
    Board board;
    for (int i = 0; i < 104; ++i) board.cellAt(cells[i]).kind = 1 + (i / 2) % 36;
    return board;
}

// The worst boards above for the ring rule (forTheRing).
inline Board fullCheckerboardRing() { return forTheRing(fullCheckerboard()); }
inline Board fullManyKindsRing() { return forTheRing(fullManyKinds()); }
inline Board sparseShutInRing() { return forTheRing(sparseShutIn()); }
inline Board sparseCorridorsRing() { return forTheRing(sparseCorridors()); }
inline Board openChessRing() { return forTheRing(openChess()); }

// canLink's costliest answers. No: A = (1, 1) is shut in by (2, 1) and (1, 2), B = (10, 6)
// stands alone, so all 28 turning positions are tried, each with two long walks.
inline Board canLinkNoBoard() {
    return boardFrom([](int x, int y) {
        if ((x == 1 && y == 1) || (x == 10 && y == 6)) return 1;
        if ((x == 2 && y == 1) || (x == 1 && y == 2)) return 2;
        return 0;
    });
}
inline constexpr CellPoint canLinkNoA{1, 1}, canLinkNoB{10, 6};

// Yes, at the last turning position: A = (1, 1) can only leave along row 1; B = (19, 5)
// is closed above and to its left end; the columns below row 1 are shut at row 3 except
// column 2, so of B's 23 turning positions only the last, (2, 5), turns up to row 1.
inline Board canLinkLateBoard() {
    return boardFrom([](int x, int y) {
        if ((x == 1 && y == 1) || (x == 19 && y == 5)) return 1;
        if (x == 1 && (y == 2 || y == 5)) return 2;
        if (x == 19 && y == 4) return 2;
        if (y == 3 && x >= 3 && x <= 18) return 3;
        return 0;
    });
}
inline constexpr CellPoint canLinkLateA{1, 1}, canLinkLateB{19, 5};

// --- captures ---

// A game board as a capture shows it: `tiles` positions hold pictures of 36 kinds in
// pairs, the rest are blank; `firstBlank` keeps cells before it free of blanks (0: any).
inline std::vector<int> gameLayout(unsigned seed, int tiles, int firstBlank = 0) {
    std::mt19937 rng(seed);
    std::vector<int> kinds(Board::cellCount, 0);
    for (int i = 0; i < tiles; ++i) kinds[i] = 1 + (i / 2) % 36;
    std::shuffle(kinds.begin(), kinds.end(), rng);
    if (firstBlank > 0) {
        // Move every blank before firstBlank to a place at or after it.
        for (int n = 1; n < firstBlank; ++n) {
            if (kinds[n - 1] != 0) continue;
            for (int m = firstBlank; m <= Board::cellCount; ++m)
                if (kinds[m - 1] != 0) {
                    std::swap(kinds[n - 1], kinds[m - 1]);
                    break;
                }
        }
    }
    return kinds;
}

// The same game further on: the first `removed` tiles in cell order taken away.
inline std::vector<int> withTilesRemoved(std::vector<int> kinds, int removed) {
    for (int& k : kinds)
        if (k != 0 && removed > 0) {
            k = 0;
            --removed;
        }
    return kinds;
}

inline Bitmap captureOf(const std::vector<int>& kinds) {
    return captureImage(800, 600, [&](int c, int r) { return kinds[cellNumber(c, r) - 1]; });
}

// Pictures of few colours: each pixel one of four colours of its picture, chosen at
// random. Such tiles still compress to 80 bytes or more, but hold so few distinct byte
// values that only compressing them tells. kinds as for gameLayout.
inline Bitmap fewColourCapture(const std::vector<int>& kinds) {
    Bitmap image = captureOf(kinds);
    for (int r = 1; r <= game::rows; ++r)
        for (int c = 1; c <= game::columns; ++c) {
            const int kind = kinds[cellNumber(c, r) - 1];
            if (kind == 0) continue;
            for (int j = 0; j < game::tileHeight; ++j)
                for (int i = 0; i < game::tileWidth; ++i) {
                    const std::uint32_t band = tilePixel(kind, i, j) % 4;
                    image.setPixel(game::tileLeft(c) + i, game::tileTop(r) + j,
                                   (static_cast<std::uint32_t>(kind) * 2654435761u + band * 40503u) & 0xFFFFFF);
                }
        }
    return image;
}

}  // namespace bench
