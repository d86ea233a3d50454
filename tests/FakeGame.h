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
//
// And what they do after a join, all off unless set: the join's path drawn for `pathMs`,
// the two tiles faded out in three steps over `fadeMs`, then the tiles drawn away and
// the others moved (`motion`), then no click taken for `busyMs`. Clicks meanwhile are
// lost. For the game's rule the pair is gone at the join; only the drawing lags, and the
// tiles move when it ends. Besides: a hint that frames a pair, a pick the game lets go
// by itself after `letGoAfterMs`, and the person's own join.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "CaptureBuilder.h"
#include "PathOracle.h"
#include "PathRoute.h"
#include "platform/fake/FakePlatform.h"

struct FakeGame {
    FakePlatform& fake;
    WindowHandle window;
    // The game's own board: kinds only. A pair leaves it at its join; the other tiles move
    // only when the join's drawing is over.
    Board tiles;
    int picked = 0;          // cell number of the picked tile, 0 for none
    std::set<int> dropped;   // numbers of the clicks the game loses
    int clicksSeen = 0;
    int removals = 0;        // joins, the person's included
    bool ring = false;       // whether it joins pairs by a path round the outside of the board
    int refusals = 0;        // second clicks on an equal tile that its rule does not join
    int picksLetGo = 0;      // picks the game let go by itself

    enum class Mark { none, outside, over };
    Mark mark = Mark::none;  // how the picked tile is marked
    // A stuck game (tiles, and no pair its rule joins) rearranges its tiles by itself,
    // showing pictures in between for `betweenMs` first.
    bool rearrangesWhenStuck = false;
    std::int32_t betweenMs = 0;
    std::mt19937 rng{7};

    // How the other tiles move once a join is drawn: `down`, the cells above each joined
    // tile's cell fall by one (empty ones too; the top cell of the column becomes empty);
    // `left`, the cells right of it close up by one (the rightmost becomes empty). Two
    // tiles of one column (row) are both taken out of it and the rest closes up: the cells
    // between them move by one, those beyond both by two.
    enum class Motion { none, down, left };
    Motion motion = Motion::none;
    std::int32_t pathMs = 0;        // the join's path shows this long
    std::int32_t fadeMs = 0;        // then the two tiles fade out in three steps
    std::int32_t busyMs = 0;        // once the join is drawn and the tiles moved, no click for this long
    std::int32_t letGoAfterMs = 0;  // a tile picked this long is let go by the game (0: never)

    // Colours of the game's own drawings.
    static constexpr Colour pathColour = 0xF0F060;
    static constexpr Colour hintColour = 0x20E0E0;
    static constexpr Colour background = 0x808080;

    // Every click that reached the game, lost or not, as the game saw it.
    struct ClickSeen {
        double timeMs;
        int cell;        // 0: not on a picture
        int kind;        // what the game held on the cell then (0: nothing; a joined pair is gone at its join)
        bool lobby;      // the lobby showed: no tile anywhere
        bool lost;
        bool ringOnly;   // with the click before: an equal pair that only a path round the outside joins
        bool ignored = false;  // the game took no click: lobby, pictures in between, a join drawn, busy
        int board = 0;         // which board: show() deals the next
    };
    std::vector<ClickSeen> seen;

    // Every join, the person's too.
    struct Join {
        double timeMs;
        int first, second;
        bool byPerson;
    };
    std::vector<Join> joins;
    int boardsShown = 0;  // boards dealt by show() after the first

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

    // Whether its rule joins some pair of its board, as it is once the join being drawn has
    // moved the tiles.
    bool hasPair() const { return joinsSomePair(settled()); }

    // The board once the join being drawn has moved the tiles.
    Board settled() const { return drawing_ == Drawing::none ? tiles : closedUp(tiles, joined_[0], joined_[1]); }

    // The clicks on a cell that held no tile, on board `onBoard` (lost ones too).
    int clicksOnEmptyCells(int onBoard) const {
        int n = 0;
        for (const ClickSeen& c : seen) n += c.board == onBoard && !c.lobby && c.cell != 0 && c.kind == 0;
        return n;
    }

    // Whether the game takes no click now.
    bool busy() const { return changing() || busyUntil_ > fake.clockMs; }

    // The whole board replaced, as a shuffle or a new round does.
    void show(const std::function<int(int, int)>& kindAt) {
        fill(kindAt);
        picked = 0;
        lobby_ = false;
        stage_ = Stage::none;
        if (drawing_ == Drawing::path) erasePath();
        drawing_ = Drawing::none;
        busyUntil_ = -1;
        hintUntil_ = -1;
        letGoAt_ = -1;
        ++boardsShown;
        draw();
    }

    // The lobby: pictures, all different, on a flat background, for `ms`; then the board.
    void showLobby(std::int32_t ms) {
        lobby_ = true;
        picked = 0;
        letGoAt_ = -1;
        hintUntil_ = -1;
        lobbyEndsAt_ = fake.clockMs + ms;
        drawLobby();
    }

    // The tiles rearranged among the cells that hold them, after the pictures in between.
    void rearrange() {
        if (changing() || tilesLeft() == 0) return;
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
        letGoAt_ = -1;
        hintUntil_ = -1;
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

    // The game frames the first pair (in the order of cell numbers) that its rule joins, for
    // `ms` or until a click it takes lands on one of the two. Shown only on a board at
    // rest (no lobby, no rearranging, no join being drawn). The cells, or {0, 0}.
    std::pair<int, int> hint(std::int32_t ms) {
        update();
        if (changing()) return {0, 0};
        const std::pair<int, int> pair = firstPair(tiles);
        if (pair.first == 0) return pair;
        endHint();
        hinted_[0] = pair.first;
        hinted_[1] = pair.second;
        hintUntil_ = fake.clockMs + ms;
        repaint(pixels(), hinted_[0]);
        repaint(pixels(), hinted_[1]);
        return pair;
    }
    bool hinting() const { return hintUntil_ >= 0; }

    // The person joins the first pair (in the order of cell numbers) that the rule joins,
    // as their two clicks would, unless the game takes no click now. None of it is in
    // `seen`; a tile the tool had picked is let go. Whether they did.
    bool personJoins() {
        update();
        if (busy()) return false;
        const std::pair<int, int> pair = firstPair(tiles);
        if (pair.first == 0) return false;
        join(pair.first, pair.second, true);
        return true;
    }

    // When the next change that takes time falls due, or -1.
    double nextChangeAt() const {
        if (lobby_) return lobbyEndsAt_;
        double next = -1;
        auto consider = [&next](double at) {
            if (at >= 0 && (next < 0 || at < next)) next = at;
        };
        if (stage_ == Stage::turned) consider(stageAt_ + betweenMs / 2.0);
        if (stage_ == Stage::halfDrawn) consider(stageAt_ + betweenMs);
        if (drawing_ != Drawing::none) consider(stepEndsAt_);
        consider(busyUntil_);
        consider(hintUntil_);
        consider(letGoAt_);
        return next;
    }

    // Changes that fell due by now, in the order they fell due.
    void update() {
        for (double due = nextChangeAt(); due >= 0 && due <= fake.clockMs; due = nextChangeAt()) {
            if (lobby_) {
                lobby_ = false;
                draw();
            } else if (stage_ == Stage::turned && stageAt_ + betweenMs / 2.0 <= due) {
                stage_ = Stage::halfDrawn;
                draw();
            } else if (stage_ == Stage::halfDrawn && stageAt_ + betweenMs <= due) {
                stage_ = Stage::none;
                tiles = next_;
                draw();
            } else if (drawing_ != Drawing::none && stepEndsAt_ <= due) {
                nextDrawingStep(due);
            } else if (busyUntil_ >= 0 && busyUntil_ <= due) {
                busyUntil_ = -1;
            } else if (hintUntil_ >= 0 && hintUntil_ <= due) {
                endHint();
            } else {
                setPicked(0);  // held too long: let go
                ++picksLetGo;
            }
        }
    }

    void draw() {
        if (lobby_) {
            drawLobby();
            return;
        }
        Bitmap& p = pixels();
        if (p.width() != 800 || p.getPixel(0, 0) != background) {
            p = captureImage(800, 600, [this](int c, int r) { return shownKind(cellNumber(c, r)); });
            for (int n : {picked, hinted_[0], hinted_[1], joined_[0], joined_[1]})
                if (n != 0) repaint(p, n);  // what is drawn over the pictures
        } else {
            for (int n = 1; n <= Board::cellCount; ++n) repaint(p, n);  // faster than all of it
        }
        if (drawing_ == Drawing::path) drawPath();
    }

    void click(std::int32_t x, std::int32_t y) {
        update();
        const bool lost = dropped.count(++clicksSeen) != 0;
        const int n = cellAt(x, y);
        const int kind = n ? tiles.cellAt(n).kind : 0;
        const ClickSeen* before = seen.empty() ? nullptr : &seen.back();
        const bool ringOnly = before && n && before->cell && before->cell != n && kind > 0 && before->kind == kind &&
                              tiles.cellAt(before->cell).kind == kind &&
                              !pathWithAtMostTwoTurns(tiles, point(before->cell), point(n), false) &&
                              pathWithAtMostTwoTurns(tiles, point(before->cell), point(n), true);
        const bool ignored = busy();
        seen.push_back({fake.clockMs, n, kind, lobby_, lost, ringOnly && !ignored, ignored, boardsShown});
        if (lost || ignored) return;
        if (n == 0) return;
        if (hinting() && (n == hinted_[0] || n == hinted_[1])) endHint();
        Cell& cell = tiles.cellAt(n);
        if (cell.kind == 0 || n == picked) {
            setPicked(0);
            return;
        }
        const bool equal = picked != 0 && tiles.cellAt(picked).kind == cell.kind;
        const bool joined = equal && pathWithAtMostTwoTurns(tiles, point(picked), point(n), ring);
        if (equal && !joined) ++refusals;
        if (joined) {
            join(picked, n, false);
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

    // The join being drawn: its path, then three steps of its fade.
    enum class Drawing { none, path, fade };
    Drawing drawing_ = Drawing::none;
    int fadeStep_ = 0;          // 1..3
    double stepEndsAt_ = 0;
    int joined_[2]{};
    int joinedKind_ = 0;
    std::vector<CellPoint> route_;                 // the path's corners
    std::vector<std::pair<int, int>> pathPixels_;  // what the path covers, to draw it away
    double busyUntil_ = -1;
    int hinted_[2]{};
    double hintUntil_ = -1;
    double letGoAt_ = -1;

    static CellPoint point(int number) { return CellPoint{(number - 1) % 19 + 1, (number - 1) / 19 + 1}; }

    Bitmap& pixels() { return fake.windowOf(window).pixels; }

    // Something drawn over time that the game waits for: no click, no shuffle, no hint.
    bool changing() const { return lobby_ || stage_ != Stage::none || drawing_ != Drawing::none; }

    void fill(const std::function<int(int, int)>& kindAt) {
        for (int r = 1; r <= facts::rows; ++r)
            for (int c = 1; c <= facts::columns; ++c) tiles.cellAt(cellNumber(c, r)).kind = kindAt(c, r);
    }

    std::pair<int, int> firstPair(const Board& board) const {
        for (int a = 1; a <= Board::cellCount; ++a)
            for (int b = a + 1; b <= Board::cellCount; ++b)
                if (board.cellAt(a).kind != 0 && board.cellAt(a).kind == board.cellAt(b).kind &&
                    pathWithAtMostTwoTurns(board, point(a), point(b), ring))
                    return {a, b};
        return {0, 0};
    }
    bool joinsSomePair(const Board& board) const { return firstPair(board).first != 0; }

    // `board` after the tiles moved for the join of cells a and b.
    Board closedUp(const Board& board, int a, int b) const {
        if (motion == Motion::none) return board;
        Board out = board;
        const bool down = motion == Motion::down;
        for (int line : {down ? point(a).x : point(a).y, down ? point(b).x : point(b).y}) {
            // The line's cells from the end that stays, the joined ones taken out.
            const int length = down ? facts::rows : facts::columns;
            auto cellOf = [&](int i) { return down ? cellNumber(line, facts::rows - i) : cellNumber(i + 1, line); };
            std::vector<int> kinds;
            for (int i = 0; i < length; ++i)
                if (cellOf(i) != a && cellOf(i) != b) kinds.push_back(board.cellAt(cellOf(i)).kind);
            for (int i = 0; i < length; ++i)
                out.cellAt(cellOf(i)).kind = i < static_cast<int>(kinds.size()) ? kinds[static_cast<std::size_t>(i)] : 0;
        }
        return out;
    }

    void join(int first, int second, bool byPerson) {
        setPicked(0);
        // A framed tile that goes, or tiles about to move, take the frame with them.
        if (hinting() && (motion != Motion::none || first == hinted_[0] || first == hinted_[1] ||
                          second == hinted_[0] || second == hinted_[1]))
            endHint();
        joinedKind_ = tiles.cellAt(first).kind;
        tiles.cellAt(first).kind = 0;
        tiles.cellAt(second).kind = 0;
        ++removals;
        joins.push_back({fake.clockMs, first, second, byPerson});
        joined_[0] = first;
        joined_[1] = second;
        if (pathMs > 0) {
            route_ = routeWithAtMostTwoTurns(tiles, point(first), point(second), ring);
            drawing_ = Drawing::path;
            stepEndsAt_ = fake.clockMs + pathMs;
            drawPath();
        } else if (fadeMs > 0) {
            drawing_ = Drawing::fade;
            startFadeStep(1, fake.clockMs);
        } else {
            joinDrawn(fake.clockMs);
        }
    }

    // Each step follows on from when the one before fell due.
    void startFadeStep(int step, double at) {
        fadeStep_ = step;
        stepEndsAt_ = at + fadeMs / 3.0;
        repaint(pixels(), joined_[0]);
        repaint(pixels(), joined_[1]);
    }

    void nextDrawingStep(double at) {
        if (drawing_ == Drawing::path) {
            erasePath();
            if (fadeMs > 0) {
                drawing_ = Drawing::fade;
                startFadeStep(1, at);
            } else {
                joinDrawn(at);
            }
        } else if (fadeStep_ < 3) {
            startFadeStep(fadeStep_ + 1, at);
        } else {
            joinDrawn(at);
        }
    }

    // The join's drawing is over: the tiles go, the others move, the game is busy a while.
    void joinDrawn(double at) {
        const Board before = tiles;
        tiles = closedUp(tiles, joined_[0], joined_[1]);
        drawing_ = Drawing::none;
        Bitmap& p = pixels();
        for (int n = 1; n <= Board::cellCount; ++n)
            if (n == joined_[0] || n == joined_[1] || before.cellAt(n).kind != tiles.cellAt(n).kind) repaint(p, n);
        busyUntil_ = busyMs > 0 ? at + busyMs : -1;
        if (rearrangesWhenStuck && tilesLeft() > 0 && !hasPair()) rearrange();
    }

    void endHint() {
        if (!hinting()) return;
        hintUntil_ = -1;
        repaint(pixels(), hinted_[0]);
        repaint(pixels(), hinted_[1]);
    }

    // What a cell shows: its tile, or while rearranging one turned picture for every
    // tile, then the new tiles drawn over the first half of the cells; a joined tile until
    // its drawing is over.
    int shownKind(int n) const {
        if (drawing_ == Drawing::path && (n == joined_[0] || n == joined_[1])) return joinedKind_;
        if (stage_ == Stage::none || tiles.cellAt(n).kind == 0) return tiles.cellAt(n).kind;
        constexpr int turned = 900;
        if (stage_ == Stage::turned) return turned;
        return n <= Board::cellCount / 2 ? next_.cellAt(n).kind : turned;
    }

    // A picture's pixel as the cell shows it; a fading tile is its picture a quarter
    // nearer the blank at each step.
    Colour shownPixel(int n, int i, int j) const {
        if (drawing_ == Drawing::fade && (n == joined_[0] || n == joined_[1])) {
            const Colour tile = tilePixel(joinedKind_, i, j);
            Colour out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>(tile >> shift & 0xFF), b = static_cast<int>(blankColour >> shift & 0xFF);
                out |= static_cast<Colour>((a * (4 - fadeStep_) + b * fadeStep_) / 4) << shift;
            }
            return out;
        }
        const int kind = shownKind(n);
        return kind == 0 ? blankColour : tilePixel(kind, i, j);
    }

    void setPicked(int n) {
        const int was = picked;
        picked = n;
        letGoAt_ = n != 0 && letGoAfterMs > 0 ? fake.clockMs + letGoAfterMs : -1;
        if (mark == Mark::none) return;
        if (was != 0) repaint(pixels(), was);
        if (n != 0) drawMark(n);
    }

    // One cell's picture, the margin round it, and what the game draws on it: the hint's
    // frame, the pick's mark.
    void repaint(Bitmap& p, int n) {
        const CellPoint at = point(n);
        const int left = facts::pictureLeft(at.x), top = facts::pictureTop(at.y);
        const int w = facts::pictureWidth, h = facts::pictureHeight;
        const bool framed = hinting() && (n == hinted_[0] || n == hinted_[1]);
        for (int j = -2; j < h + 2; ++j)
            for (int i = -2; i < w + 2; ++i) {
                const bool inside = i >= 0 && j >= 0 && i < w && j < h;
                const bool frame = framed && inside && (i < 2 || j < 2 || i >= w - 2 || j >= h - 2);
                p.setPixel(left + i, top + j, !inside ? background : frame ? hintColour : shownPixel(n, i, j));
            }
        if (n == picked && mark != Mark::none) drawMark(n);
    }

    // A red frame two pixels wide: just outside the picture, or over its edge and across it.
    void drawMark(int n) {
        Bitmap& p = pixels();
        const CellPoint at = point(n);
        const int left = facts::pictureLeft(at.x), top = facts::pictureTop(at.y);
        const int w = facts::pictureWidth, h = facts::pictureHeight;
        constexpr Colour red = 0xE02020;
        const int from = mark == Mark::outside ? -2 : 0;
        for (int j = from; j < h - from; ++j)
            for (int i = from; i < w - from; ++i) {
                const bool edge = i < from + 2 || j < from + 2 || i >= w - from - 2 || j >= h - from - 2;
                const bool across = mark == Mark::over && (i == j || i + 1 == j);
                if (edge || across) p.setPixel(left + i, top + j, red);
            }
    }

    // Where the path runs through a position: a picture's centre, or on the ring the
    // margin just outside the pictures.
    static int pathX(int column) {
        if (column == 0) return facts::pictureLeft(1) - 4;
        if (column == facts::columns + 1) return facts::pictureLeft(facts::columns) + facts::pictureWidth + 3;
        return facts::pictureLeft(column) + facts::pictureWidth / 2;
    }
    static int pathY(int row) {
        if (row == 0) return facts::pictureTop(1) - 4;
        if (row == facts::rows + 1) return facts::pictureTop(facts::rows) + facts::pictureHeight + 3;
        return facts::pictureTop(row) + facts::pictureHeight / 2;
    }

    // A line three pixels wide from corner to corner of the route.
    void drawPath() {
        pathPixels_.clear();
        for (std::size_t k = 1; k < route_.size(); ++k) {
            const int x0 = pathX(route_[k - 1].x), x1 = pathX(route_[k].x);
            const int y0 = pathY(route_[k - 1].y), y1 = pathY(route_[k].y);
            for (int y = std::min(y0, y1) - 1; y <= std::max(y0, y1) + 1; ++y)
                for (int x = std::min(x0, x1) - 1; x <= std::max(x0, x1) + 1; ++x) pathPixels_.push_back({x, y});
        }
        Bitmap& p = pixels();
        for (const auto& [x, y] : pathPixels_) p.setPixel(x, y, pathColour);
    }

    void erasePath() {
        Bitmap& p = pixels();
        for (const auto& [x, y] : pathPixels_) p.setPixel(x, y, background);
        pathPixels_.clear();
        for (std::size_t k = 1; k < route_.size(); ++k) {
            const CellPoint from = route_[k - 1], to = route_[k];
            const int dx = (to.x > from.x) - (to.x < from.x), dy = (to.y > from.y) - (to.y < from.y);
            for (CellPoint at = from;; at = {at.x + dx, at.y + dy}) {
                if (at.x >= 1 && at.x <= facts::columns && at.y >= 1 && at.y <= facts::rows)
                    repaint(p, cellNumber(at.x, at.y));
                if (at == to) break;
            }
        }
        route_.clear();
    }

    // Pictures of their own at every third cell, on a background of one colour.
    void drawLobby() {
        pixels() = captureImage(
            800, 600, [](int, int) { return 0; }, 0x285A8C);
        Bitmap& p = pixels();
        for (int n = 1; n <= Board::cellCount; ++n) {
            const CellPoint at = point(n);
            const int left = facts::pictureLeft(at.x), top = facts::pictureTop(at.y);
            for (int j = 0; j < facts::pictureHeight; ++j)
                for (int i = 0; i < facts::pictureWidth; ++i)
                    p.setPixel(left + i, top + j, n % 3 == 0 ? tilePixel(700 + n, i, j) : Colour{0x285A8C});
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
