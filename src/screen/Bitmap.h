#pragma once
// An in-memory raster image, empty or with content, serialized to BMP bytes exactly
// as the classifier compares them. Only 24 bits per pixel is supported: every image
// this tool makes or captures has that depth.
#include <array>
#include <cstdint>

#include "utils/ByteBuffer.h"

using Colour = std::uint32_t;  // 0x00BBGGRR

class Bitmap {
public:
    // Releases any content, then makes a width x height image of zero bytes.
    // Fails (and leaves the Bitmap empty) for a depth other than 24 or a size <= 0.
    bool create(std::int32_t width, std::int32_t height, std::int32_t depth);

    // Releases any content, then takes the bytes of a BMP file. Accepts only what it
    // can read safely afterwards: a 40-byte header, 24 bits, uncompressed, positive
    // width and height, and pixel data of at least stride x height bytes.
    bool loadBmp(const ByteBuffer& bytes);

    std::int16_t bitDepth() const;  // -1 when empty
    bool empty() const { return !hasContent_; }
    std::int32_t width() const { return hasContent_ ? width_ : 0; }
    std::int32_t height() const { return hasContent_ ? height_ : 0; }

    Colour getPixel(std::int32_t x, std::int32_t y) const;  // 0 outside or when empty
    bool setPixel(std::int32_t x, std::int32_t y, Colour colour);

    ByteBuffer toBmp() const;  // empty when the Bitmap is empty

    // The stored bytes of picture row y (3 bytes a pixel, blue first), nullptr outside
    // the picture or when empty. For readers that copy whole rows.
    const std::uint8_t* row(std::int32_t y) const;

    void clear();

private:
    std::size_t stride() const;
    const std::uint8_t* pixelAt(std::int32_t x, std::int32_t y) const;

    bool hasContent_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint16_t depth_ = 0;
    std::array<std::uint8_t, 40> header_{};
    ByteBuffer colourTable_;  // whatever a loaded file had between the headers and its pixels
    ByteBuffer pixels_;       // bottom row first; a loaded file may bring extra bytes along
};

// BMP stride: the row's pixel bytes rounded up to a multiple of 4.
constexpr std::size_t bmpStride(std::int64_t width, std::int64_t bitsPerPixel) {
    return static_cast<std::size_t>((bitsPerPixel * width + 31) / 32 * 4);
}
