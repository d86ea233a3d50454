// Bitmap::loadBmp on arbitrary bytes, then pixel reads and writes at points taken
// from the end of the same input, and the serialization back to BMP bytes.
// Pixels are judged against the raw input bytes, not against Bitmap itself.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "screen/Bitmap.h"

namespace {

// A point near the image most of the time, anywhere in 32 bits otherwise.
std::int32_t coordinate(fuzz::TailReader& tail, std::int32_t extent) {
    const std::uint8_t mode = tail.byte();
    const std::uint32_t raw = tail.u32();
    if (mode & 1) return static_cast<std::int32_t>(raw);
    const std::int64_t span = static_cast<std::int64_t>(extent) + 2;  // -1 .. extent
    return static_cast<std::int32_t>(static_cast<std::int64_t>(raw % span) - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteBuffer input(data, data + size);
    Bitmap bitmap;
    const bool loaded = bitmap.loadBmp(input);

    if (!loaded) {
        FUZZ_CHECK(bitmap.empty());
        FUZZ_CHECK(bitmap.bitDepth() == -1);
        FUZZ_CHECK(bitmap.width() == 0 && bitmap.height() == 0);
        FUZZ_CHECK(bitmap.getPixel(0, 0) == 0);
        FUZZ_CHECK(!bitmap.setPixel(0, 0, 0xFFFFFF));
        FUZZ_CHECK(bitmap.toBmp().empty());
        return 0;
    }

    // Accepted: the header says what was promised, and every row is inside the input.
    FUZZ_CHECK(!bitmap.empty());
    FUZZ_CHECK(bitmap.bitDepth() == 24);
    FUZZ_CHECK(size >= 54 && data[0] == 'B' && data[1] == 'M');
    const std::int32_t width = static_cast<std::int32_t>(fuzz::readU32(data + 18));
    const std::int32_t height = static_cast<std::int32_t>(fuzz::readU32(data + 22));
    FUZZ_CHECK(width > 0 && height > 0);
    FUZZ_CHECK(bitmap.width() == width && bitmap.height() == height);
    FUZZ_CHECK(fuzz::readU16(data + 28) == 24 && fuzz::readU32(data + 30) == 0);
    const std::uint64_t pixelOffset = fuzz::readU32(data + 10);
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    const std::uint64_t pixelBytes = stride * static_cast<std::uint64_t>(height);
    FUZZ_CHECK(pixelOffset >= 54 && pixelOffset + pixelBytes <= size);

    // What serializing must give: the input up to the last pixel row, with the size
    // field rewritten and the reserved field zeroed.
    ByteBuffer expected(data, data + pixelOffset + pixelBytes);
    fuzz::writeU32(expected.data() + 2, static_cast<std::uint32_t>(expected.size()));
    fuzz::writeU32(expected.data() + 6, 0);
    FUZZ_CHECK(bitmap.toBmp() == expected);

    auto rawPixel = [&](std::int32_t x, std::int32_t y) -> std::uint8_t* {
        return expected.data() + pixelOffset +
               static_cast<std::uint64_t>(height - 1 - y) * stride + 3 * static_cast<std::uint64_t>(x);
    };

    fuzz::TailReader tail(data, size);
    for (int step = 0; step < 8 && !tail.empty(); ++step) {
        const std::int32_t x = coordinate(tail, width);
        const std::int32_t y = coordinate(tail, height);
        const bool inside = x >= 0 && y >= 0 && x < width && y < height;
        std::uint32_t want = 0;
        if (inside) {
            const std::uint8_t* p = rawPixel(x, y);
            want = static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        }
        FUZZ_CHECK(bitmap.getPixel(x, y) == want);

        const Colour colour = tail.u32();  // the top byte is not part of a pixel
        FUZZ_CHECK(bitmap.setPixel(x, y, colour) == inside);
        if (inside) {
            std::uint8_t* p = rawPixel(x, y);
            p[0] = static_cast<std::uint8_t>(colour >> 16);
            p[1] = static_cast<std::uint8_t>(colour >> 8);
            p[2] = static_cast<std::uint8_t>(colour);
            FUZZ_CHECK(bitmap.getPixel(x, y) == (colour & 0xFFFFFF));
        }
    }
    FUZZ_CHECK(bitmap.bitDepth() == 24);
    const ByteBuffer written = bitmap.toBmp();
    FUZZ_CHECK(written == expected);

    // What toBmp writes loads again and serializes to the very same bytes.
    Bitmap again;
    FUZZ_CHECK(again.loadBmp(written));
    FUZZ_CHECK(again.width() == width && again.height() == height && again.bitDepth() == 24);
    FUZZ_CHECK(again.toBmp() == written);
    return 0;
}
