#pragma once
// Helpers for the Windows tests: a top-level window that shows a known picture and
// records the clicks it receives, and waiting on a condition while messages flow.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace wintest {

// Handles this thread's messages until `done` holds or `timeoutMs` has passed.
inline bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

inline void pumpFor(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

// The picture is given in outer coordinates: (0, 0) is the window's outer top-left
// corner, as a capture of the whole window sees it. Colours are 0x00BBGGRR.
using Picture = std::function<COLORREF(int outerX, int outerY)>;

struct Click {
    int x, y;      // outer coordinates
    bool left;     // WM_LBUTTONDOWN (else WM_RBUTTONDOWN)
    bool operator==(const Click&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Click& c) {
    return out << "(" << c.x << "," << c.y << (c.left ? ")" : " right)");
}

class PictureWindow {
public:
    PictureWindow(const std::wstring& caption, int left, int top, int outerWidth,
                  int outerHeight, DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU)
        : picture_([](int, int) -> COLORREF { return RGB(64, 96, 128); }) {
        registerClass();
        window_ = CreateWindowExW(0, className(), caption.c_str(), style, left, top, outerWidth,
                                  outerHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        render();
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
        UpdateWindow(window_);
    }
    ~PictureWindow() {
        if (window_) DestroyWindow(window_);
        if (bitmap_) DeleteObject(bitmap_);
    }
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    HWND handle() const { return window_; }

    // Where the client area starts, seen from the outer top-left corner.
    POINT clientOffset() const {
        RECT outer;
        GetWindowRect(window_, &outer);
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        return POINT{origin.x - outer.left, origin.y - outer.top};
    }

    void setPicture(Picture picture) {
        picture_ = std::move(picture);
        render();
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
    COLORREF expected(int outerX, int outerY) const { return picture_(outerX, outerY); }

    std::vector<Click> clicks;

private:
    static const wchar_t* className() { return L"MorvaneTestPicture"; }
    static void registerClass() {
        static bool done = false;
        if (done) return;
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = className();
        RegisterClassW(&wc);
        done = true;
    }

    void render() {
        RECT client;
        GetClientRect(window_, &client);
        const int w = client.right, h = client.bottom;
        if (w <= 0 || h <= 0) return;
        if (bitmap_) DeleteObject(bitmap_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const POINT off = clientOffset();
        auto* px = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = picture_(x + off.x, y + off.y);
                px[y * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        width_ = w;
        height_ = h;
    }

    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
            static_cast<PictureWindow*>(cs->lpCreateParams)->window_ = hwnd;
        }
        auto* self = reinterpret_cast<PictureWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
        switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (self->bitmap_) {
                HDC mem = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(mem, self->bitmap_);
                BitBlt(dc, 0, 0, self->width_, self->height_, mem, 0, 0, SRCCOPY);
                SelectObject(mem, old);
                DeleteDC(mem);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: {
            const POINT off = self->clientOffset();
            self->clicks.push_back(Click{static_cast<short>(LOWORD(lp)) + off.x,
                                         static_cast<short>(HIWORD(lp)) + off.y,
                                         msg == WM_LBUTTONDOWN});
            return 0;
        }
        case WM_NCDESTROY:
            self->window_ = nullptr;
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    HWND window_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    int width_ = 0, height_ = 0;
    Picture picture_;
};

// Points this program's import of `function` from `dll` at `replacement` while it lives.
// The platform layer is linked into the test program and calls through these imports.
class ImportPatch {
public:
    ImportPatch(const char* dll, const char* function, void* replacement) {
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + table.VirtualAddress); d->Name; ++d) {
            if (_stricmp(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
            const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
            for (; d->OriginalFirstThunk && names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                const auto* named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) == 0)
                    slot_ = reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
        if (!slot_) return;
        original_ = *slot_;
        write(replacement);
    }
    ~ImportPatch() {
        if (slot_) write(original_);
    }
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    bool applied() const { return slot_ != nullptr; }
    void* original() const { return original_; }

private:
    void write(void* value) {
        DWORD was = 0;
        VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &was);
        *slot_ = value;
        VirtualProtect(slot_, sizeof(void*), was, &was);
    }
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

// A colour that differs from pixel to pixel, the same for the same (x, y) everywhere.
inline COLORREF noise(int x, int y, std::uint32_t seed = 0) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                      static_cast<std::uint32_t>(y) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & 0x00FFFFFFu;
}

}  // namespace wintest
