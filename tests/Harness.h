#pragma once
// The control logic on the in-memory platform, with a game window whose board the
// test chooses.
#include <functional>

#include "AppState.h"
#include "CaptureBuilder.h"
#include "platform/GameGeometry.h"
#include "platform/fake/FakePlatform.h"
#include "ui/Hotkey.h"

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

    // A game window at (left, top), 800 x 600, showing kindAt(column, row) (0: blank).
    WindowHandle openGame(const std::function<int(int, int)>& kindAt, int left = 100, int top = 50) {
        game = fake.addWindow(game::windowCaption, Rect{left, top, left + 800, top + 600},
                              captureImage(800, 600, kindAt));
        return game;
    }
};
