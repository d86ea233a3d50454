#pragma once
// The control window's logic, the same on every platform: the pace handlers and the
// operations whose rules (events raised by writes, timer period rules) other parts
// rely on. The platform layer calls the handlers for the user's own actions.
#include <cstdint>
#include <string>

#include "control/Platform.h"

struct AppState;

// Window texts, UTF-8.
namespace text {
inline constexpr const char* initialCaption = "Morvane";
inline constexpr const char* startedCaption = "已经开始自动点击";
inline constexpr const char* stoppedCaption = "已经停止自动点击";
inline constexpr const char* gameNotFoundCaption = "未找到游戏窗口";
inline constexpr const char* gameHiddenCaption = "游戏窗口不可见";  // F4: minimised, hidden, no picture
inline constexpr const char* gameCoveredCaption = "游戏窗口被遮挡";  // F4: a window over the board
inline constexpr const char* needAdminCaption = "请以管理员身份运行 Morvane";  // F4: game has higher rights
}  // namespace text
// While started, the caption tells why the clicking pauses: control/Pause.h.

inline constexpr std::int32_t sliderMin = 1;
inline constexpr std::int32_t sliderMax = 1000;

// Writes an edit box's text (GBK bytes) and raises its text-changed event once, also
// when the text is the same; for 编辑框2 that runs onPaceTextChanged before returning.
void writeEditText(AppState& state, Control edit, const std::string& gbk);
// Moves the slider, limited to 1..1000. Raises no event.
void writeSliderPosition(AppState& state, std::int32_t position);

// The auto-click timer. Negative periods are stored as 0; writing the stored value
// again does nothing (a running timer keeps its rhythm).
std::int32_t timerPeriod(const AppState& state);
void setTimerPeriod(AppState& state, std::int32_t period);
// Takes (true) or gives back (false) what the platform holds only while auto-clicking
// runs. setTimerPeriod calls it when the timer starts and when it stops; the run gives it
// back early when it has nothing left to click. Taking or giving back twice does nothing.
void holdWhileRunning(AppState& state, bool running);

// Keyboard filter of 编辑框2: control characters, digits and "-" pass.
bool acceptPaceChar(std::uint32_t ch);

void onPaceTextChanged(AppState& state);  // 编辑框2's text changed
void onPaceSliderMoved(AppState& state);  // the user moved 滑块条1
void onFastestClicked(AppState& state);   // 按钮3
void onTestClicked(AppState& state);      // 按钮7

// The controls that are locked while auto-clicking runs, in the order they are locked.
inline constexpr Control paceControls[] = {Control::fastestButton, Control::secondsBox, Control::paceBox,
                                           Control::paceSlider};
