#pragma once
// Helpers shared by the fuzz targets: a check that turns a broken property into a
// crash libFuzzer records, and BMP reading and writing of our own so that the
// targets do not judge Bitmap by Bitmap.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screen/Bitmap.h"

// Harness code: kept out of the coverage the fuzzer steers by, and cheap to run.
#define FUZZ_HARNESS __attribute__((no_sanitize("coverage")))

#define FUZZ_CHECK(condition)                                                           \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__,    \
                         #condition);                                                   \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

namespace fuzz {

FUZZ_HARNESS inline std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
FUZZ_HARNESS inline std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
FUZZ_HARNESS inline void writeU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
FUZZ_HARNESS inline void writeU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Reads fixed-size values from the end of the input, so the front can stay a file.
class TailReader {
public:
    TailReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return size_ == 0; }
    std::uint8_t byte() {
        if (size_ == 0) return 0;
        return data_[--size_];
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return v;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Reads from the front; past the end everything reads as zero.
class HeadReader {
public:
    HeadReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t left() const { return size_ - pos_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t u16() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }
    std::uint32_t colour() {
        const std::uint32_t r = byte(), g = byte(), b = byte();
        return b << 16 | g << 8 | r;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A 24-bit bottom-up BMP file with no colour table, read and written in place.
// Colours are 0x00BBGGRR, y counts from the top; outside the image reads give 0 and
// writes do nothing.
class Bmp24 {
public:
    FUZZ_HARNESS Bmp24(std::int32_t width, std::int32_t height)
        : width_(width), height_(height), stride_((static_cast<std::size_t>(width) * 3 + 3) / 4 * 4),
          bytes_(54 + stride_ * static_cast<std::size_t>(height), 0) {
        std::uint8_t* o = bytes_.data();
        o[0] = 'B';
        o[1] = 'M';
        writeU32(o + 2, static_cast<std::uint32_t>(bytes_.size()));
        writeU32(o + 10, 54);
        writeU32(o + 14, 40);
        writeU32(o + 18, static_cast<std::uint32_t>(width));
        writeU32(o + 22, static_cast<std::uint32_t>(height));
        writeU16(o + 26, 1);
        writeU16(o + 28, 24);
    }

    FUZZ_HARNESS void put(std::int32_t x, std::int32_t y, std::uint32_t colour) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        std::uint8_t* p = at(x, y);
        p[0] = static_cast<std::uint8_t>(colour >> 16);  // blue
        p[1] = static_cast<std::uint8_t>(colour >> 8);   // green
        p[2] = static_cast<std::uint8_t>(colour);        // red
    }

    // Every pixel in one colour: the first row pixel by pixel, the others copied.
    FUZZ_HARNESS void fill(std::uint32_t colour) {
        for (std::int32_t x = 0; x < width_; ++x) put(x, 0, colour);
        const std::uint8_t* first = at(0, 0);
        for (std::int32_t y = 1; y < height_; ++y) std::memcpy(at(0, y), first, stride_);
    }

    const ByteBuffer& bytes() const { return bytes_; }

private:
    FUZZ_HARNESS std::uint8_t* at(std::int32_t x, std::int32_t y) {
        return bytes_.data() + 54 + static_cast<std::size_t>(height_ - 1 - y) * stride_ +
               3 * static_cast<std::size_t>(x);
    }

    std::int32_t width_, height_;
    std::size_t stride_;
    ByteBuffer bytes_;
};

// Reads the pixels of a BMP file that Bitmap accepted, straight from its bytes.
class BmpReader {
public:
    FUZZ_HARNESS explicit BmpReader(const ByteBuffer& file)
        : data_(file.data()),
          offset_(readU32(file.data() + 10)),
          width_(static_cast<std::int32_t>(readU32(file.data() + 18))),
          height_(static_cast<std::int32_t>(readU32(file.data() + 22))),
          stride_((static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4) {}

    FUZZ_HARNESS std::uint32_t get(std::int32_t x, std::int32_t y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        const std::uint8_t* p = data_ + offset_ + static_cast<std::size_t>(height_ - 1 - y) * stride_ +
                                3 * static_cast<std::size_t>(x);
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }

private:
    const std::uint8_t* data_;
    std::size_t offset_;
    std::int32_t width_, height_;
    std::size_t stride_;
};

}  // namespace fuzz
