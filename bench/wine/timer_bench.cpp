// The pace that the auto-click timer really gives at the fastest setting (a period of
// 1 ms): a window timer like the tool's, its WM_TIMER messages handled through the
// window procedure, the time of each one taken with QueryPerformanceCounter.
//   bare     the tick does nothing: the timer's own interval
//   sleep10  the tick blocks for 10 ms, as a pair of clicks does: the interval between
//            the starts of two ticks, and the gap from the end of one to the next
//   pair     the tick clicks a pair as the tool does (the platform's leftClickAt, 10 ms,
//            leftClickAt) on this program's own window: the interval between ticks, and
//            the time of one leftClickAt
//   watched  the pair again, with the watch on the person's mouse (a low-level hook)
//   check    the look at the game that comes before each pair (its rectangle, minimised
//            or not, the window under both click points): this window plays the game
//
//   timer_bench.exe [ticks]        default 200
//
// Prints "<name> median <ms> min <ms> p90 <ms>" lines.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "control/AppState.h"
#include "control/GameView.h"
#include "platform/win32/Win32Platform.h"

namespace {

constexpr UINT_PTR timerId = 1000;
constexpr int warmUpTicks = 5;

double nowMs() {
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / perMs;
}

Win32Platform* platform = nullptr;
POINT clickPoints[2] = {};  // two points inside the window, on the screen

struct TimedRun {
    DWORD sleepMs = 0;
    bool clicks = false;
    std::vector<double> clickTimes;
    int wanted = 0;
    int seen = 0;
    std::vector<double> starts, ends;
};
TimedRun* current = nullptr;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == timerId && current) {
        TimedRun& run = *current;
        const double start = nowMs();
        if (run.clicks) {
            const double first = nowMs();
            platform->leftClickAt(clickPoints[0].x, clickPoints[0].y);
            const double slept = nowMs();
            platform->sleepMs(10);
            const double second = nowMs();
            platform->leftClickAt(clickPoints[1].x, clickPoints[1].y);
            if (run.seen >= warmUpTicks) {
                run.clickTimes.push_back(slept - first);
                run.clickTimes.push_back(nowMs() - second);
            }
        } else if (run.sleepMs) {
            Sleep(run.sleepMs);
        }
        if (++run.seen > warmUpTicks) {
            run.starts.push_back(start);
            run.ends.push_back(nowMs());
        }
        if (static_cast<int>(run.starts.size()) > run.wanted) {
            KillTimer(window, timerId);
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void measure(HWND window, TimedRun& run) {
    current = &run;
    SetTimer(window, timerId, 1, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    current = nullptr;
}

void report(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    std::printf("%s median %.3f min %.3f p90 %.3f\n", name, median, values.front(),
                values[n * 9 / 10]);
}

// Ticks that click a pair: the intervals between them, and the time of each click.
void pairRun(HWND window, int ticks, const char* periodName, const char* clickName) {
    TimedRun pair;
    pair.clicks = true;
    pair.wanted = ticks;
    measure(window, pair);
    std::vector<double> periods;
    for (std::size_t i = 1; i < pair.starts.size(); ++i) periods.push_back(pair.starts[i] - pair.starts[i - 1]);
    report(periodName, periods);
    report(clickName, pair.clickTimes);
}

}  // namespace

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;

    WNDCLASSW wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MorvaneTimerBench";
    if (!RegisterClassW(&wc)) return 1;
    // A top-level window of the game's size; the clicks of the pair run land in it.
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"timer bench", WS_POPUP | WS_VISIBLE, 200,
                                  200, 800, 600, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    AppState state;
    Win32Platform win32(state);
    platform = &win32;
    clickPoints[0] = {240, 250};
    clickPoints[1] = {360, 250};

    TimedRun bare;
    bare.wanted = ticks;
    measure(window, bare);
    std::vector<double> intervals;
    for (std::size_t i = 1; i < bare.starts.size(); ++i)
        intervals.push_back(bare.starts[i] - bare.starts[i - 1]);
    report("timer_bare", intervals);

    TimedRun busy;
    busy.sleepMs = 10;
    busy.wanted = ticks;
    measure(window, busy);
    std::vector<double> periods, gaps;
    for (std::size_t i = 1; i < busy.starts.size(); ++i) {
        periods.push_back(busy.starts[i] - busy.starts[i - 1]);
        gaps.push_back(busy.starts[i] - busy.ends[i - 1]);
    }
    report("timer_sleep10_period", periods);
    report("timer_sleep10_gap", gaps);

    pairRun(window, ticks, "timer_pair_period", "left_click_at");
    // The same with the watch on the person's mouse, as while the tool clicks. The watch
    // belongs to the tool's window, made here as the tool makes it (hidden).
    win32.prepareUi();
    if (!win32.createControlWindow()) return 1;
    win32.watchHand(true);
    pairRun(window, ticks, "timer_pair_period_watched", "left_click_at_watched");
    win32.watchHand(false);

    state.platform = &win32;
    state.game.targetWindow = window;
    std::vector<double> checks;
    for (int i = 0; i < ticks; ++i) {
        const double start = nowMs();
        const GameView view = lookAtGame(state, {1, 1}, {19, 11});
        checks.push_back(nowMs() - start);
        if (view != GameView::clickable) {
            std::fprintf(stderr, "the window does not take the clicks of its own cells\n");
            return 1;
        }
    }
    report("game_check", checks);

    DestroyWindow(window);
    return 0;
}
