#pragma once
// The control logic on the in-memory platform, with a game window whose board the
// test chooses.
#include <gtest/gtest.h>

#include <functional>

#include "control/AppState.h"
#include "control/BetweenReadings.h"
#include "control/ControlWindow.h"
#include "CaptureBuilder.h"
#include "GameFacts.h"
#include "platform/fake/FakePlatform.h"
#include "control/StartStop.h"

// Named here, not taken from the tool's own list: a start locks exactly 按钮3, 编辑框1,
// 编辑框2 and 滑块条1, a stop unlocks them, and 选择框1 and the labels are never locked.
inline constexpr Control lockedWhileRunning[] = {Control::fastestButton, Control::secondsBox, Control::paceBox,
                                                 Control::paceSlider};
inline constexpr Control neverLocked[] = {Control::autoStopBox, Control::hintLabel, Control::unitsLabel, Control::hotkeyLabel};

// Whether the pace controls are all locked (`locked`) or all usable, and the others usable.
inline ::testing::AssertionResult paceControlsLocked(FakePlatform& fake, bool locked) {
    for (Control c : lockedWhileRunning)
        if (fake.disabled[c] != locked)
            return ::testing::AssertionFailure() << "control " << static_cast<int>(c) << " is "
                                                 << (locked ? "usable" : "locked");
    for (Control c : neverLocked)
        if (fake.disabled[c])
            return ::testing::AssertionFailure() << "control " << static_cast<int>(c) << " is locked";
    return ::testing::AssertionSuccess();
}

struct Harness {
    AppState state;
    FakePlatform fake{state};
    WindowHandle game = nullptr;

    // The tool as start-up leaves it: window created and placed, F4 registered.
    Harness() {
        state.platform = &fake;
        state.controls = fake.createControlWindow();
        onWindowCreated(state);
    }

    // F4 as the person presses it; one that starts also waits the short while in which the
    // start reads a still game (it waits for two captures that agree). It stops right after
    // the wake-up that took the reading, before a tick due at that moment.
    void f4() {
        fake.pressF4();
        for (int wakes = 0; timerPeriod(state) != 0 && state.between.phase == Phase::starting && wakes < 40; ++wakes) {
            const double at = fake.wakeAt;
            if (at < 0) break;
            fake.advance(std::max(0.0, at - fake.clockMs - 0.5));
            if (fake.wakeAt != at) continue;  // a tick moved it
            fake.clockMs = at;
            fake.wakeAt = -1;
            onWake(state);
        }
    }

    // A game window at (left, top), 800 x 600, showing kindAt(column, row) (0: blank).
    WindowHandle openGame(const std::function<int(int, int)>& kindAt, int left = 100, int top = 50) {
        game = fake.addWindow(facts::caption, Rect{left, top, left + 800, top + 600},
                              captureImage(800, 600, kindAt));
        return game;
    }
};
