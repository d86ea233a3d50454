// The capture of a window, or of the screen, as the bytes of a 24-bit BMP file.
#include "platform/win32/Win32Platform.h"

#include "platform/win32/ScopedWin.h"

#include <cstddef>
#include <cstring>
#include <limits>

using win::asHwnd;

// Copies the pixels into a bitmap of its own, has GetDIBits turn them into 24-bit rows, then
// writes the file headers in front. A null handle means the primary screen. Every failure checked
// here returns an empty buffer, never a partial file.
ByteBuffer Win32Platform::captureWindowImage(WindowHandle handle) {
    HWND window = asHwnd(handle);
    int width = 0;
    int height = 0;
    if (window) {
        RECT r;
        if (!IsWindow(window) || !GetWindowRect(window, &r)) return {};
        width = r.right - r.left;
        height = r.bottom - r.top;
    } else {
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }
    if (width <= 0 || height <= 0) return {};

    // The whole outer window, frame and caption bar included; or the primary screen.
    win::ScopedWindowDC source =
        window ? win::ScopedWindowDC::ofWholeWindow(window) : win::ScopedWindowDC::screen();
    if (!source) return {};
    win::ScopedMemoryDC memory(source.get());
    win::ScopedGdiObject<HBITMAP> copy(CreateCompatibleBitmap(source.get(), width, height));
    if (!memory || !copy) return {};
    {
        win::ScopedSelection selected(memory.get(), copy.get());
        if (!selected) return {};
        if (!BitBlt(memory.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY)) return {};
    }  // GetDIBits wants the bitmap out of every DC

    constexpr std::size_t fileHeaderSize = 14;
    constexpr std::size_t infoHeaderSize = sizeof(BITMAPINFOHEADER);
    constexpr std::size_t pixelOffset = fileHeaderSize + infoHeaderSize;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 120 bits, and (120 + 31) /
    // 32 * 4 gives 16 bytes for 15 bytes of colour.
    const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
    const std::size_t imageSize = stride * static_cast<std::size_t>(height);
    // The file header holds the total size in 32 bits, so a larger image is turned down before the
    // narrowing cast below could cut it.
    if (pixelOffset + imageSize > std::numeric_limits<std::uint32_t>::max()) return {};

    struct {
        BITMAPINFOHEADER header;
        RGBQUAD spare[4];  // room in case a driver writes masks or colours after the header
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;  // positive: bottom row first
    info.header.biPlanes = 1;
    info.header.biBitCount = 24;
    info.header.biCompression = BI_RGB;

    ByteBuffer bytes(pixelOffset + imageSize);
    // The rows go straight to their final place, behind the room left for both headers.
    const int rows = GetDIBits(memory.get(), copy.get(), 0, static_cast<UINT>(height),
                               bytes.data() + pixelOffset,
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    if (rows <= 0) return {};

    const auto put16 = [&](std::size_t at, std::uint16_t value) {
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    // Lowest byte first, as the format wants, and byte by byte because offsets 2, 6 and 10 are not
    // multiples of 4.
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put16(0, 0x4D42);  // "BM"
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(6, 0);
    put32(10, static_cast<std::uint32_t>(pixelOffset));
    // Copies the info header without the spare entries, so the pixels follow directly at offset 14
    // + 40 = 54.
    std::memcpy(bytes.data() + fileHeaderSize, &info.header, infoHeaderSize);
    return bytes;
}
