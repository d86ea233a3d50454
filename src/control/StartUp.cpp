#include "control/StartUp.h"

#include "control/AppState.h"
#include "control/ControlWindow.h"
#include "control/StartStop.h"
#include "utils/FatalError.h"

int startUp(AppState& state, Platform& platform) {
    state.platform = &platform;
    platform.prepareUi();
    state.controls = platform.createControlWindow();
    if (!state.controls) fatalError("无法创建控制窗口");  // "the control window cannot be created"
    onWindowCreated(state);  // before the window is first shown
    platform.showControlWindow();
    platform.runMessageLoop();
    // Normal exit only: a fatal error ends the process without coming back here.
    cleanUp(state);
    return 0;
}

void cleanUp(AppState& state) {
    // The window closed while auto-clicking ran: its timer died with it, and what the
    // platform held for the clicking is given back here.
    if (state.run.timerPeriod != 0 && state.platform) holdWhileRunning(state, false);
    state.run.timerPeriod = 0;
    state.reading.board.clear();
    state.game.targetRect = {};
    state.reading.screenImage.clear();
    ByteBuffer().swap(state.reading.blankPattern);
    state.controls = nullptr;
}
