#pragma once
// A game behind a window of the in-memory platform: it takes clicks as the game does and
// draws its board anew after every removal. A first click picks a tile; a click on an
// equal tile that a path with at most two turns joins to it (round the outside too, when
// `ring`) removes both; a click on the
// picked tile lets it go; any other tile is picked instead; an empty cell lets the pick
// go. The clicks whose numbers (from 1) are in `dropped` are lost, as a busy game loses
// them. Drawn and read with the game's own numbers (GameFacts.h).
//
// What real games show besides their tiles, on demand: a mark on the picked tile (a frame
// round its picture, or drawn over it), a lobby of pictures on a flat background before
// the board, and pictures in between while the board is rearranged (a stuck game does
// that by itself when `rearrangesWhenStuck`). While the lobby or the pictures in between
// show, the game takes no click. Changes that take time fall due on the platform's clock:
// call update() as time passes (nextChangeAt() says when).
#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <vector>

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

    enum class Mark { none, outside, over };
    Mark mark = Mark::none;  // how the picked tile is marked
    // A stuck game (tiles, and no pair its rule joins) rearranges its tiles by itself,
    // showing pictures in between for `betweenMs` first.
    bool rearrangesWhenStuck = false;
    std::int32_t betweenMs = 0;
    std::mt19937 rng{7};

    // Every click that reached the game, lost or not, as the game saw it.
    struct ClickSeen {
        double timeMs;
        int cell;        // 0: not on a picture
        int kind;        // what the cell held then (0: nothing)
        bool lobby;      // the lobby showed: no tile anywhere
        bool lost;
        bool ringOnly;   // with the click before: an equal pair that only a path round the outside joins
    };
    std::vector<ClickSeen> seen;

    FakeGame(FakePlatform& platform, const std::function<int(int, int)>& kindAt, int left = 100, int top = 50)
        : fake(platform) {
        fill(kindAt);
        window = fake.addWindow(facts::caption, Rect{left, top, left + 800, top + 600});
        draw();
        fake.onClick = [this](std::int32_t x, std::int32_t y) { click(x, y); };
    }

    int tilesLeft() const {
        int n = 0;
        for (int i = 1; i <= Board::cellCount; ++i) n += tiles.cellAt(i).kind != 0;
        return n;
    }

    // Whether its rule joins some pair of its board.
    bool hasPair() const { return joinsSomePair(tiles); }

    bool busy() const { return lobby_ || stage_ != Stage::none; }

    // The whole board replaced, as a shuffle or a new round does.
    void show(const std::function<int(int, int)>& kindAt) {
        fill(kindAt);
        picked = 0;
        lobby_ = false;
        stage_ = Stage::none;
        draw();
    }

    // The lobby: pictures, all different, on a flat background, for `ms`; then the board.
    void showLobby(std::int32_t ms) {
        lobby_ = true;
        picked = 0;
        lobbyEndsAt_ = fake.clockMs + ms;
        drawLobby();
    }

    // The tiles rearranged among the cells that hold them, after the pictures in between.
    void rearrange() {
        if (busy() || tilesLeft() == 0) return;
        next_ = tiles;
        std::vector<int> cells, kinds;
        for (int n = 1; n <= Board::cellCount; ++n)
            if (tiles.cellAt(n).kind != 0) {
                cells.push_back(n);
                kinds.push_back(tiles.cellAt(n).kind);
            }
        // Shuffled until its rule joins a pair, as long as some order does.
        for (int attempt = 0; attempt < 40; ++attempt) {
            std::shuffle(kinds.begin(), kinds.end(), rng);
            for (std::size_t i = 0; i < cells.size(); ++i) next_.cellAt(cells[i]).kind = kinds[i];
            if (joinsSomePair(next_)) break;
        }
        picked = 0;
        if (betweenMs <= 0) {
            tiles = next_;
            draw();
            return;
        }
        stage_ = Stage::turned;
        stageAt_ = fake.clockMs;
        draw();
    }

    // Closed, and opened again at once with a new board (after a lobby, when `lobbyMs`).
    void closeAndReopen(const std::function<int(int, int)>& kindAt, std::int32_t lobbyMs) {
        Rect rect = fake.windowOf(window).rect;
        fake.closeWindow(window);
        window = fake.addWindow(facts::caption, rect);
        show(kindAt);
        if (lobbyMs > 0) showLobby(lobbyMs);
    }

    // When the next change that takes time falls due, or -1.
    double nextChangeAt() const {
        if (lobby_) return lobbyEndsAt_;
        if (stage_ == Stage::turned) return stageAt_ + betweenMs / 2.0;
        if (stage_ == Stage::halfDrawn) return stageAt_ + betweenMs;
        return -1;
    }

    // Changes that fell due by now.
    void update() {
        for (double due = nextChangeAt(); due >= 0 && due <= fake.clockMs; due = nextChangeAt()) {
            if (lobby_) {
                lobby_ = false;
            } else if (stage_ == Stage::turned) {
                stage_ = Stage::halfDrawn;
            } else {
                stage_ = Stage::none;
                tiles = next_;
            }
            draw();
        }
    }

    void draw() {
        if (lobby_) {
            drawLobby();
            return;
        }
        Bitmap& pixels = fake.windowOf(window).pixels;
        if (pixels.width() != 800 || pixels.getPixel(0, 0) != 0x808080) {
            pixels = captureImage(800, 600, [this](int c, int r) { return shownKind(c, r); });
        } else {
            for (int n = 1; n <= Board::cellCount; ++n) repaint(pixels, n);  // faster than all of it
        }
        if (picked != 0 && mark != Mark::none) drawMark(picked);
    }

    void click(std::int32_t x, std::int32_t y) {
        const bool lost = dropped.count(++clicksSeen) != 0;
        const int n = cellAt(x, y);
        const int kind = n ? tiles.cellAt(n).kind : 0;
        const ClickSeen* before = seen.empty() ? nullptr : &seen.back();
        const bool ringOnly = before && n && before->cell && before->cell != n && kind > 0 && before->kind == kind &&
                              tiles.cellAt(before->cell).kind == kind &&
                              !pathWithAtMostTwoTurns(tiles, point(before->cell), point(n), false) &&
                              pathWithAtMostTwoTurns(tiles, point(before->cell), point(n), true);
        seen.push_back({fake.clockMs, n, kind, lobby_, lost, ringOnly && !busy()});
        if (lost || busy()) return;
        if (n == 0) return;
        Cell& cell = tiles.cellAt(n);
        if (cell.kind == 0 || n == picked) {
            setPicked(0);
            return;
        }
        const bool equal = picked != 0 && tiles.cellAt(picked).kind == cell.kind;
        if (equal && !pathWithAtMostTwoTurns(tiles, point(picked), point(n), ring)) ++refusals;
        if (equal && pathWithAtMostTwoTurns(tiles, point(picked), point(n), ring)) {
            const int first = picked;
            tiles.cellAt(first).kind = 0;
            cell.kind = 0;
            picked = 0;
            ++removals;
            repaint(fake.windowOf(window).pixels, first);
            repaint(fake.windowOf(window).pixels, n);
            if (rearrangesWhenStuck && tilesLeft() > 0 && !hasPair()) rearrange();
            return;
        }
        setPicked(n);
    }

private:
    enum class Stage { none, turned, halfDrawn };
    Stage stage_ = Stage::none;
    double stageAt_ = 0;
    Board next_;  // the rearranged board, shown once the pictures in between are done
    bool lobby_ = false;
    double lobbyEndsAt_ = 0;

    static CellPoint point(int number) { return CellPoint{(number - 1) % 19 + 1, (number - 1) / 19 + 1}; }

    void fill(const std::function<int(int, int)>& kindAt) {
        for (int r = 1; r <= facts::rows; ++r)
            for (int c = 1; c <= facts::columns; ++c) tiles.cellAt(cellNumber(c, r)).kind = kindAt(c, r);
    }

    bool joinsSomePair(const Board& board) const {
        for (int a = 1; a <= Board::cellCount; ++a)
            for (int b = a + 1; b <= Board::cellCount; ++b)
                if (board.cellAt(a).kind != 0 && board.cellAt(a).kind == board.cellAt(b).kind &&
                    pathWithAtMostTwoTurns(board, point(a), point(b), ring))
                    return true;
        return false;
    }

    // What a cell shows: its tile, or while rearranging one turned picture for every
    // tile, then the new tiles drawn over the first half of the cells.
    int shownKind(int c, int r) const {
        const int n = cellNumber(c, r);
        if (stage_ == Stage::none || tiles.cellAt(n).kind == 0) return tiles.cellAt(n).kind;
        constexpr int turned = 900;
        if (stage_ == Stage::turned) return turned;
        return n <= Board::cellCount / 2 ? next_.cellAt(n).kind : turned;
    }

    void setPicked(int n) {
        const int was = picked;
        picked = n;
        if (mark == Mark::none) return;
        Bitmap& pixels = fake.windowOf(window).pixels;
        if (was != 0) repaint(pixels, was);
        if (n != 0) drawMark(n);
    }

    // One cell's picture, and the margin round it, painted as draw() paints them.
    void repaint(Bitmap& pixels, int n) {
        const CellPoint p = point(n);
        const int left = facts::pictureLeft(p.x), top = facts::pictureTop(p.y);
        const int kind = shownKind(p.x, p.y);
        for (int j = -2; j < facts::pictureHeight + 2; ++j)
            for (int i = -2; i < facts::pictureWidth + 2; ++i) {
                const bool inside = i >= 0 && j >= 0 && i < facts::pictureWidth && j < facts::pictureHeight;
                pixels.setPixel(left + i, top + j,
                                !inside ? Colour{0x808080} : kind == 0 ? blankColour : tilePixel(kind, i, j));
            }
    }

    // A red frame two pixels wide: just outside the picture, or over its edge and across it.
    void drawMark(int n) {
        Bitmap& pixels = fake.windowOf(window).pixels;
        const CellPoint p = point(n);
        const int left = facts::pictureLeft(p.x), top = facts::pictureTop(p.y);
        const int w = facts::pictureWidth, h = facts::pictureHeight;
        constexpr Colour red = 0xE02020;
        const int from = mark == Mark::outside ? -2 : 0;
        for (int j = from; j < h - from; ++j)
            for (int i = from; i < w - from; ++i) {
                const bool edge = i < from + 2 || j < from + 2 || i >= w - from - 2 || j >= h - from - 2;
                const bool across = mark == Mark::over && (i == j || i + 1 == j);
                if (edge || across) pixels.setPixel(left + i, top + j, red);
            }
    }

    // Pictures of their own at every third cell, on a background of one colour.
    void drawLobby() {
        fake.windowOf(window).pixels = captureImage(
            800, 600, [](int, int) { return 0; }, 0x285A8C);
        Bitmap& pixels = fake.windowOf(window).pixels;
        for (int n = 1; n <= Board::cellCount; ++n) {
            const CellPoint p = point(n);
            const int left = facts::pictureLeft(p.x), top = facts::pictureTop(p.y);
            for (int j = 0; j < facts::pictureHeight; ++j)
                for (int i = 0; i < facts::pictureWidth; ++i)
                    pixels.setPixel(left + i, top + j, n % 3 == 0 ? tilePixel(700 + n, i, j) : Colour{0x285A8C});
        }
    }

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
};
