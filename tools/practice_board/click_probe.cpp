// Checks a running practice board from the outside, the way the tool meets the game:
// finds its window by caption, captures it, compares the pixels with the board in the
// log, clicks with the mouse and reads the answers back from the log.
//
//   practice_probe.exe --log FILE STEP...
// Steps, run in order:
//   pixels              capture; tiles must match the logged board (see checkPixels)
//   marked:C,R          capture (--mark over): the picture of cell (C, R) differs from its
//                       kind's, nothing is drawn round it, every other cell is as logged
//   lobby               capture (--lobby): pictures all different, none a tile's, on the
//                       cells of even columns and rows; every other cell one flat colour
//                       that is not the empty cells' colour
//   between             two captures 150 ms apart (--shuffle-between): the cells of the
//                       logged tiles show pictures all different and none a tile's, which
//                       change between the two; the empty cells stay empty
//   path                capture (--path) while the last join's path shows: a 3-pixel line of
//                       its own colour through the logged places (picture centres, the margin
//                       round the board), over both tiles' pictures, which show otherwise; every
//                       other cell as logged
//   fade                captures until the tiles are drawn away (--fade): the last join's two
//                       cells show three in-between pictures in turn, alike on both, none a
//                       tile's
//   hint                waits for a hint line (--hint), captures: both framed tiles show their
//                       picture under a 2-pixel frame of its own colour, nothing round them;
//                       every other cell as logged
//   sleep:MS            waits MS milliseconds
//   pair                click a joinable pair of equal tiles: select, then remove
//   fastpair            the same with both clicks back to back, as the tool clicks
//   abspair             back to back too, each click one SendInput with absolute coordinates
//   cell:C,R:RESULT     click the click point of cell (C, R); the log must answer RESULT
//                       (any: whatever the answer, as long as the cell is right)
//   at:X,Y:RESULT       click at (X, Y) from the outer top-left; answered with cell 0 0 when
//                       RESULT is miss (a dropped click is answered with whatever cell is there)
//   firstempty:RESULT   click the first empty cell
//   move:X,Y            move the window; the log must say "moved X Y"
//   wait:TEXT           wait up to 5 s for a log line that is TEXT or starts with "TEXT "
//   close               send WM_CLOSE; the log must end with "exit"
// Prints one line per step and exits 0 when every step passed.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <zlib.h>

#include <cstdio>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Rules.h"

namespace {

using practice::Grid;

struct LogView {
    std::vector<std::string> lines;

    static LogView read(const std::wstring& path) {
        LogView view;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return view;
        std::string text;
        char buffer[65536];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
        CloseHandle(file);
        std::size_t begin = 0;
        for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
            view.lines.push_back(text.substr(begin, end - begin));  // only whole lines
        return view;
    }
    std::vector<std::string> starting(const std::string& word) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(word + " ", 0) == 0 || l == word) out.push_back(l);
        return out;
    }
};

struct Probe {
    std::wstring logPath;
    HWND window = nullptr;
    bool ok = true;

    LogView log() const { return LogView::read(logPath); }

    void report(bool passed, const std::string& what) {
        std::printf("%s %s\n", passed ? "ok  " : "FAIL", what.c_str());
        std::fflush(stdout);
        ok = ok && passed;
    }

    // Polls the log until `done` holds, for up to `ms` milliseconds.
    template <class F>
    bool waitFor(F done, int ms = 5000) {
        for (int waited = 0;; waited += 20) {
            if (done(log())) return true;
            if (waited >= ms) return false;
            Sleep(20);
        }
    }

    Grid board() const {
        Grid grid{};
        const auto boards = log().starting("board");
        if (boards.empty()) return grid;
        std::istringstream in(boards.back().substr(6));
        for (int& k : grid) in >> k;
        return grid;
    }

    bool findWindow() {
        std::string windowLine;
        if (!waitFor([&](const LogView& v) {
                auto w = v.starting("window");
                if (!w.empty()) windowLine = w[0];
                return !w.empty();
            })) {
            report(false, "no 'window' line in the log");
            return false;
        }
        unsigned long long handle = 0;
        unsigned long pid = 0;
        std::sscanf(windowLine.c_str(), "window %llx %lu", &handle, &pid);
        const int n = MultiByteToWideChar(CP_UTF8, 0, practice::caption, -1, nullptr, 0);
        std::wstring caption(static_cast<std::size_t>(n - 1), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, practice::caption, -1, caption.data(), n);
        // What the tool does: the first top-level window with exactly this caption.
        window = FindWindowW(nullptr, caption.c_str());
        DWORD owner = 0;
        if (window) GetWindowThreadProcessId(window, &owner);
        report(window != nullptr && owner == pid &&
                   reinterpret_cast<std::uintptr_t>(window) == static_cast<std::uintptr_t>(handle),
               "FindWindowW by caption finds the board (pid " + std::to_string(pid) + ")");
        return ok;
    }

    // The whole outer rectangle, 24 bits bottom-up, as the tool captures it.
    struct Capture {
        int width = 0, height = 0;
        std::vector<unsigned char> bits;
        std::uint32_t at(int x, int y) const {
            const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
            const unsigned char* p = &bits[(height - 1 - y) * stride + x * 3];
            return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
        }
    };
    Capture capture() const {
        Capture c;
        RECT r;
        GetWindowRect(window, &r);
        c.width = r.right - r.left;
        c.height = r.bottom - r.top;
        HDC windowDc = GetWindowDC(window);
        HDC memory = CreateCompatibleDC(windowDc);
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, c.width, c.height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, c.width, c.height, windowDc, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = c.width;
        info.bmiHeader.biHeight = c.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        c.bits.resize(((static_cast<std::size_t>(c.width) * 3 + 3) & ~std::size_t{3}) * c.height);
        GetDIBits(memory, bitmap, 0, static_cast<UINT>(c.height), c.bits.data(), &info, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, windowDc);
        return c;
    }

    // Length of zlib's default-level stream for the tile as a 24-bit BMP file.
    static std::size_t compressedBmpSize(const std::vector<std::uint32_t>& tile) {
        const int w = practice::tileWidth, h = practice::tileHeight, stride = (w * 3 + 3) & ~3;
        std::vector<unsigned char> bmp(54 + static_cast<std::size_t>(stride) * h, 0);
        auto u32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<unsigned char>(v >> (8 * i));
        };
        bmp[0] = 'B';
        bmp[1] = 'M';
        u32(2, static_cast<std::uint32_t>(bmp.size()));
        u32(10, 54);
        u32(14, 40);
        u32(18, w);
        u32(22, h);
        bmp[26] = 1;
        bmp[28] = 24;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t c = tile[(h - 1 - y) * w + x];
                unsigned char* p = &bmp[54 + static_cast<std::size_t>(y) * stride + x * 3];
                p[0] = c & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = (c >> 16) & 0xFF;
            }
        uLongf size = compressBound(static_cast<uLong>(bmp.size()));
        std::vector<unsigned char> out(size);
        compress2(out.data(), &size, bmp.data(), static_cast<uLong>(bmp.size()), Z_DEFAULT_COMPRESSION);
        return size;
    }

    // Empty string when the capture agrees with the board, else what is wrong.
    std::string checkPixels(const Capture& c, const Grid& grid, std::string& stats) const {
        std::vector<std::vector<std::uint32_t>> tiles(practice::cellCount);
        const int w = practice::tileWidth, h = practice::tileHeight;
        if (practice::pictureLeft(practice::columns) + w + 1 > c.width || practice::pictureTop(practice::rows) + h + 1 > c.height)
            return "window too small for the board";
        std::uint32_t ring = c.at(practice::pictureLeft(1) - 1, practice::pictureTop(1) - 1);
        for (int i = 0; i < practice::cellCount; ++i) {
            const int left = practice::pictureLeft(practice::columnOf(i)), top = practice::pictureTop(practice::rowOf(i));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) tiles[i].push_back(c.at(left + x, top + y));
            // The pixels right round the picture are background: the picture is exactly here.
            for (int x = left - 1; x <= left + w; ++x)
                for (int y : {top - 1, top + h})
                    if (c.at(x, y) != ring) return "cell " + std::to_string(i + 1) + ": picture spills or is misplaced";
            for (int y = top - 1; y <= top + h; ++y)
                for (int x : {left - 1, left + w})
                    if (c.at(x, y) != ring) return "cell " + std::to_string(i + 1) + ": picture spills or is misplaced";
        }
        std::map<int, int> firstOfKind;
        std::map<std::vector<std::uint32_t>, int> kindOfImage;
        int blanks = 0;
        std::size_t minTile = SIZE_MAX, maxBlank = 0;
        for (int i = 0; i < practice::cellCount; ++i) {
            const auto& t = tiles[i];
            const bool flat = std::all_of(t.begin(), t.end(), [&](std::uint32_t p) { return p == t[0]; });
            const std::string where = "cell " + std::to_string(i + 1) + " (kind " + std::to_string(grid[i]) + ")";
            if (grid[i] == 0) {
                if (!flat) return where + ": empty but not one flat colour";
                ++blanks;
                if (t[0] == ring) return where + ": empty colour equals the background";
                maxBlank = std::max(maxBlank, compressedBmpSize(t));
            } else {
                if (flat) return where + ": flat";
                minTile = std::min(minTile, compressedBmpSize(t));
            }
            auto first = firstOfKind.find(grid[i]);
            if (first == firstOfKind.end()) {
                firstOfKind[grid[i]] = i;
                auto same = kindOfImage.find(t);
                if (same != kindOfImage.end())
                    return where + ": looks like kind " + std::to_string(same->second);
                kindOfImage[t] = grid[i];
            } else if (t != tiles[first->second]) {
                return where + ": differs from cell " + std::to_string(first->second + 1) + " of the same kind";
            }
        }
        // Kinds whose pictures differ in one pixel only.
        int onePixelPairs = 0;
        for (auto a = kindOfImage.begin(); a != kindOfImage.end(); ++a)
            for (auto b = std::next(a); b != kindOfImage.end(); ++b) {
                int diff = 0;
                for (std::size_t p = 0; p < a->first.size(); ++p) diff += a->first[p] != b->first[p];
                onePixelPairs += diff == 1;
            }
        if (minTile != SIZE_MAX && minTile + 8 < 400) return "a tile compresses to " + std::to_string(minTile) + " bytes";
        if (blanks && maxBlank + 8 >= 80) return "an empty cell compresses to " + std::to_string(maxBlank) + " bytes";
        stats = std::to_string(firstOfKind.size() - (blanks > 0)) + " kinds, " + std::to_string(blanks) +
                " empty, smallest tile " + (minTile == SIZE_MAX ? std::string("-") : std::to_string(minTile)) +
                " zlib bytes, empty " + std::to_string(maxBlank) + ", one-pixel pairs: " + std::to_string(onePixelPairs);
        return {};
    }

    using Image = std::vector<std::uint32_t>;

    static Image cellImage(const Capture& c, int i) {
        Image t;
        const int left = practice::pictureLeft(practice::columnOf(i)), top = practice::pictureTop(practice::rowOf(i));
        for (int y = 0; y < practice::tileHeight; ++y)
            for (int x = 0; x < practice::tileWidth; ++x) t.push_back(c.at(left + x, top + y));
        return t;
    }

    static Image pictureImage(int kind) {
        const practice::Picture p = practice::tilePicture(kind);
        return Image(p.begin(), p.end());
    }

    static bool flat(const Image& t) {
        return std::all_of(t.begin(), t.end(), [&](std::uint32_t p) { return p == t[0]; });
    }

    // The pictures of every kind on the board: what a picture that is no tile must not be.
    static std::set<Image> tilePictures(const Grid& grid) {
        std::set<Image> out;
        for (int k : grid)
            if (k) out.insert(pictureImage(k));
        return out;
    }

    void stepMarked(int column, int row) {
        const Grid grid = board();
        const int marked = practice::indexOf(column, row);
        std::string problem;
        for (int attempt = 0; attempt < 50; ++attempt, Sleep(20)) {
            const Capture c = capture();
            problem.clear();
            for (int i = 0; i < practice::cellCount && problem.empty(); ++i) {
                const Image t = cellImage(c, i);
                const Image want = grid[i] ? pictureImage(grid[i]) : Image(t.size(), practice::emptyColour);
                if (i != marked && t != want) problem = "cell " + std::to_string(i + 1) + " is not as logged";
            }
            if (problem.empty() && (grid[marked] == 0 || cellImage(c, marked) == pictureImage(grid[marked])))
                problem = "the selected tile's picture is unchanged";
            const int left = practice::pictureLeft(column), top = practice::pictureTop(row);
            for (int y = top - 3; y < top + practice::tileHeight + 3 && problem.empty(); ++y)
                for (int x = left - 3; x < left + practice::tileWidth + 3; ++x) {
                    const bool inside = x >= left && x < left + practice::tileWidth && y >= top &&
                                        y < top + practice::tileHeight;
                    if (!inside && c.at(x, y) != practice::backgroundColour) {
                        problem = "something drawn round the selected tile";
                        break;
                    }
                }
            if (problem.empty()) break;
        }
        report(problem.empty(), "marked " + std::to_string(column) + "," + std::to_string(row) + ": " +
                                    (problem.empty() ? "over the picture only" : problem));
    }

    void stepLobby() {
        const std::set<Image> tiles = tilePictures(board());
        const Capture c = capture();
        std::set<Image> seen;
        std::set<std::uint32_t> flats;
        std::string problem;
        for (int i = 0; i < practice::cellCount && problem.empty(); ++i) {
            const Image t = cellImage(c, i);
            const std::string where = "cell " + std::to_string(i + 1);
            if (practice::columnOf(i) % 2 == 0 && practice::rowOf(i) % 2 == 0) {
                if (flat(t)) problem = where + ": flat";
                else if (tiles.count(t)) problem = where + ": a tile's picture";
                else if (!seen.insert(t).second) problem = where + ": a picture shown twice";
            } else if (!flat(t)) {
                problem = where + ": not flat";
            } else {
                flats.insert(t[0]);
            }
        }
        if (problem.empty() && (flats.size() != 1 || *flats.begin() == practice::emptyColour))
            problem = "the flat cells are not one colour of the lobby's own";
        report(problem.empty(), "lobby: " + (problem.empty() ? std::to_string(seen.size()) + " pictures, all different"
                                                             : problem));
    }

    void stepBetween() {
        const Grid grid = board();
        const std::set<Image> tiles = tilePictures(grid);
        std::string problem;
        std::vector<Image> frames[2];
        for (auto& frame : frames) {
            const Capture c = capture();
            std::set<Image> seen;
            for (int i = 0; i < practice::cellCount; ++i) {
                frame.push_back(cellImage(c, i));
                const Image& t = frame.back();
                const std::string where = "cell " + std::to_string(i + 1);
                if (!grid[i]) {
                    if (t != Image(t.size(), practice::emptyColour) && problem.empty()) problem = where + ": not empty";
                } else if (problem.empty() && (flat(t) || tiles.count(t) || !seen.insert(t).second)) {
                    problem = where + ": flat, a tile's picture or shown twice";
                }
            }
            Sleep(150);
        }
        if (problem.empty() && frames[0] == frames[1]) problem = "the pictures did not change in 150 ms";
        report(problem.empty(), "between: " + (problem.empty() ? std::string("pictures of no tile, changing") : problem));
    }

    // The client area from the outer corner.
    RECT clientArea() const {
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        const int x = origin.x - outer.left, y = origin.y - outer.top;
        return {x, y, x + client.right, y + client.bottom};
    }

    static Grid parseBoard(const std::string& line) {
        Grid grid{};
        std::istringstream in(line.substr(6));
        for (int& k : grid) in >> k;
        return grid;
    }

    // The board before the last removal (the board line before the last one).
    Grid boardBeforeRemoval() const {
        const auto boards = log().starting("board");
        return boards.size() < 2 ? Grid{} : parseBoard(boards[boards.size() - 2]);
    }

    static std::vector<practice::Place> parsePlaces(const std::string& line) {
        std::vector<practice::Place> places;
        std::istringstream in(line);
        std::string word;
        in >> word;  // the line's name
        while (in >> word) {
            practice::Place p;
            if (std::sscanf(word.c_str(), "%d,%d", &p.column, &p.row) == 2) places.push_back(p);
        }
        return places;
    }

    void stepPath() {
        const auto paths = log().starting("path");
        if (paths.empty()) {
            report(false, "path: no path line in the log");
            return;
        }
        const std::vector<practice::Place> places = parsePlaces(paths.back());
        const Grid before = boardBeforeRemoval(), grid = board();
        const int a = practice::indexOf(places.front().column, places.front().row);
        const int b = practice::indexOf(places.back().column, places.back().row);
        const int kind = before[a];
        // The line's pixels from the outer corner: a rectangle round each segment, 1 pixel out.
        auto onLine = [&](int x, int y) {
            for (std::size_t p = 1; p < places.size(); ++p) {
                const int x1 = practice::pathX(places[p - 1].column), x2 = practice::pathX(places[p].column);
                const int y1 = practice::pathY(places[p - 1].row), y2 = practice::pathY(places[p].row);
                if (x >= std::min(x1, x2) - 1 && x <= std::max(x1, x2) + 1 && y >= std::min(y1, y2) - 1 &&
                    y <= std::max(y1, y2) + 1)
                    return true;
            }
            return false;
        };
        std::string problem;
        int crossed = 0, lineOnTiles = 0;
        for (int attempt = 0; attempt < 25; ++attempt, Sleep(20)) {
            const Capture c = capture();
            problem.clear();
            crossed = lineOnTiles = 0;
            if (kind == 0 || before[b] != kind || grid[a] != 0 || grid[b] != 0) {
                problem = "the log's boards do not show the pair removed";
                break;
            }
            for (std::size_t p = 1; p < places.size() && problem.empty(); ++p)
                if (places[p].column != places[p - 1].column && places[p].row != places[p - 1].row)
                    problem = "a segment of the logged path is not straight";
            // Every pixel of the line inside the client area, where the window shows it.
            const RECT client = clientArea();
            for (int y = client.top; y < client.bottom && problem.empty(); ++y)
                for (int x = client.left; x < client.right; ++x)
                    if (onLine(x, y) && c.at(x, y) != practice::pathColour) {
                        problem = "line pixel " + std::to_string(x) + "," + std::to_string(y) + " not drawn";
                        break;
                    }
            for (int i = 0; i < practice::cellCount && problem.empty(); ++i) {
                const bool joined = i == a || i == b;
                const Image want = joined ? pictureImage(kind) : grid[i] ? pictureImage(grid[i])
                                                                         : Image(practice::tileWidth * practice::tileHeight, practice::emptyColour);
                const int left = practice::pictureLeft(practice::columnOf(i)), top = practice::pictureTop(practice::rowOf(i));
                int lined = 0;
                for (int y = 0; y < practice::tileHeight && problem.empty(); ++y)
                    for (int x = 0; x < practice::tileWidth; ++x) {
                        if (onLine(left + x, top + y)) {
                            ++lined;
                            continue;
                        }
                        if (c.at(left + x, top + y) != want[y * practice::tileWidth + x]) {
                            problem = "cell " + std::to_string(i + 1) + (joined ? " (joined)" : "") + " is not as logged";
                            break;
                        }
                    }
                if (joined) lineOnTiles += lined > 0;
                else if (lined > 0 && grid[i] != 0) problem = "the line runs over tile " + std::to_string(i + 1);
                else crossed += lined > 0;
            }
            if (problem.empty() && lineOnTiles != 2) problem = "the line is not over both tiles";
            if (problem.empty()) break;
        }
        report(problem.empty(), "path: " + (problem.empty() ? std::to_string(places.size()) + " places, over both tiles' "
                                                              "pictures and " + std::to_string(crossed) + " empty cells"
                                                            : problem));
    }

    void stepFade() {
        // A join's fade is under way once it has more fading lines than ready ones.
        std::vector<std::string> fades;
        std::size_t ready = 0;
        if (!waitFor([&](const LogView& v) {
                fades = v.starting("fading");
                ready = v.starting("ready").size();
                return fades.size() > ready;
            })) {
            report(false, "fade: no fade under way");
            return;
        }
        const std::vector<practice::Place> cells = parsePlaces(fades.back());
        if (cells.size() != 2) {
            report(false, "fade: bad line " + fades.back());
            return;
        }
        const int a = practice::indexOf(cells[0].column, cells[0].row), b = practice::indexOf(cells[1].column, cells[1].row);
        const Grid before = boardBeforeRemoval();
        const std::set<Image> tiles = tilePictures(before);
        const Image picture = pictureImage(before[a]);
        std::vector<Image> seen;  // in order of appearance
        std::string problem;
        const std::size_t fell = log().starting("fell").size();
        const DWORD began = GetTickCount();
        while (problem.empty() && GetTickCount() - began < 10000) {
            const Capture c = capture();
            // The log says so before the screen shows it: a capture taken before the log
            // says the fade is over still shows the fade.
            const LogView now = log();
            if (now.starting("ready").size() > ready || now.starting("fell").size() > fell) break;
            const Image ia = cellImage(c, a), ib = cellImage(c, b);
            if (flat(ia) && ia[0] == practice::emptyColour) break;  // drawn away: the fade is over
            if (ia == picture) continue;                            // not begun on the screen yet
            if (ia != ib) problem = "the two tiles differ";
            else if (flat(ia) || tiles.count(ia)) problem = "flat or a tile's picture";
            else if (std::find(seen.begin(), seen.end(), ia) == seen.end()) seen.push_back(ia);
            Sleep(10);
        }
        if (problem.empty() && seen.size() != 3)
            problem = std::to_string(seen.size()) + " in-between pictures, not 3";
        report(problem.empty(), "fade: " + (problem.empty() ? std::string("3 in-between pictures, alike on both tiles, "
                                                                          "none a tile's")
                                                            : problem));
    }

    void stepHint() {
        std::string line;
        if (!waitFor([&](const LogView& v) {
                const auto hints = v.starting("hint");
                if (!hints.empty()) line = hints.back();
                return !hints.empty();
            })) {
            report(false, "hint: no hint line in the log");
            return;
        }
        double ms = 0;
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        std::sscanf(line.c_str(), "hint %lf %d %d %d %d", &ms, &c1, &r1, &c2, &r2);
        const int a = practice::indexOf(c1, r1), b = practice::indexOf(c2, r2);
        const Grid grid = board();
        std::string problem;
        for (int attempt = 0; attempt < 25; ++attempt, Sleep(20)) {
            const Capture c = capture();
            problem.clear();
            for (int i = 0; i < practice::cellCount && problem.empty(); ++i) {
                Image want = grid[i] ? pictureImage(grid[i]) : Image(practice::tileWidth * practice::tileHeight, practice::emptyColour);
                const bool framed = i == a || i == b;
                if (framed)
                    for (int y = 0; y < practice::tileHeight; ++y)
                        for (int x = 0; x < practice::tileWidth; ++x)
                            if (x < 2 || y < 2 || x >= practice::tileWidth - 2 || y >= practice::tileHeight - 2)
                                want[y * practice::tileWidth + x] = practice::hintColour;
                if (cellImage(c, i) != want) problem = "cell " + std::to_string(i + 1) + (framed ? " (framed)" : "") +
                                                       " is not as logged";
                if (!framed) continue;
                const int left = practice::pictureLeft(practice::columnOf(i)), top = practice::pictureTop(practice::rowOf(i));
                for (int y = top - 3; y < top + practice::tileHeight + 3 && problem.empty(); ++y)
                    for (int x = left - 3; x < left + practice::tileWidth + 3; ++x) {
                        const bool inside = x >= left && x < left + practice::tileWidth && y >= top &&
                                            y < top + practice::tileHeight;
                        if (!inside && c.at(x, y) != practice::backgroundColour) {
                            problem = "something drawn round a framed tile";
                            break;
                        }
                    }
            }
            if (problem.empty() && (grid[a] == 0 || grid[a] != grid[b])) problem = "the framed tiles are no pair";
            if (problem.empty()) break;
        }
        report(problem.empty(), "hint: " + (problem.empty() ? std::to_string(c1) + "," + std::to_string(r1) + " and " +
                                                                  std::to_string(c2) + "," + std::to_string(r2) +
                                                                  " framed alike over their pictures"
                                                            : problem));
    }

    void stepPixels() {
        const Grid grid = board();
        std::string problem, stats;
        // A new frame may reach the screen a little after the log line; allow a second.
        const DWORD began = GetTickCount();
        int attempt = 0;
        for (; attempt < 50; ++attempt) {
            problem = checkPixels(capture(), grid, stats);
            if (problem.empty()) break;
            Sleep(20);
        }
        stats += ", matched at capture " + std::to_string(attempt + 1) + " after " +
                 std::to_string(GetTickCount() - began) + " ms";
        report(problem.empty(), "pixels: " + (problem.empty() ? stats : problem));
    }

    int resettles = 0;  // times the cursor was found back where an earlier click had put it

    // Under Wine the board's process later sees the X pointer warp of the previous click as
    // a user's motion and puts the cursor back there; so place it, let that settle, and check.
    void clickOuter(int x, int y, bool settle = true) {
        RECT r;
        GetWindowRect(window, &r);
        const POINT target{r.left + x, r.top + y};
        for (int attempt = 0; attempt < 20; ++attempt) {
            SetCursorPos(target.x, target.y);
            if (!settle) break;
            Sleep(15);
            POINT now{};
            GetCursorPos(&now);
            if (now.x == target.x && now.y == target.y) break;
            ++resettles;
        }
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    }

    // A click whose position travels inside the button events themselves (absolute
    // coordinates in 0..65535 over the primary screen), so a late cursor move cannot shift it.
    void clickOuterAbsolute(int x, int y) const {
        RECT r;
        GetWindowRect(window, &r);
        const long long w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        // The smallest normalized value that maps back to the pixel (x * w / 65536 rounds down).
        const LONG nx = static_cast<LONG>(((r.left + x) * 65536LL + w - 1) / w);
        const LONG ny = static_cast<LONG>(((r.top + y) * 65536LL + h - 1) / h);
        INPUT in[2]{};
        for (INPUT& i : in) {
            i.type = INPUT_MOUSE;
            i.mi.dx = nx;
            i.mi.dy = ny;
        }
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
    }

    // Clicks and compares the log's answer; returns whether it matched.
    bool click(int x, int y, int column, int row, const std::string& expected, const std::string& label) {
        const std::size_t before = log().starting("click").size();
        RECT r;
        GetWindowRect(window, &r);
        clickOuter(x, y);
        std::string line;
        const bool answered = waitFor([&](const LogView& v) {
            auto clicks = v.starting("click");
            if (clicks.size() <= before) return false;
            line = clicks[before];
            return true;
        });
        if (!answered) {
            report(false, label + ": no click in the log");
            return false;
        }
        double ms = 0;
        long sx = 0, sy = 0;
        int c = -1, rr = -1;
        char result[32] = {};
        std::sscanf(line.c_str(), "click %lf %ld %ld %d %d %31s", &ms, &sx, &sy, &c, &rr, result);
        const bool good = sx == r.left + x && sy == r.top + y && c == column && rr == row &&
                          (expected == result || (expected == "any" && result[0] != '\0'));
        report(good, label + ": expected " + std::to_string(column) + " " + std::to_string(row) + " " + expected +
                         ", log says: " + line);
        return good;
    }

    bool clickCell(int column, int row, const std::string& expected) {
        return click(practice::clickX(column), practice::clickY(row), column, row, expected,
                     "cell " + std::to_string(column) + "," + std::to_string(row));
    }

    // Clicks the first joinable pair of equal tiles. `fast`: both clicks back to back, as the
    // tool clicks a pair, without waiting for the board or for the cursor to settle.
    void stepPair(bool fast, bool absolute = false) {
        const Grid grid = board();
        const std::string label = absolute ? "abspair: " : fast ? "fastpair: " : "pair: ";
        for (int a = 0; a < practice::cellCount; ++a)
            for (int b = a + 1; b < practice::cellCount; ++b)
                if (grid[a] && grid[a] == grid[b] &&
                    practice::linkable(grid, practice::columnOf(a), practice::rowOf(a), practice::columnOf(b),
                                       practice::rowOf(b))) {
                    const std::size_t boards = log().starting("board").size();
                    const std::size_t clicks = log().starting("click").size();
                    const int ca = practice::columnOf(a), ra = practice::rowOf(a);
                    const int cb = practice::columnOf(b), rb = practice::rowOf(b);
                    if (fast) {
                        if (absolute) {
                            clickOuterAbsolute(practice::clickX(ca), practice::clickY(ra));
                            clickOuterAbsolute(practice::clickX(cb), practice::clickY(rb));
                        } else {
                            clickOuter(practice::clickX(ca), practice::clickY(ra), false);
                            clickOuter(practice::clickX(cb), practice::clickY(rb), false);
                        }
                        std::vector<std::string> answers;
                        waitFor([&](const LogView& v) {
                            auto all = v.starting("click");
                            answers.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(clicks, all.size())),
                                           all.end());
                            return answers.size() >= 2;
                        });
                        Sleep(100);  // a stray third click would show up here
                        answers = log().starting("click");
                        answers.erase(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(clicks));
                        // From the point on, without the time stamp at the end.
                        auto tail = [](const std::string& line) {
                            const std::size_t from = line.find(' ', 6) + 1;
                            return line.substr(from, line.rfind(' ') - from);
                        };
                        const auto point = [](int c, int r) {
                            return std::to_string(c) + " " + std::to_string(r);
                        };
                        std::string said;
                        for (const auto& line : answers) said += " | " + line;
                        report(answers.size() == 2 && tail(answers[0]).ends_with(point(ca, ra) + " select") &&
                                   tail(answers[1]).ends_with(point(cb, rb) + " remove"),
                               label + point(ca, ra) + " then " + point(cb, rb) + ", log says" + said);
                        if (!ok) return;
                    } else if (!clickCell(ca, ra, "select") || !clickCell(cb, rb, "remove")) {
                        return;
                    }
                    Grid expected = grid;
                    expected[a] = expected[b] = 0;
                    const bool logged = waitFor([&](const LogView& v) { return v.starting("board").size() > boards; });
                    report(logged && board() == expected, label + "the board after the removal lacks just the pair");
                    return;
                }
        report(false, label + "no joinable pair on the board");
    }

    void stepFirstEmpty(const std::string& expected) {
        const Grid grid = board();
        for (int i = 0; i < practice::cellCount; ++i)
            if (grid[i] == 0) {
                clickCell(practice::columnOf(i), practice::rowOf(i), expected);
                return;
            }
        report(false, "firstempty: no empty cell");
    }

    void stepMove(int x, int y) {
        SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const std::string want = "moved " + std::to_string(x) + " " + std::to_string(y);
        const bool logged = waitFor([&](const LogView& v) {
            auto m = v.starting("moved");
            return !m.empty() && m.back() == want;
        });
        report(logged, "move: log says '" + want + "'");
    }

    void stepClose() {
        PostMessageW(window, WM_CLOSE, 0, 0);
        const bool exited = waitFor([](const LogView& v) { return !v.lines.empty() && v.lines.back() == "exit"; });
        report(exited, "close: the log ends with 'exit'");
    }

    void run(const std::string& step) {
        int a = 0, b = 0;
        char result[32] = {};
        if (step == "pixels") {
            stepPixels();
        } else if (step == "lobby") {
            stepLobby();
        } else if (step == "between") {
            stepBetween();
        } else if (step == "path") {
            stepPath();
        } else if (step == "fade") {
            stepFade();
        } else if (step == "hint") {
            stepHint();
        } else if (std::sscanf(step.c_str(), "sleep:%d", &a) == 1) {
            Sleep(static_cast<DWORD>(a));
        } else if (std::sscanf(step.c_str(), "marked:%d,%d", &a, &b) == 2) {
            stepMarked(a, b);
        } else if (step == "pair" || step == "fastpair" || step == "abspair") {
            stepPair(step != "pair", step == "abspair");
        } else if (step == "close") {
            stepClose();
        } else if (std::sscanf(step.c_str(), "cell:%d,%d:%31s", &a, &b, result) == 3) {
            clickCell(a, b, result);
        } else if (std::sscanf(step.c_str(), "at:%d,%d:%31s", &a, &b, result) == 3) {
            const practice::CellHit hit = std::string(result) == "miss" ? practice::CellHit{}
                                                                         : practice::cellAtPoint(a, b);
            click(a, b, hit.column, hit.row, result, "at " + std::to_string(a) + "," + std::to_string(b));
        } else if (std::sscanf(step.c_str(), "firstempty:%31s", result) == 1) {
            stepFirstEmpty(result);
        } else if (std::sscanf(step.c_str(), "move:%d,%d", &a, &b) == 2) {
            stepMove(a, b);
        } else if (step.rfind("wait:", 0) == 0) {
            const std::string text = step.substr(5);
            report(waitFor([&](const LogView& v) { return !v.starting(text).empty(); }),
                   "wait: the log says '" + text + "'");
        } else {
            report(false, "unknown step " + step);
        }
    }
};

std::string narrow(const wchar_t* s) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();
    Probe probe;
    std::vector<std::string> steps;
    for (int i = 1; i < argc; ++i) {
        if (std::wstring(argv[i]) == L"--log" && i + 1 < argc)
            probe.logPath = argv[++i];
        else
            steps.push_back(narrow(argv[i]));
    }
    if (probe.logPath.empty()) {
        std::fprintf(stderr, "usage: practice_probe --log FILE STEP...\n");
        return 2;
    }
    if (!probe.findWindow()) return 1;
    for (const auto& step : steps) {
        probe.run(step);
        if (!probe.ok) break;
    }
    if (probe.resettles)
        std::printf("note the cursor went back to an earlier click point %d times before a click\n", probe.resettles);
    return probe.ok ? 0 : 1;
}
