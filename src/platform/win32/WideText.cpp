/*
 * Converts text between a Windows code page and UTF-16 and reads window titles; an empty result
 * stands for empty input and for failure alike.
 */
#include "platform/win32/WideText.h"

#include <cstddef>
#include <limits>

namespace win {

std::wstring toWide(UINT codePage, const std::string& bytes) {
    if (bytes.empty()) return {};
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
    const int length = static_cast<int>(bytes.size());
    // The explicit length keeps embedded nulls and leaves the terminator out of the count.
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
    return wide;
}

std::string wideToGbk(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = static_cast<int>(wide.size());
    // A character GBK lacks becomes the default character, not a lookalike.
    const int needed = WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                           length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(gbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, bytes.data(),
                        needed, nullptr, nullptr);
    return bytes;
}

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One more for the terminator GetWindowTextW writes: a 5-character title needs 6.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    // The earlier length may exceed what was copied, so this cuts the terminator and any unused
    // tail.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace win
