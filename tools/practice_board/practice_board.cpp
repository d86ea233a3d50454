// The practice board: a stand-in for the game window the tool plays, with the same
// caption, geometry and rules, and a log of everything that happens to it for tests.
//
//   practice_board.exe [--seed N] [--board FILE] [--kinds K] [--tiles T] [--pos X,Y]
//                      [--size W,H] [--frame standard|thick|tool|dialog] [--drop P]
//                      [--drop-every N] [--drop-clicks N,...] [--modal AFTER,MS] [--no-ring]
//                      [--shuffle MS] [--shuffle-between MS] [--next-round MS]
//                      [--next-round-tiles N] [--mark outside|over] [--lobby MS] [--path MS]
//                      [--fade MS] [--fall down|left] [--busy MS] [--hint MS] [--log FILE]
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Rules.h"

// Lets GCC check the log's format strings; other compilers skip the check.
#if defined(__GNUC__)
#define PRINTF_LIKE(formatArg, firstArg) __attribute__((format(gnu_printf, formatArg, firstArg)))
#else
#define PRINTF_LIKE(formatArg, firstArg)
#endif

namespace {

using practice::Grid;

struct Options {
    std::uint64_t seed = 1;
    std::wstring boardFile;
    int kinds = 20;
    int tiles = 208;  // all pairs that fit: one cell stays empty
    int x = 100, y = 100;
    int width = 800, height = 600;
    DWORD style = WS_OVERLAPPEDWINDOW, exStyle = 0;
    // Extra frame inside the system's: on the left, right and bottom, and on top (a taller
    // caption bar). Drawn by the board itself.
    int extraSide = 0, extraTop = 0;
    double dropPercent = 0;
    // Clicks the game loses whatever the seed: every dropEvery-th (0: none), and these
    // click numbers (counted from 1).
    int dropEvery = 0;
    std::vector<int> dropClicks;
    // After this many clicks the game opens a modal dialog of its own over the board for
    // modalMs milliseconds (0: never).
    int modalAfter = 0, modalMs = 0;
    // Whether a joining path may run round the outside of the board.
    bool ring = true;
    // This long after no pair can be joined any more, the game rearranges the tiles left
    // (0: never); and this long after the board is empty it shows a new round: the first
    // board again, or nextRoundTiles tiles of its kinds on other cells (0: the first board).
    int shuffleMs = 0, nextRoundMs = 0, nextRoundTiles = 0;
    // Before the rearranged tiles, this long of in-between pictures on their cells (0: none).
    int betweenMs = 0;
    // Whether the selected tile is marked over its own picture (as many games do) rather
    // than framed in the gap round it.
    bool markOver = false;
    // How long a lobby of pictures shows before the board (0: no lobby).
    int lobbyMs = 0;
    // After a join: its path shown this long, then its two tiles fading this long (3 steps),
    // then the tiles moving into the gaps, then this long taking no click (0: none of it).
    int pathMs = 0, fadeMs = 0, busyMs = 0;
    practice::Fall fall = practice::Fall::none;
    // How long the game frames a joinable pair once the board has been still a while (0: never).
    int hintMs = 0;
    std::wstring logFile;
};

// One line per event, written straight through so a reader tailing the file sees it at once.
class EventLog {
public:
    EventLog() {
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
    }
    ~EventLog() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    bool open(const std::wstring& path) {
        file_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return file_ != INVALID_HANDLE_VALUE;
    }
    double elapsedMs() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000.0 / static_cast<double>(frequency_.QuadPart);
    }
    void write(const std::string& line) {
        if (file_ == INVALID_HANDLE_VALUE) return;
        const std::string text = line + "\n";
        DWORD written = 0;
        WriteFile(file_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    void format(const char* pattern, ...) PRINTF_LIKE(2, 3) {
        char buffer[512];
        va_list args;
        va_start(args, pattern);
        std::vsnprintf(buffer, sizeof buffer, pattern, args);
        va_end(args);
        write(buffer);
    }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    LARGE_INTEGER frequency_{}, start_{};
};

struct App {
    Options options;
    Grid grid{};
    int selected = -1;  // cell index, or -1
    practice::Rng dropRng{0};
    EventLog log;
    bool started = false;
    RECT lastRect{};
    std::map<int, practice::Picture> pictures;
    std::vector<std::uint32_t> frame;
    int clicks = 0;
    HWND dialog = nullptr;  // the modal dialog while it is open
    Grid nextRound{};       // the board of round 2
    int shuffles = 0;
    bool secondRound = false;
    bool lobby = false;    // the lobby shows instead of the board
    bool between = false;  // in-between pictures show on the tiles' cells
    int betweenFrame = 0;
    // A join being drawn: its two cells (-1: none), their kind and its path; the game takes
    // no click from the join until it is drawn, the tiles have moved and the busy time is over.
    enum class Join { idle, path, fade, busy } join = Join::idle;
    int joinA = -1, joinB = -1, joinKind = 0, fadeStep = 0;
    std::vector<practice::Place> joinPath;
    // The hint's two framed cells (-1: none shown), and whether this board has had its hint.
    int hintA = -1, hintB = -1;
    bool hinted = false;
};
App* app = nullptr;

std::wstring fromUtf8(const char* text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    return out;
}

std::string toUtf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "practice_board: %s\n", message.c_str());
    std::fflush(stderr);
    if (app) app->log.write("error " + message);
    ExitProcess(2);
}

int tileCount(const Grid& grid) {
    int n = 0;
    for (int k : grid) n += k != 0;
    return n;
}

void logBoard() {
    std::string line = "board";
    for (int k : app->grid) {
        line += ' ';
        line += std::to_string(k);
    }
    app->log.write(line);
}

// Outer top-left to client top-left, as the frame and caption bar are drawn right now.
POINT clientOffset(HWND window) {
    RECT outer;
    GetWindowRect(window, &outer);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return {origin.x - outer.left, origin.y - outer.top};
}

const practice::Picture& pictureOf(int kind) {
    auto it = app->pictures.find(kind);
    if (it == app->pictures.end()) it = app->pictures.emplace(kind, practice::tilePicture(kind)).first;
    return it->second;
}

// Pictures that are no tile of the board: the lobby's, one for each cell, and the
// in-between pictures of a rearrangement, another set for each frame of it.
constexpr int lobbyKindBase = 2000000;
constexpr int betweenKindBase = 1000000;
constexpr int betweenFrameMs = 100;

// Step 0, 1, 2 of a joined tile fading: its picture three quarters, half, a quarter of the
// way from the empty cell's colour. Both tiles are of one kind, so they fade alike.
practice::Picture fadePicture(int kind, int step) {
    practice::Picture p = pictureOf(kind);
    const int keep = 3 - step;  // quarters of the picture
    for (std::uint32_t& pixel : p) {
        std::uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            const int a = static_cast<int>((pixel >> shift) & 0xFF);
            const int e = static_cast<int>((practice::emptyColour >> shift) & 0xFF);
            out |= static_cast<std::uint32_t>((a * keep + e * (4 - keep)) / 4) << shift;
        }
        pixel = out;
    }
    return p;
}

bool lobbyPictureAt(int i) { return practice::columnOf(i) % 2 == 0 && practice::rowOf(i) % 2 == 0; }

void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    if (w > 0 && h > 0) {
        auto& frame = app->frame;
        frame.assign(static_cast<std::size_t>(w) * h, app->lobby ? practice::lobbyColour : practice::backgroundColour);
        const POINT offset = clientOffset(window);
        auto put = [&](int x, int y, std::uint32_t colour) {
            if (x >= 0 && y >= 0 && x < w && y < h) frame[static_cast<std::size_t>(y) * w + x] = colour;
        };
        const practice::Picture faded =
            app->join == App::Join::fade ? fadePicture(app->joinKind, app->fadeStep) : practice::Picture{};
        for (int i = 0; i < practice::cellCount; ++i) {
            const int left = practice::pictureLeft(practice::columnOf(i)) - offset.x;
            const int top = practice::pictureTop(practice::rowOf(i)) - offset.y;
            if (app->lobby) {  // pictures all different, on the lobby's flat colour
                if (!lobbyPictureAt(i)) continue;
                const practice::Picture& picture = pictureOf(lobbyKindBase + i);
                for (int y = 0; y < practice::tileHeight; ++y)
                    for (int x = 0; x < practice::tileWidth; ++x) put(left + x, top + y, picture[y * practice::tileWidth + x]);
                continue;
            }
            int kind = app->grid[i];
            if (kind && app->between) kind = betweenKindBase + 256 * app->betweenFrame + i;
            const bool joining = i == app->joinA || i == app->joinB;
            if (joining) kind = app->joinKind;  // still drawn while the join shows
            const practice::Picture* picture =
                joining && app->join == App::Join::fade ? &faded : kind ? &pictureOf(kind) : nullptr;
            for (int y = 0; y < practice::tileHeight; ++y)
                for (int x = 0; x < practice::tileWidth; ++x)
                    put(left + x, top + y, picture ? (*picture)[y * practice::tileWidth + x] : practice::emptyColour);
        }
        for (int i : {app->hintA, app->hintB}) {
            if (i < 0) continue;
            // Two pixels over the picture's edge, alike on both tiles.
            const int left = practice::pictureLeft(practice::columnOf(i)) - offset.x;
            const int top = practice::pictureTop(practice::rowOf(i)) - offset.y;
            for (int y = 0; y < practice::tileHeight; ++y)
                for (int x = 0; x < practice::tileWidth; ++x)
                    if (x < 2 || y < 2 || x >= practice::tileWidth - 2 || y >= practice::tileHeight - 2)
                        put(left + x, top + y, practice::hintColour);
        }
        if (app->join == App::Join::path) {
            // 3 pixels wide, corners included, over the pictures and the cells it crosses.
            const auto& path = app->joinPath;
            for (std::size_t p = 1; p < path.size(); ++p) {
                const int x1 = practice::pathX(path[p - 1].column) - offset.x, x2 = practice::pathX(path[p].column) - offset.x;
                const int y1 = practice::pathY(path[p - 1].row) - offset.y, y2 = practice::pathY(path[p].row) - offset.y;
                for (int y = std::min(y1, y2) - 1; y <= std::max(y1, y2) + 1; ++y)
                    for (int x = std::min(x1, x2) - 1; x <= std::max(x1, x2) + 1; ++x) put(x, y, practice::pathColour);
            }
        }
        if (app->selected >= 0 && app->options.markOver) {
            // A two-pixel frame over the picture's own edge: the selected tile looks changed.
            const int left = practice::pictureLeft(practice::columnOf(app->selected)) - offset.x;
            const int top = practice::pictureTop(practice::rowOf(app->selected)) - offset.y;
            for (int y = 0; y < practice::tileHeight; ++y)
                for (int x = 0; x < practice::tileWidth; ++x)
                    if (x < 2 || y < 2 || x >= practice::tileWidth - 2 || y >= practice::tileHeight - 2)
                        put(left + x, top + y, practice::markerColour);
        } else if (app->selected >= 0) {
            // A two-pixel frame in the gap, one pixel clear of the picture, which stays untouched.
            const int left = practice::pictureLeft(practice::columnOf(app->selected)) - offset.x;
            const int top = practice::pictureTop(practice::rowOf(app->selected)) - offset.y;
            for (int x = left - 3; x <= left + practice::tileWidth + 2; ++x)
                for (int y : {top - 3, top - 2, top + practice::tileHeight + 1, top + practice::tileHeight + 2})
                    put(x, y, practice::markerColour);
            for (int y = top - 3; y <= top + practice::tileHeight + 2; ++y)
                for (int x : {left - 3, left - 2, left + practice::tileWidth + 1, left + practice::tileWidth + 2})
                    put(x, y, practice::markerColour);
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                          frame.data(), &info, DIB_RGB_COLORS);
    }
    EndPaint(window, &ps);
}

// The band between the system's frame and the client area, for --frame thick.
void paintExtraFrame(HWND window) {
    RECT outer;
    GetWindowRect(window, &outer);
    RECT system{0, 0, 0, 0};  // the system's own frame round an empty client area
    AdjustWindowRectEx(&system, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    const POINT offset = clientOffset(window);
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetWindowDC(window);
    HBRUSH band = CreateSolidBrush(RGB(0x55, 0x3A, 0x22));
    const RECT inner{-system.left, -system.top, w - system.right, h - system.bottom};
    const RECT parts[] = {
        {inner.left, inner.top, inner.right, offset.y},                                      // top
        {inner.left, offset.y + client.bottom, inner.right, inner.bottom},                   // bottom
        {inner.left, offset.y, offset.x, offset.y + client.bottom},                          // left
        {offset.x + client.right, offset.y, inner.right, offset.y + client.bottom},          // right
    };
    for (const RECT& part : parts)
        if (part.right > part.left && part.bottom > part.top) FillRect(dc, &part, band);
    DeleteObject(band);
    ReleaseDC(window, dc);
}

// The game's answer to a click on a cell (0 0: beside every cell).
const char* clickCell(int column, int row, bool& removed) {
    removed = false;
    if (app->lobby) return "lobby";      // the board is not up yet
    if (app->between || app->join != App::Join::idle) return "busy";  // rearranging, or after a join
    if (column == 0) return "miss";
    const int i = practice::indexOf(column, row);
    auto& grid = app->grid;
    if (grid[i] == 0) {
        app->selected = -1;
        return "empty";
    }
    if (app->selected < 0) {
        app->selected = i;
        return "select";
    }
    if (app->selected == i) {
        app->selected = -1;
        return "deselect";
    }
    const int s = app->selected;
    std::vector<practice::Place> path;
    if (grid[s] == grid[i] &&
        !(path = practice::route(grid, practice::columnOf(s), practice::rowOf(s), column, row, app->options.ring))
             .empty()) {
        app->joinA = s;
        app->joinB = i;
        app->joinKind = grid[i];
        app->joinPath = std::move(path);
        grid[s] = grid[i] = 0;
        app->selected = -1;
        removed = true;
        return "remove";
    }
    app->selected = i;
    return "move";
}

constexpr UINT_PTR closeDialogTimer = 2;
constexpr UINT_PTR shuffleTimer = 3;
constexpr UINT_PTR nextRoundTimer = 4;
constexpr UINT_PTR lobbyTimer = 5;
constexpr UINT_PTR betweenFrameTimer = 6;
constexpr UINT_PTR joinTimer = 7;  // the end of a join's path, fade step or busy time
constexpr UINT_PTR hintTimer = 8;  // the board still long enough for a hint, or the hint's end
// How long the board must be still before the game frames a pair.
constexpr UINT hintAfterStillMs = 1000;
// Games of this kind rearrange a stuck board a few times, then give up.
constexpr int maxShuffles = 3;

// The first pair in cell order that the game's rule joins, or {-1, -1}.
std::pair<int, int> firstPair(const Grid& grid) {
    for (int i = 0; i < practice::cellCount; ++i)
        for (int j = i + 1; j < practice::cellCount; ++j)
            if (grid[i] != 0 && grid[i] == grid[j] &&
                practice::linkable(grid, practice::columnOf(i), practice::rowOf(i), practice::columnOf(j),
                                   practice::rowOf(j), app->options.ring))
                return {i, j};
    return {-1, -1};
}

bool anyPairLeft(const Grid& grid) { return firstPair(grid).first >= 0; }

void endHint(HWND window) {
    if (app->hintA < 0) return;
    KillTimer(window, hintTimer);
    app->hintA = app->hintB = -1;
    app->log.write("hint over");
    InvalidateRect(window, nullptr, FALSE);
}

// A board the player has not seen still yet: its hint comes once it has been still a while.
void boardChanged(HWND window) {
    if (app->options.hintMs <= 0) return;
    endHint(window);
    app->hinted = false;
    SetTimer(window, hintTimer, hintAfterStillMs, nullptr);
}

// The hint timer: the board has been still long enough, or the hint has shown long enough.
void onHintTimer(HWND window) {
    KillTimer(window, hintTimer);
    if (app->hintA >= 0) {
        endHint(window);
        return;
    }
    if (app->hinted || app->lobby || app->between || app->join != App::Join::idle) return;
    const auto [a, b] = firstPair(app->grid);
    if (a < 0) return;
    app->hinted = true;
    app->hintA = a;
    app->hintB = b;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    app->log.format("hint %.3f %d %d %d %d", app->log.elapsedMs(), practice::columnOf(a), practice::rowOf(a),
                    practice::columnOf(b), practice::rowOf(b));
    SetTimer(window, hintTimer, static_cast<UINT>(app->options.hintMs), nullptr);
}

// The join is over for the game: clicks count again, and what follows a removal may come.
void settleJoin(HWND window) {
    KillTimer(window, joinTimer);
    const Options& o = app->options;
    if (o.pathMs > 0 || o.fadeMs > 0 || o.busyMs > 0) app->log.write("ready");
    app->join = App::Join::idle;
    if (tileCount(app->grid) == 0) {
        if (o.nextRoundMs > 0 && !app->secondRound) SetTimer(window, nextRoundTimer, static_cast<UINT>(o.nextRoundMs), nullptr);
    } else if (o.shuffleMs > 0 && app->shuffles < maxShuffles && !anyPairLeft(app->grid)) {
        SetTimer(window, shuffleTimer, static_cast<UINT>(o.shuffleMs), nullptr);
    }
    boardChanged(window);
}

// The joined tiles are drawn away; the tiles move into the gaps; then the busy time.
void endJoinDrawing(HWND window) {
    const Options& o = app->options;
    const int a = app->joinA, b = app->joinB;
    app->joinA = app->joinB = -1;
    app->join = App::Join::idle;  // nothing of the join drawn any more
    if (o.fall != practice::Fall::none) {
        app->grid = practice::fallen(app->grid, a, b, o.fall);
        app->log.write("fell");
        logBoard();
    }
    InvalidateRect(window, nullptr, FALSE);
    if (o.busyMs > 0) {
        app->join = App::Join::busy;
        SetTimer(window, joinTimer, static_cast<UINT>(o.busyMs), nullptr);
        return;
    }
    settleJoin(window);
}

void startFade(HWND window) {
    const Options& o = app->options;
    if (o.fadeMs <= 0) {
        endJoinDrawing(window);
        return;
    }
    app->join = App::Join::fade;
    app->fadeStep = 0;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);  // on the screen before the log says so
    app->log.format("fading %d,%d %d,%d", practice::columnOf(app->joinA), practice::rowOf(app->joinA),
                    practice::columnOf(app->joinB), practice::rowOf(app->joinB));
    SetTimer(window, joinTimer, static_cast<UINT>(o.fadeMs / 3), nullptr);
}

// A removal: its path first, then the fade, each only when the game draws it.
void startJoin(HWND window) {
    KillTimer(window, hintTimer);  // the board changes: no hint before it is still again
    endHint(window);
    if (app->options.pathMs <= 0) {
        startFade(window);
        return;
    }
    app->join = App::Join::path;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    std::string line = "path";
    for (const practice::Place& p : app->joinPath) {
        char place[32];
        std::snprintf(place, sizeof place, " %d,%d", p.column, p.row);
        line += place;
    }
    app->log.write(line);
    SetTimer(window, joinTimer, static_cast<UINT>(app->options.pathMs), nullptr);
}

void onJoinTimer(HWND window) {
    switch (app->join) {
        case App::Join::path:
            startFade(window);
            break;
        case App::Join::fade:
            if (++app->fadeStep < 3) {
                InvalidateRect(window, nullptr, FALSE);
            } else {
                KillTimer(window, joinTimer);
                endJoinDrawing(window);
            }
            break;
        case App::Join::busy:
            settleJoin(window);
            break;
        case App::Join::idle:
            KillTimer(window, joinTimer);
            break;
    }
}

// The tiles left change places among the cells they hold, until a pair can be joined.
void shuffleTiles(HWND window) {
    ++app->shuffles;
    practice::Rng rng(app->options.seed ^ (0x5348554646ull + static_cast<std::uint64_t>(app->shuffles)));
    std::vector<int> cells;
    for (int i = 0; i < practice::cellCount; ++i)
        if (app->grid[i] != 0) cells.push_back(i);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = cells.size(); i > 1; --i)
            std::swap(app->grid[cells[i - 1]], app->grid[cells[rng.below(i)]]);
        if (anyPairLeft(app->grid)) break;
    }
    app->selected = -1;
    app->log.format("shuffled %d", app->shuffles);
    logBoard();
    InvalidateRect(window, nullptr, FALSE);
    boardChanged(window);
}

// A smaller round than the first: `tiles` tiles of the first board's kinds in pairs (pair i
// gets the (i mod K)th of its K kinds, smallest first), on cells the first board left empty,
// and only when those run out on cells it held. Fewer tiles, so never the same cells.
Grid smallerRound(const Grid& first, int tiles, std::uint64_t seed) {
    std::vector<int> kinds;
    for (int k : first)
        if (k) kinds.push_back(k);
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    practice::Rng rng(seed);
    std::vector<int> empty, held;
    for (int i = 0; i < practice::cellCount; ++i) (first[i] ? held : empty).push_back(i);
    for (auto* cells : {&empty, &held})
        for (std::size_t i = cells->size(); i > 1; --i) std::swap((*cells)[i - 1], (*cells)[rng.below(i)]);
    empty.insert(empty.end(), held.begin(), held.end());
    Grid grid{};
    for (int t = 0; t < tiles; ++t) grid[empty[t]] = kinds[static_cast<std::size_t>(t / 2) % kinds.size()];
    return grid;
}

// The rearrangement, or first its in-between pictures (a new set every 100 ms), after which
// the rearranged tiles show.
void startShuffle(HWND window) {
    if (app->options.betweenMs <= 0 || app->between) {
        app->between = false;
        KillTimer(window, betweenFrameTimer);
        shuffleTiles(window);
        return;
    }
    app->between = true;
    app->betweenFrame = 0;
    app->selected = -1;
    app->log.format("shuffling %d", app->shuffles + 1);
    SetTimer(window, betweenFrameTimer, betweenFrameMs, nullptr);
    SetTimer(window, shuffleTimer, static_cast<UINT>(app->options.betweenMs), nullptr);
    InvalidateRect(window, nullptr, FALSE);
}

void endLobby(HWND window) {
    app->lobby = false;
    app->log.write("lobby over");
    InvalidateRect(window, nullptr, FALSE);
    boardChanged(window);
}

void showNextRound(HWND window) {
    app->secondRound = true;
    app->grid = app->nextRound;
    app->selected = -1;
    app->log.write("round 2");
    logBoard();
    InvalidateRect(window, nullptr, FALSE);
    boardChanged(window);
}
// Where the dialog lies, from the game window's outer corner: over the click points of
// columns 7 to 19 in rows 2 to 6.
constexpr RECT dialogPlace{200, 220, 620, 380};

LRESULT CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN: {
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(window, &screen);
            app->log.format("dialogclick %.3f %ld %ld", app->log.elapsedMs(), static_cast<long>(screen.x),
                            static_cast<long>(screen.y));
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT r;
            GetClientRect(window, &r);
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            DrawTextW(dc, L"\u6e38\u620f\u63d0\u793a", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(window, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// As a modal dialog does: an owned window over the board, and the game takes no input.
void openDialog(HWND game) {
    RECT outer;
    GetWindowRect(game, &outer);
    app->dialog = CreateWindowExW(0, L"MorvanePracticeDialog", L"\u63d0\u793a", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                  outer.left + dialogPlace.left, outer.top + dialogPlace.top,
                                  dialogPlace.right - dialogPlace.left, dialogPlace.bottom - dialogPlace.top, game,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!app->dialog) fail("cannot open the dialog");
    EnableWindow(game, FALSE);
    UpdateWindow(app->dialog);
    GdiFlush();
    RECT r;
    GetWindowRect(app->dialog, &r);
    app->log.format("dialog open %ld %ld %ld %ld", static_cast<long>(r.left), static_cast<long>(r.top),
                    static_cast<long>(r.right), static_cast<long>(r.bottom));
    SetTimer(game, closeDialogTimer, static_cast<UINT>(app->options.modalMs), nullptr);
}

void closeDialog(HWND game) {
    KillTimer(game, closeDialogTimer);
    EnableWindow(game, TRUE);  // first, so that the activation goes back to the game
    DestroyWindow(app->dialog);
    app->dialog = nullptr;
    app->log.write("dialog closed");
}

void onLeftButtonDown(HWND window, LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &screen);
    RECT outer;
    GetWindowRect(window, &outer);
    const double ms = app->log.elapsedMs();
    const practice::CellHit hit = practice::cellAtPoint(screen.x - outer.left, screen.y - outer.top);
    // Drawn for every click, so a run's drops depend only on the seed and the click count.
    const Options& options = app->options;
    const int number = app->clicks + 1;
    const bool drop = app->dropRng.percent() < options.dropPercent ||
                      (options.dropEvery > 0 && number % options.dropEvery == 0) ||
                      std::find(options.dropClicks.begin(), options.dropClicks.end(), number) != options.dropClicks.end();
    bool removed = false;
    const char* result = drop ? "dropped" : clickCell(hit.column, hit.row, removed);
    // Last, the input event's own time stamp (ms): when the click was sent, which the
    // time it reached us may trail by a few milliseconds.
    app->log.format("click %.3f %ld %ld %d %d %s %lu", ms, static_cast<long>(screen.x), static_cast<long>(screen.y),
                    hit.column, hit.row, result, static_cast<unsigned long>(GetMessageTime()));
    if (removed) {
        logBoard();
        if (tileCount(app->grid) == 0) app->log.write("cleared");
        startJoin(window);
    } else if (app->hintA >= 0 && hit.column != 0 && !drop && std::strcmp(result, "busy") != 0 &&
               (practice::indexOf(hit.column, hit.row) == app->hintA ||
                practice::indexOf(hit.column, hit.row) == app->hintB)) {
        endHint(window);  // a framed tile was clicked
    }
    if (!drop && hit.column != 0 && !app->lobby && !app->between) InvalidateRect(window, nullptr, FALSE);
    if (++app->clicks == app->options.modalAfter) openDialog(window);
}

void onMoveOrSize(HWND window) {
    if (!app->started) return;
    RECT r;
    GetWindowRect(window, &r);
    if (r.left != app->lastRect.left || r.top != app->lastRect.top)
        app->log.format("moved %ld %ld", static_cast<long>(r.left), static_cast<long>(r.top));
    if (r.right - r.left != app->lastRect.right - app->lastRect.left ||
        r.bottom - r.top != app->lastRect.bottom - app->lastRect.top)
        app->log.format("resized %ld %ld", static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
    app->lastRect = r;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_NCCALCSIZE:
            if (app->options.extraSide || app->options.extraTop) {
                DefWindowProcW(window, message, wParam, lParam);
                // Either way lParam starts with the rectangle that becomes the client area.
                RECT& client = *reinterpret_cast<RECT*>(lParam);
                client.left += app->options.extraSide;
                client.right -= app->options.extraSide;
                client.top += app->options.extraTop;
                client.bottom -= app->options.extraSide;
                if (client.bottom < client.top) client.bottom = client.top;
                if (client.right < client.left) client.right = client.left;
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_NCPAINT:
            DefWindowProcW(window, message, wParam, lParam);
            if (app->options.extraSide || app->options.extraTop) paintExtraFrame(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel
        case WM_LBUTTONDOWN:
            onLeftButtonDown(window, lParam);
            return 0;
        case WM_TIMER:
            if (wParam == closeDialogTimer && app->dialog) closeDialog(window);
            if (wParam == shuffleTimer || wParam == nextRoundTimer || wParam == lobbyTimer) {
                KillTimer(window, wParam);
                if (wParam == shuffleTimer) startShuffle(window);
                else if (wParam == lobbyTimer) endLobby(window);
                else showNextRound(window);
            }
            if (wParam == joinTimer) onJoinTimer(window);
            if (wParam == hintTimer) onHintTimer(window);
            if (wParam == betweenFrameTimer && app->between) {
                ++app->betweenFrame;
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_MOVE:
            onMoveOrSize(window);
            return 0;
        case WM_SIZE:
            onMoveOrSize(window);
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_DESTROY:
            logBoard();
            app->log.write("exit");
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool parseInt(const std::wstring& text, long long low, long long high, long long& value) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    value = std::wcstoll(text.c_str(), &end, 10);
    return *end == L'\0' && value >= low && value <= high;
}

bool parsePair(const std::wstring& text, int& a, int& b) {
    const auto comma = text.find(L',');
    long long x = 0, y = 0;
    if (comma == std::wstring::npos || !parseInt(text.substr(0, comma), -100000, 100000, x) ||
        !parseInt(text.substr(comma + 1), -100000, 100000, y))
        return false;
    a = static_cast<int>(x);
    b = static_cast<int>(y);
    return true;
}

Options parseOptions() {
    Options o;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; i < argc; ++i) {
        const std::wstring name = argv[i];
        if (name == L"--no-ring") {  // the one option without a value
            o.ring = false;
            continue;
        }
        if (i + 1 >= argc) fail("missing value after " + toUtf8(name));
        const std::wstring value = argv[++i];
        long long n = 0;
        bool ok = true;
        if (name == L"--seed") {
            ok = parseInt(value, 0, LLONG_MAX, n);
            o.seed = static_cast<std::uint64_t>(n);
        } else if (name == L"--board") {
            o.boardFile = value;
        } else if (name == L"--kinds") {
            ok = parseInt(value, 1, 100000, n);
            o.kinds = static_cast<int>(n);
        } else if (name == L"--tiles") {
            ok = parseInt(value, 0, practice::cellCount, n);
            o.tiles = static_cast<int>(n) & ~1;  // pairs only
        } else if (name == L"--pos") {
            ok = parsePair(value, o.x, o.y);
        } else if (name == L"--size") {
            ok = parsePair(value, o.width, o.height) && o.width > 0 && o.height > 0;
        } else if (name == L"--frame") {
            // Frames and caption bars of other sizes than the usual window's: the pictures
            // stay at the same offsets from the outer corner, whatever lies round the client.
            if (value == L"standard") {
                o.style = WS_OVERLAPPEDWINDOW;
                o.exStyle = 0;
            } else if (value == L"thick") {  // 8 more pixels of frame all round, a caption bar 24 taller
                o.style = WS_OVERLAPPEDWINDOW;
                o.exStyle = 0;
                o.extraSide = 8;
                o.extraTop = 24;
            } else if (value == L"tool") {  // a small caption bar, and a sunken edge inside the frame
                o.style = WS_OVERLAPPEDWINDOW;
                o.exStyle = WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE;
            } else if (value == L"dialog") {  // a fixed dialog frame, not resizable
                o.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
                o.exStyle = WS_EX_DLGMODALFRAME;
            } else {
                ok = false;
            }
        } else if (name == L"--drop") {
            wchar_t* end = nullptr;
            o.dropPercent = std::wcstod(value.c_str(), &end);
            ok = !value.empty() && *end == L'\0' && o.dropPercent >= 0 && o.dropPercent <= 100;
        } else if (name == L"--drop-every") {
            ok = parseInt(value, 1, 100000, n);
            o.dropEvery = static_cast<int>(n);
        } else if (name == L"--drop-clicks") {
            std::wstringstream list(value);
            std::wstring item;
            while (ok && std::getline(list, item, L',')) {
                ok = parseInt(item, 1, 1000000, n);
                o.dropClicks.push_back(static_cast<int>(n));
            }
            ok = ok && !o.dropClicks.empty();
        } else if (name == L"--shuffle-between") {
            ok = parseInt(value, 1, 60000, n);
            o.betweenMs = static_cast<int>(n);
        } else if (name == L"--mark") {
            ok = value == L"outside" || value == L"over";
            o.markOver = value == L"over";
        } else if (name == L"--lobby") {
            ok = parseInt(value, 1, 600000, n);
            o.lobbyMs = static_cast<int>(n);
        } else if (name == L"--path") {
            ok = parseInt(value, 1, 60000, n);
            o.pathMs = static_cast<int>(n);
        } else if (name == L"--fade") {
            ok = parseInt(value, 3, 60000, n);  // three steps of at least 1 ms
            o.fadeMs = static_cast<int>(n);
        } else if (name == L"--fall") {
            ok = value == L"down" || value == L"left";
            o.fall = value == L"down" ? practice::Fall::down : practice::Fall::left;
        } else if (name == L"--busy") {
            ok = parseInt(value, 1, 60000, n);
            o.busyMs = static_cast<int>(n);
        } else if (name == L"--hint") {
            ok = parseInt(value, 1, 600000, n);
            o.hintMs = static_cast<int>(n);
        } else if (name == L"--modal") {
            ok = parsePair(value, o.modalAfter, o.modalMs) && o.modalAfter > 0 && o.modalMs > 0;
        } else if (name == L"--shuffle") {
            ok = parseInt(value, 1, 60000, n);
            o.shuffleMs = static_cast<int>(n);
        } else if (name == L"--next-round") {
            ok = parseInt(value, 1, 60000, n);
            o.nextRoundMs = static_cast<int>(n);
        } else if (name == L"--next-round-tiles") {
            ok = parseInt(value, 2, practice::cellCount, n);
            o.nextRoundTiles = static_cast<int>(n) & ~1;  // pairs only
        } else if (name == L"--log") {
            o.logFile = value;
        } else {
            fail("unknown option " + toUtf8(name));
        }
        if (!ok) fail("bad value for " + toUtf8(name) + ": " + toUtf8(value));
    }
    LocalFree(argv);
    if (o.nextRoundTiles > 0 && o.nextRoundMs == 0) fail("--next-round-tiles needs --next-round");
    if (o.betweenMs > 0 && o.shuffleMs == 0) fail("--shuffle-between needs --shuffle");
    return o;
}

Grid readBoardFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) fail("cannot open board file " + toUtf8(path));
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    std::istringstream in(text);
    Grid grid{};
    long long k = 0;
    int count = 0;
    while (in >> k) {
        if (count == practice::cellCount) fail("board file has more than 209 numbers");
        if (k < 0 || k > 100000) fail("board file: kind out of range: " + std::to_string(k));
        grid[count++] = static_cast<int>(k);
    }
    if (!in.eof()) fail("board file: not a number near position " + std::to_string(count + 1));
    if (count != practice::cellCount) fail("board file has " + std::to_string(count) + " numbers, not 209");
    return grid;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    static App state;  // starts the clock
    app = &state;
    SetProcessDPIAware();
    app->options = parseOptions();
    const Options& o = app->options;
    if (!o.logFile.empty() && !app->log.open(o.logFile)) fail("cannot write log file " + toUtf8(o.logFile));
    app->grid = o.boardFile.empty() ? practice::randomBoard(o.seed, o.kinds, o.tiles) : readBoardFile(o.boardFile);
    app->dropRng = practice::Rng(o.seed ^ 0xD1B54A32D192ED03ull);
    app->nextRound = app->grid;
    if (o.nextRoundTiles > 0) {
        const int first = tileCount(app->grid);
        if (o.nextRoundTiles >= first)
            fail("--next-round-tiles " + std::to_string(o.nextRoundTiles) + " is not fewer than the first board's " +
                 std::to_string(first) + " tiles");
        app->nextRound = smallerRound(app->grid, o.nextRoundTiles, o.seed ^ 0x524F554E44ull);
    }

    // Distinct kinds must look distinct; a hash collision here would make a board unreadable.
    std::vector<int> kinds;
    for (int k : app->grid)
        if (k && std::find(kinds.begin(), kinds.end(), k) == kinds.end()) {
            for (int other : kinds)
                if (pictureOf(other) == pictureOf(k))
                    fail("kinds " + std::to_string(other) + " and " + std::to_string(k) + " have the same picture");
            kinds.push_back(k);
        }

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"MorvanePracticeBoard";
    if (!RegisterClassExW(&wc)) fail("RegisterClassExW failed");
    WNDCLASSEXW dialogClass = wc;
    dialogClass.lpfnWndProc = dialogProc;
    dialogClass.lpszClassName = L"MorvanePracticeDialog";
    if (!RegisterClassExW(&dialogClass)) fail("RegisterClassExW failed for the dialog");
    app->lobby = o.lobbyMs > 0;
    const std::wstring caption = fromUtf8(practice::caption);
    HWND window = CreateWindowExW(o.exStyle, wc.lpszClassName, caption.c_str(), o.style, o.x, o.y, o.width,
                                  o.height, nullptr, nullptr, instance, nullptr);
    if (!window) fail("CreateWindowExW failed");
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    GdiFlush();

    RECT outer;
    GetWindowRect(window, &outer);
    const POINT offset = clientOffset(window);
    app->log.format("start %ld %ld %ld %ld %ld %ld %d", static_cast<long>(outer.left), static_cast<long>(outer.top),
                    static_cast<long>(outer.right - outer.left), static_cast<long>(outer.bottom - outer.top),
                    static_cast<long>(offset.x), static_cast<long>(offset.y), tileCount(app->grid));
    app->log.format("window %llx %lu", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)),
                    static_cast<unsigned long>(GetCurrentProcessId()));
    logBoard();
    app->lastRect = outer;
    app->started = true;
    if (app->lobby) SetTimer(window, lobbyTimer, static_cast<UINT>(o.lobbyMs), nullptr);
    else boardChanged(window);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
