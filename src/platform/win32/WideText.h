#pragma once
// Text across the W API: the tool hands texts over as UTF-8 (captions) or GBK bytes
// (the pace fields), Windows wants UTF-16.
#include "platform/win32/ScopedWin.h"

#include <string>

namespace win {

constexpr UINT gbkCodePage = 936;

std::wstring toWide(UINT codePage, const std::string& bytes);
// No best-fit mapping: a character that GBK lacks must not turn into a look-alike digit
// on its way to the pace conversions. Full-width digits exist in GBK (A3 B0..A3 B9) and
// keep their two bytes.
std::string wideToGbk(const std::wstring& wide);
std::wstring windowText(HWND window);

}  // namespace win
