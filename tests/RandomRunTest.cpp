// Seeded random runs of the control logic against the fake game: F4 at any moment, the
// person's mouse moving and pressing away from the tiles, lost clicks, a game that marks
// its selected tile, joins round the outside or not, rearranges its tiles with pictures in
// between, shows a lobby before its board, is closed and opened again; that draws each
// join's path and fades its tiles, moves its tiles after a join, takes no click for a
// while after one, shows hints, lets go of a pick by itself; the person's own joins while
// the tool is stopped; paces from 1 to 9999 ms. After every event: no click off the game's
// tiles, none while the person is at the mouse, nothing in flight once stopped, nothing
// held while clicking nothing. At the end, one more F4 on the game's board: once the tool
// stops, nothing is left that the game would join (the game may lose clicks on the way, as
// far as the tool can tell; clicks a busy game loses after its joins are no excuse).
//
// MORVANE_RANDOM_SEEDS sets how many seeds run (MORVANE_RANDOM_FIRST_SEED the first one). A
// failing seed prints its run as a row for the table of replays at the end of this file.
// MORVANE_RANDOM_SUMMARY=1 prints every failing seed and one summary line to add up
// (scripts/random-seeds.sh).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "FakeGame.h"
#include "Harness.h"
#include "control/ControlWindow.h"

namespace {

#if defined(__GLIBC__)
// Every capture is a buffer of 1.4 MB: kept in the heap instead of mapped and unmapped
// each time, which would cost more than the rest of a run.
const int keepLargeBuffers = (mallopt(M_MMAP_THRESHOLD, 64 << 20), mallopt(M_TRIM_THRESHOLD, 256 << 20), 0);
#endif

using Mark = FakeGame::Mark;
using Motion = FakeGame::Motion;

// What stays the same through one run.
struct Params {
    std::uint32_t seed;  // the boards dealt
    bool ring;           // the game joins round the outside
    Mark mark;           // how it marks its selected tile
    int lossPercent;     // of the clicks it loses
    int betweenMs;       // pictures in between before a rearrangement shows
    int lobbyMs;         // the lobby before the first board, 0 for none
    int tiles;           // tiles per board
    int paceMs;          // the pace at the start
    // What the game does after each join; all off in rows written before the game did it.
    int pathMs = 0;                 // the join's path shows
    int fadeMs = 0;                 // the tiles fade out
    Motion motion = Motion::none;   // the other tiles move
    int busyMs = 0;                 // no click taken once it is drawn
    int letGoMs = 0;                // a pick held this long is let go by the game, 0: never
};

enum class Do {
    f4,
    wait,     // a: ms
    move,     // the person moves the mouse to place a
    press,    // the person presses at place a, holds for b ms, lets go
    lose,     // the game loses its next a clicks
    shuffle,  // the game rearranges its tiles
    reopen,   // the game is closed and opened again: a lobby of a ms, a new board dealt from b
    pace,     // a: ms, typed while stopped
    autoStop, // the auto stop box clicked
    untilTrial, // time passes until a trial pair awaits its verdict (at most a ms)
    hint,       // the game frames a pair for a ms
    personJoins, // the person joins a pair, if the tool is stopped
};

struct Event {
    Do what;
    int a = 0;
    int b = 0;
};

// Places away from the tiles: the desktop, the game's title area, below the game.
constexpr ScreenPoint places[] = {{1100, 900}, {300, 80}, {960, 600}, {500, 700}, {120, 200}};

const char* name(Do d) {
    switch (d) {
    case Do::f4: return "f4";
    case Do::wait: return "wait";
    case Do::move: return "move";
    case Do::press: return "press";
    case Do::lose: return "lose";
    case Do::shuffle: return "shuffle";
    case Do::reopen: return "reopen";
    case Do::pace: return "pace";
    case Do::autoStop: return "autoStop";
    case Do::untilTrial: return "untilTrial";
    case Do::hint: return "hint";
    case Do::personJoins: return "personJoins";
    }
    return "?";
}
const char* name(Mark m) { return m == Mark::none ? "none" : m == Mark::outside ? "outside" : "over"; }
const char* name(Motion m) { return m == Motion::none ? "none" : m == Motion::down ? "down" : "left"; }

std::string describe(const Params& p, const std::vector<Event>& events) {
    std::ostringstream out;
    out << "{{" << p.seed << ", " << (p.ring ? "true" : "false") << ", Mark::" << name(p.mark) << ", "
        << p.lossPercent << ", " << p.betweenMs << ", " << p.lobbyMs << ", " << p.tiles << ", " << p.paceMs << ", "
        << p.pathMs << ", " << p.fadeMs << ", FakeGame::Motion::" << name(p.motion) << ", " << p.busyMs << ", " << p.letGoMs
        << "},\n {";
    for (std::size_t i = 0; i < events.size(); ++i)
        out << (i ? ", " : "") << (i && i % 6 == 0 ? "\n  " : "") << "{Do::" << name(events[i].what) << ", "
            << events[i].a << ", " << events[i].b << "}";
    out << "}},";
    return out.str();
}

// A board of `tiles` tiles (even) on cells chosen at random, each picture on four cells
// (the last on two), with at least one pair that the game's rule joins.
std::function<int(int, int)> deal(std::uint32_t seed, int tiles, bool ring) {
    std::mt19937 rng(seed);
    for (;;) {
        std::vector<int> cells(Board::cellCount);
        for (int i = 0; i < Board::cellCount; ++i) cells[i] = i + 1;
        std::shuffle(cells.begin(), cells.end(), rng);
        auto kinds = std::make_shared<std::vector<int>>(Board::cellCount + 1, 0);
        for (int i = 0; i < tiles; ++i) (*kinds)[cells[i]] = i / 4 + 1;
        Board board;
        for (int n = 1; n <= Board::cellCount; ++n) board.cellAt(n).kind = (*kinds)[n];
        for (int a = 1; a <= Board::cellCount; ++a)
            for (int b = a + 1; b <= Board::cellCount; ++b)
                if (board.cellAt(a).kind && board.cellAt(a).kind == board.cellAt(b).kind &&
                    pathWithAtMostTwoTurns(board, {(a - 1) % 19 + 1, (a - 1) / 19 + 1},
                                           {(b - 1) % 19 + 1, (b - 1) / 19 + 1}, ring))
                    return [kinds](int c, int r) { return (*kinds)[cellNumber(c, r)]; };
    }
}

Params randomParams(std::uint32_t seed, std::mt19937& rng) {
    auto pick = [&rng](std::initializer_list<int> from) {
        return *(from.begin() + std::uniform_int_distribution<int>(0, static_cast<int>(from.size()) - 1)(rng));
    };
    Params p{};
    p.seed = seed;
    p.ring = rng() % 2 == 0;
    p.mark = static_cast<Mark>(rng() % 3);
    p.lossPercent = pick({0, 0, 5, 10});
    p.betweenMs = pick({0, 200, 700, 1000});
    p.lobbyMs = pick({0, 0, 0, 2000, 5000});
    p.tiles = 2 * std::uniform_int_distribution<int>(4, 104)(rng);
    p.paceMs = pick({1, 10, 30, 100, 1000, 3001, 9999});
    p.pathMs = pick({0, 0, 300, 800});
    p.fadeMs = pick({0, 0, 600});
    p.motion = static_cast<Motion>(pick({0, 0, 1, 2}));
    p.busyMs = pick({0, 0, 400, 800});
    p.letGoMs = pick({0, 0, 0, 1500});
    return p;
}

std::vector<Event> randomEvents(std::mt19937& rng) {
    std::vector<Event> events;
    const int count = std::uniform_int_distribution<int>(3, 14)(rng);
    auto in = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int i = 0; i < count; ++i) {
        const int roll = in(0, 99);
        if (roll < 23) events.push_back({Do::f4});
        else if (roll < 50) events.push_back({Do::wait, in(1, 3) == 1 ? in(1, 400) : in(400, 6000)});
        else if (roll < 57) events.push_back({Do::move, in(0, 4)});
        else if (roll < 63) events.push_back({Do::press, in(0, 4), in(10, 2500)});
        else if (roll < 70) events.push_back({Do::lose, in(1, 2)});
        else if (roll < 76) events.push_back({Do::shuffle});
        else if (roll < 80) events.push_back({Do::reopen, in(0, 1) ? 0 : in(300, 5000), in(1, 1 << 20)});
        else if (roll < 85) events.push_back({Do::pace, in(0, 2) ? in(1, 9999) : in(1, 50)});
        else if (roll < 89) events.push_back({Do::autoStop});
        else if (roll < 94) events.push_back({Do::hint, in(300, 5000)});
        else {
            // F4 right after the person's own join: the game still draws it, or is busy.
            events.push_back({Do::personJoins});
            if (in(0, 1)) events.push_back({Do::f4});
        }
    }
    return events;
}

// One run, its events and its checks. `failures` collects what went wrong.
struct Run : Harness {
    Params p;
    FakeGame play;
    std::vector<std::string> failures;
    // The person's input while clicking ran: the clicking waits until a second after it.
    struct Busy {
        int run;
        double from, until;
    };
    std::vector<Busy> personAt;
    int runs = 0;  // starts by F4 so far
    std::size_t clicksChecked = 0, seenChecked = 0;
    bool exempt = false;
    std::set<int> joinedUnasked;  // cells whose tiles the game joined to a tile it held picked
    std::vector<int> clickTicks;  // the tick of each click the game saw

    explicit Run(const Params& params) : p(params), play(fake, deal(params.seed, params.tiles, params.ring)) {
        game = play.window;
        play.ring = p.ring;
        play.mark = p.mark;
        play.betweenMs = p.betweenMs;
        play.pathMs = p.pathMs;
        play.fadeMs = p.fadeMs;
        play.motion = p.motion;
        play.busyMs = p.busyMs;
        play.letGoAfterMs = p.letGoMs;
        play.rearrangesWhenStuck = true;
        play.rng.seed(p.seed ^ 0x9E3779B9u);
        std::mt19937 lossRng(p.seed * 31 + 7);
        for (int n = 1; n <= 20000; ++n)
            if (static_cast<int>(lossRng() % 100) < p.lossPercent) play.dropped.insert(n);
        // Every click of the tool must reach the game's own window.
        fake.onClick = [this](std::int32_t x, std::int32_t y) {
            if (fake.windowAt(x, y) != play.window) fail("a click reached something that is not the game");
            const int picked = play.picked, removals = play.removals;
            const bool sameTick = !clickTicks.empty() && clickTicks.back() == fake.ticks;
            const int clickBefore = play.seen.empty() ? 0 : play.seen.back().cell;
            clickTicks.push_back(fake.ticks);
            play.click(x, y);
            if (play.removals == removals) return;
            // Asked for: the two clicks of one tick, or the partner of the tile the tool
            // saw selected.
            const bool asked = (picked == clickBefore && sameTick) || picked == state.between.selected;
            if (!asked) {
                joinedUnasked.insert(picked);
                joinedUnasked.insert(play.seen.back().cell);
            }
        };
        setPace(p.paceMs);
        if (p.lobbyMs > 0) play.showLobby(p.lobbyMs);
    }

    void fail(const std::string& what) {
        std::ostringstream out;
        out << what << " (at " << fake.clockMs << " ms)";
        failures.push_back(out.str());
    }

    bool running() const { return timerPeriod(state) != 0; }

    void setPace(int ms) {
        fake.clearPaceText();
        fake.type(std::to_string(ms));
    }

    // Virtual time passes; the game's own changes fall due on the way.
    void pass(double ms) {
        const double until = fake.clockMs + ms;
        while (fake.clockMs < until) {
            play.update();
            double step = std::min(until, fake.clockMs + 50);
            const double due = play.nextChangeAt();
            if (due > fake.clockMs && due < step) step = due;
            fake.advance(step - fake.clockMs);
            checkClicks();
        }
        play.update();
    }

    // MORVANE_RANDOM_TRACE=1: what happened, as it happened.
    bool trace = std::getenv("MORVANE_RANDOM_TRACE") != nullptr;
    Phase lastPhase = Phase::playing;
    std::string lastCaption;

    void checkClicks() {
        if (trace && (state.between.phase != lastPhase || fake.caption != lastCaption)) {
            lastPhase = state.between.phase;
            lastCaption = fake.caption;
            std::printf("%9.0f phase %d, %s; model %d tiles, game %d, rule %d known %d, period %d spacing %lld motion %d sides %d\n", fake.clockMs,
                        static_cast<int>(lastPhase), lastCaption.c_str(), modelTiles(),
                        play.tilesLeft(), static_cast<int>(state.learned.link), state.learned.known, timerPeriod(state), static_cast<long long>(state.learned.spacing.ms), static_cast<int>(state.between.motion), state.between.stillSides);
            if (std::getenv("MORVANE_RANDOM_DIFF"))
                for (int n = 1; n <= Board::cellCount; ++n)
                    if ((state.reading.board.cellAt(n).kind != 0) != (play.tiles.cellAt(n).kind != 0) ||
                        (modelTiles() <= 6 && play.tiles.cellAt(n).kind != 0))
                        std::printf("          cell %d: model %d, game %d\n", n, state.reading.board.cellAt(n).kind, play.tiles.cellAt(n).kind);
        }
        for (; seenChecked < play.seen.size(); ++seenChecked) {
            const FakeGame::ClickSeen& c = play.seen[seenChecked];
            if (trace)
                std::printf("%9.0f click cell %d kind %d (model %d, phase %d, removals %d, picked %d)%s%s%s\n", c.timeMs, c.cell, c.kind, modelTiles(), static_cast<int>(state.between.phase), play.removals, play.picked, c.lost ? " lost" : c.ignored ? " ignored" : "",
                            c.lobby ? " lobby" : "", c.ringOnly ? " ring-only" : "");
            if (c.lobby) fail("a click on the lobby");
            else if (c.cell == 0) fail("a click off the pictures");
            // Between two readings the game may hold a tile picked that the tool counts as
            // gone (a click of its pair lost, or the pair refused): a click then joins an
            // equal tile to it, and a later click on that tile finds it gone.
            else if (c.kind == 0 && !joinedUnasked.count(c.cell))
                fail("a click on an empty cell " + std::to_string(c.cell));
        }
        for (; clicksChecked < fake.clicks.size(); ++clicksChecked)
            for (const Busy& b : personAt)
                if (b.run == runs && fake.clicks[clicksChecked].timeMs >= b.from &&
                    fake.clicks[clicksChecked].timeMs < b.until)
                    fail("a click while the person was at the mouse");
    }

    int modelTiles() const {
        int n = 0;
        for (int i = 1; i <= Board::cellCount; ++i) n += state.reading.board.cellAt(i).kind != 0;
        return n;
    }

    void checkState() {
        if (!running()) {
            if (fake.wakeAt >= 0) fail("stopped with a wake-up pending");
            if (fake.handWatched || fake.fineTimerOn) fail("stopped holding the hook or the timer");
            if (state.between.phase != Phase::playing || state.between.pairsSinceReading != 0)
                fail("stopped with something in flight");
        } else if (state.between.phase == Phase::done && (fake.handWatched || fake.fineTimerOn)) {
            fail("clicking nothing, and holding the hook or the timer");
        }
    }

    void apply(const Event& e) {
        if (trace) std::printf("%9.0f event %s %d %d\n", fake.clockMs, name(e.what), e.a, e.b);
        switch (e.what) {
        case Do::f4:
            fake.pressF4();
            if (running()) ++runs;
            break;
        case Do::wait:
            pass(e.a);
            break;
        case Do::move:
            if (running()) personAt.push_back({runs, fake.clockMs, fake.clockMs + handStillMs});
            fake.mouse(HandInput::Kind::motion, places[e.a].x, places[e.a].y);
            break;
        case Do::press: {
            const double from = fake.clockMs;
            const bool wasRunning = running();
            fake.mouse(HandInput::Kind::buttonDown, places[e.a].x, places[e.a].y);
            pass(e.b);
            if (wasRunning) personAt.push_back({runs, from, fake.clockMs + handStillMs});
            fake.mouse(HandInput::Kind::buttonUp, places[e.a].x, places[e.a].y);
            checkClicks();
            break;
        }
        case Do::lose:
            for (int i = 1; i <= e.a; ++i) play.dropped.insert(play.clicksSeen + i);
            break;
        case Do::shuffle:
            play.rearrange();
            break;
        case Do::reopen:
            play.closeAndReopen(deal(static_cast<std::uint32_t>(e.b), p.tiles, p.ring), e.a);
            joinedUnasked.clear();
            game = play.window;
            break;
        case Do::pace:
            if (!running()) setPace(e.a);
            break;
        case Do::autoStop:
            fake.click(Control::autoStopBox);
            break;
        case Do::untilTrial:
            for (const double until = fake.clockMs + e.a; state.between.phase != Phase::judging && fake.clockMs < until;)
                pass(10);
            break;
        case Do::hint:
            play.hint(e.a);
            break;
        case Do::personJoins:
            if (!running()) play.personJoins();
            break;
        }
        checkState();
    }

    // A game that loses a click of each of its trial pairs cannot be told from one that
    // does not join round the outside. Only clicks lost as such count, not those that a
    // game ignores while it draws a join or is busy after one: they come in bursts after
    // joins, and can be waited out (ClickSeen::ringOnly is never set for them).
    int lostTrials() const {
        int lost = 0;
        for (std::size_t i = 1; i < play.seen.size(); ++i)
            lost += play.seen[i].ringOnly && (play.seen[i].lost || play.seen[i - 1].lost);
        return lost;
    }

    // The last F4, on the game's board, and the run to its stop.
    void finish() {
        for (double due = play.nextChangeAt(); due >= 0; due = play.nextChangeAt()) pass(due - fake.clockMs + 1);
        if (running()) apply({Do::f4});
        if (!fake.checked) apply({Do::autoStop});
        // A board the game can clear: one that shows the tile it holds picked loses every
        // fifth click; one that does not loses none. A game that loses the clicks after F4
        // and shows nothing of it looks as if it ignored the tool, and the tool gives up on
        // it, as it should.
        play.dropped.clear();
        if (p.mark == Mark::over)
            for (int n = play.clicksSeen + 5; n < play.clicksSeen + 20000; n += 5) play.dropped.insert(n);
        apply({Do::f4});
        // Time enough for every tile to be clicked 25 times at the pace.
        const double limit = fake.clockMs + 600.0 * 1000 + 25.0 * p.tiles * std::max(50, timerPeriod(state));
        while (running() && fake.clockMs < limit) {
            pass(std::max(1000, timerPeriod(state)));
            checkState();
        }
        if (running()) fail("still running at the end");
        if (p.ring && state.learned.known && state.learned.link == LinkRule::inside && lostTrials() >= 2)
            exempt = true;
        else if (play.hasPair())
            fail("stopped with " + std::to_string(play.tilesLeft()) + " tiles left, a pair the game would join among them");
    }
};

struct Outcome {
    std::vector<std::string> failures;
    bool exempt;
};

Outcome play(const Params& p, const std::vector<Event>& events) {
    Run run(p);
    for (const Event& e : events) {
        run.apply(e);
        if (!run.failures.empty()) break;
    }
    if (run.failures.empty()) run.finish();
    return {run.failures, run.exempt};
}

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

}  // namespace

// MORVANE_RANDOM_SEED=n replays one seed (with MORVANE_RANDOM_TRACE=1, step by step).
TEST(RandomRun, OneSeed) {
    const int seed = envInt("MORVANE_RANDOM_SEED", 0);
    if (seed == 0) GTEST_SKIP() << "MORVANE_RANDOM_SEED not set";
    std::mt19937 rng(static_cast<std::uint32_t>(seed));
    const Params p = randomParams(static_cast<std::uint32_t>(seed), rng);
    const std::vector<Event> events = randomEvents(rng);
    std::printf("%s\n", describe(p, events).c_str());
    const Outcome out = play(p, events);
    for (const std::string& f : out.failures) ADD_FAILURE() << f;
}

TEST(RandomRun, EverySeedKeepsTheRulesAndEndsWithNothingToJoin) {
    const int seeds = envInt("MORVANE_RANDOM_SEEDS", 1000);
    const std::uint32_t first = static_cast<std::uint32_t>(envInt("MORVANE_RANDOM_FIRST_SEED", 1));
    const bool summary = envInt("MORVANE_RANDOM_SUMMARY", 0) != 0;
    int exempted = 0, failed = 0;
    for (std::uint32_t seed = first; seed < first + static_cast<std::uint32_t>(seeds); ++seed) {
        std::mt19937 rng(seed);
        const Params p = randomParams(seed, rng);
        const std::vector<Event> events = randomEvents(rng);
        const Outcome out = play(p, events);
        exempted += out.exempt;
        if (out.failures.empty()) continue;
        ++failed;
        if (summary)
            std::printf("random-run failed seed %u: %s\n%s\n", seed, out.failures.front().c_str(),
                        describe(p, events).c_str());
        if (failed <= 5)
            ADD_FAILURE() << "seed " << seed << ": " << out.failures.front() << "\n" << describe(p, events);
    }
    EXPECT_EQ(failed, 0);
    std::printf("%d seeds, %d exempt: the game lost a click of each trial pair\n", seeds, exempted);
    if (summary)
        std::printf("random-run summary: first %u seeds %d failed %d exempt %d\n", first, seeds, failed, exempted);
}

// Runs that went wrong once, and the faults that the runs above met only by chance, as rows
// of the same form: the same checks, the last F4 included.
TEST(RandomRun, Replays) {
    const struct Row {
        const char* what;
        Params p;
        std::vector<Event> events;
    } rows[] = {
        {"F4 while a trial pair awaits its verdict, then F4 at 30 ms: cleared",
         {501, true, Mark::none, 0, 0, 0, 180, 2000},
         {{Do::f4}, {Do::untilTrial, 3600000}, {Do::f4}, {Do::pace, 30}}},
        {"the same with the game closed and opened again in between",
         {502, true, Mark::none, 0, 0, 0, 180, 2000},
         {{Do::f4}, {Do::untilTrial, 3600000}, {Do::reopen, 0, 77}, {Do::wait, 100}, {Do::pace, 30}}},
        {"F4 on a lobby of 5 s at the start, then F4 on the board: played as from a fresh start",
         {503, false, Mark::none, 0, 0, 5000, 100, 20},
         {{Do::f4}, {Do::wait, 5000}}},
        {"F4 on a lobby after a board was played: nothing clicked on it",
         {9, true, Mark::outside, 5, 200, 0, 8, 1},
         {{Do::f4}, {Do::f4}, {Do::f4}, {Do::reopen, 946, 260153}, {Do::f4}, {Do::f4}}},
        {"in-between pictures for 700 ms before each rearrangement",
         {504, false, Mark::none, 0, 700, 0, 60, 30},
         {}},
        {"in-between pictures for a second, at the slowest pace",
         {505, true, Mark::none, 0, 1000, 0, 40, 9999},
         {}},
        {"the hand at the mouse for 3.3 s while the game rearranges, at 3001 ms",
         {506, false, Mark::none, 0, 1100, 0, 30, 3001},
         {{Do::f4}, {Do::wait, 40000}, {Do::press, 2, 3300}}},
        {"a game that marks its selection over the picture and loses every fifth click",
         {507, false, Mark::over, 0, 0, 0, 112, 20},
         {}},
        {"a dense board, the selection marked over the picture, joined round the outside",
         {508, true, Mark::over, 0, 0, 0, 180, 30},
         {}},
        {"a selected tile that the model pairs with nothing is let go first",
         {1563, true, Mark::over, 0, 1000, 5000, 124, 1000},
         {{Do::lose, 1}, {Do::wait, 92}, {Do::wait, 849}, {Do::move, 0}, {Do::f4}, {Do::autoStop},
          {Do::wait, 3239}, {Do::move, 4}, {Do::lose, 1}, {Do::f4}}},
        {"lost clicks and F4 pressed again and again on a full board",
         {241, true, Mark::outside, 5, 0, 0, 208, 1},
         {{Do::lose, 2}, {Do::shuffle}, {Do::f4}, {Do::f4}, {Do::lose, 2}, {Do::f4},
          {Do::wait, 99}, {Do::f4}, {Do::press, 1, 1895}, {Do::lose, 1}, {Do::move, 4}, {Do::f4}}},
        {"F4 on a lobby after the game was closed and opened again: the last pair's cell is no selection",
         {201625, false, Mark::none, 10, 200, 0, 124, 1000},
         {{Do::autoStop}, {Do::shuffle}, {Do::autoStop}, {Do::wait, 1465}, {Do::f4}, {Do::wait, 2613},
          {Do::reopen, 1922, 164025}, {Do::f4}, {Do::f4}}},
        {"F4 on a lobby after F4 stopped a run on a board that began to rearrange: nothing clicked on it",
         {202335, true, Mark::over, 5, 700, 0, 128, 1},
         {{Do::f4}, {Do::wait, 62}, {Do::press, 3, 1791}, {Do::lose, 1}, {Do::f4}, {Do::shuffle},
          {Do::wait, 275}, {Do::reopen, 928, 649122}, {Do::f4}}},
        {"F4 on a lobby after a run paused by the hand was stopped and the game opened anew twice",
         {202850, true, Mark::over, 0, 1000, 0, 166, 30},
         {{Do::f4}, {Do::wait, 364}, {Do::press, 1, 508}, {Do::reopen, 0, 430644}, {Do::shuffle}, {Do::pace, 29},
          {Do::pace, 47}, {Do::f4}, {Do::reopen, 1167, 549157}, {Do::f4}}},
        {"the last F4 on a settled board clears it",
         {205928, true, Mark::outside, 10, 700, 0, 190, 10},
         {{Do::shuffle}, {Do::wait, 34}, {Do::wait, 2307}, {Do::f4}, {Do::shuffle}, {Do::lose, 2},
          {Do::lose, 2}, {Do::autoStop}, {Do::wait, 1858}}},
        {"tiles that fall, found out only after lost clicks: the pairs since read as moved",
         {1629, false, Mark::over, 5, 1000, 2000, 50, 30, 300, 0, FakeGame::Motion::down, 400, 0},
         {{Do::hint, 487, 0}, {Do::reopen, 1913, 361737}, {Do::hint, 1230, 0}, {Do::f4, 0, 0}, {Do::f4, 0, 0},
          {Do::press, 3, 1302}, {Do::wait, 349, 0}, {Do::wait, 2907, 0}, {Do::f4, 0, 0}, {Do::f4, 0, 0},
          {Do::wait, 4903, 0}, {Do::pace, 3958, 0}, {Do::press, 1, 1099}}},
        {"rows that close up, shown by the second pair after one that moved nothing",
         {1711, true, Mark::outside, 5, 0, 0, 144, 10, 0, 0, FakeGame::Motion::left, 0, 1500},
         {{Do::f4, 0, 0}, {Do::move, 0, 0}, {Do::press, 0, 939}, {Do::f4, 0, 0}, {Do::f4, 0, 0},
          {Do::personJoins, 0, 0}, {Do::wait, 221, 0}, {Do::move, 2, 0}, {Do::f4, 0, 0}, {Do::wait, 2703, 0},
          {Do::personJoins, 0, 0}, {Do::wait, 99, 0}, {Do::wait, 4817, 0}}},
        {"F4 on the person's join whose path stood still for the start's look: looked at again before the first pair",
         {1656, true, Mark::over, 0, 200, 0, 108, 100, 300, 0, FakeGame::Motion::left, 0, 0},
         {{Do::hint, 4384, 0}, {Do::hint, 4164, 0}, {Do::wait, 5893, 0}, {Do::personJoins, 0, 0}, {Do::f4, 0, 0},
          {Do::wait, 15, 0}, {Do::press, 2, 915}, {Do::pace, 2744, 0}, {Do::wait, 6, 0}, {Do::wait, 1601, 0}}},
    };
    for (const Row& row : rows) {
        const Outcome out = play(row.p, row.events);
        EXPECT_TRUE(out.failures.empty()) << row.what << ": " << (out.failures.empty() ? "" : out.failures.front());
        EXPECT_FALSE(out.exempt) << row.what;
    }
}
