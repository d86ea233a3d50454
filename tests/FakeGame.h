#pragma once
// A game behind a window of the in-memory platform: it takes clicks as the game does and
// draws its board anew after every removal. A first click picks a tile; a click on an
// equal tile that a path with at most two turns joins to it (round the outside too, when
// `ring`) removes both; a click on the
// picked tile lets it go; any other tile is picked instead; an empty cell lets the pick
// go. The clicks whose numbers (from 1) are in `dropped` are lost, as a busy game loses
// them. Drawn and read with the game's own numbers (GameFacts.h).
#include <functional>
#include <set>

#include "CaptureBuilder.h"
#include "PathOracle.h"
#include "platform/fake/FakePlatform.h"

struct FakeGame {
    FakePlatform& fake;
    WindowHandle window;
    Board tiles;             // the game's own board: kinds only
    int picked = 0;          // cell number of the picked tile, 0 for none
    std::set<int> dropped;   // numbers of the clicks the game loses
    int clicksSeen = 0;
    int removals = 0;
    bool ring = false;       // whether it joins pairs by a path round the outside of the board
    int refusals = 0;        // second clicks on an equal tile that its rule does not join

    FakeGame(FakePlatform& platform, const std::function<int(int, int)>& kindAt, int left = 100, int top = 50)
        : fake(platform) {
        for (int r = 1; r <= facts::rows; ++r)
            for (int c = 1; c <= facts::columns; ++c) tiles.cellAt(cellNumber(c, r)).kind = kindAt(c, r);
        window = fake.addWindow(facts::caption, Rect{left, top, left + 800, top + 600});
        draw();
        fake.onClick = [this](std::int32_t x, std::int32_t y) { click(x, y); };
    }

    int tilesLeft() const {
        int n = 0;
        for (int i = 1; i <= Board::cellCount; ++i) n += tiles.cellAt(i).kind != 0;
        return n;
    }

    // The whole board replaced, as a shuffle or a new round does.
    void show(const std::function<int(int, int)>& kindAt) {
        for (int r = 1; r <= facts::rows; ++r)
            for (int c = 1; c <= facts::columns; ++c) tiles.cellAt(cellNumber(c, r)).kind = kindAt(c, r);
        picked = 0;
        draw();
    }

    void draw() {
        fake.windowOf(window).pixels =
            captureImage(800, 600, [this](int c, int r) { return tiles.cellAt(cellNumber(c, r)).kind; });
    }

private:
    // The cell whose picture holds a screen point, 0 for none.
    int cellAt(std::int32_t x, std::int32_t y) {
        const Rect& rect = fake.windowOf(window).rect;
        for (int r = 1; r <= facts::rows; ++r)
            for (int c = 1; c <= facts::columns; ++c) {
                const int dx = x - rect.left - facts::pictureLeft(c), dy = y - rect.top - facts::pictureTop(r);
                if (dx >= 0 && dx < facts::pictureWidth && dy >= 0 && dy < facts::pictureHeight)
                    return cellNumber(c, r);
            }
        return 0;
    }

    void click(std::int32_t x, std::int32_t y) {
        if (dropped.count(++clicksSeen)) return;
        const int n = cellAt(x, y);
        if (n == 0) return;
        Cell& cell = tiles.cellAt(n);
        if (cell.kind == 0 || n == picked) {
            picked = 0;
            return;
        }
        auto point = [](int number) { return CellPoint{(number - 1) % 19 + 1, (number - 1) / 19 + 1}; };
        const bool equal = picked != 0 && tiles.cellAt(picked).kind == cell.kind;
        if (equal && !pathWithAtMostTwoTurns(tiles, point(picked), point(n), ring)) ++refusals;
        if (equal && pathWithAtMostTwoTurns(tiles, point(picked), point(n), ring)) {
            tiles.cellAt(picked).kind = 0;
            cell.kind = 0;
            picked = 0;
            ++removals;
            draw();
            return;
        }
        picked = n;
    }
};
