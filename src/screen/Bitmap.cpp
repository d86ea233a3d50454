/*
 * Holds one uncompressed 24-bit image in memory and converts it from and to the bytes of a BMP
 * file. create and loadBmp both clear first and set hasContent_ last, so a refused call leaves an
 * empty bitmap, not the previous image. Pixel reads and writes go through pixelAt, which does the
 * bounds check and the row flip. toBmp puts a new file header before the kept info header, colour
 * table and rows.
 */
#include "screen/Bitmap.h"

#include <cstring>

namespace {

// Built byte by byte, lowest first, so neither the alignment of p nor the byte order of the
// machine matters.
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void writeU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
void writeU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t infoHeaderSize = 40;
constexpr std::size_t headersSize = fileHeaderSize + infoHeaderSize;  // 54

}  // namespace

void Bitmap::clear() {
    hasContent_ = false;
    width_ = height_ = 0;
    depth_ = 0;
    header_.fill(0);
    // Swapping with a temporary hands the old storage over to be freed at once.
    ByteBuffer().swap(colourTable_);
    ByteBuffer().swap(pixels_);
}

std::size_t Bitmap::stride() const { return bmpStride(width_, depth_); }

bool Bitmap::create(std::int32_t width, std::int32_t height, std::int32_t depth) {
    clear();
    if (depth != 24 || width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    depth_ = 24;
    // Offsets count from the info header, so the width at 4 ends up at byte 18 of the file.
    writeU32(&header_[0], infoHeaderSize);
    writeU32(&header_[4], static_cast<std::uint32_t>(width));
    writeU32(&header_[8], static_cast<std::uint32_t>(height));
    writeU16(&header_[12], 1);
    writeU16(&header_[14], 24);
    // compression, image size, resolutions and colour counts stay 0
    pixels_.assign(stride() * static_cast<std::size_t>(height), 0);
    hasContent_ = true;
    return true;
}

bool Bitmap::loadBmp(const ByteBuffer& bytes) {
    clear();
    const std::size_t n = bytes.size();
    if (n < headersSize) return false;
    const std::uint8_t* b = bytes.data();
    if (b[0] != 'B' || b[1] != 'M') return false;
    // The stated size may be below n, since trailing bytes are tolerated, but not above it.
    if (readU32(b + 2) > n) return false;
    const std::uint8_t* info = b + fileHeaderSize;
    if (readU32(info) != infoHeaderSize) return false;
    const std::uint32_t pixelOffset = readU32(b + 10);
    // The pixel rows must start after the headers and leave at least one byte.
    if (pixelOffset < headersSize || pixelOffset >= n) return false;
    if (readU32(info + 16) != 0) return false;  // compressed

    // Only what getPixel, setPixel and toBmp can then use safely: 24 bits, one plane,
    // bottom-up rows, and every row present.
    const std::int32_t width = static_cast<std::int32_t>(readU32(info + 4));
    const std::int32_t height = static_cast<std::int32_t>(readU32(info + 8));
    if (readU16(info + 12) != 1 || readU16(info + 14) != 24) return false;
    if (width <= 0 || height <= 0) return false;
    // Multiplied in 64 bits, and n - pixelOffset cannot wrap because the offset was checked to be
    // below n.
    const std::uint64_t needed = static_cast<std::uint64_t>(bmpStride(width, 24)) *
                                 static_cast<std::uint64_t>(height);
    if (needed > n - pixelOffset) return false;

    width_ = width;
    height_ = height;
    depth_ = 24;
    std::memcpy(header_.data(), info, infoHeaderSize);
    // Whatever lies between the headers and the pixels is kept as it is: a pixel offset of 62
    // gives 8 bytes, 54 gives none.
    colourTable_.assign(b + headersSize, b + pixelOffset);
    // May take in bytes after the last row; toBmp leaves those out.
    pixels_.assign(b + pixelOffset, b + n);
    hasContent_ = true;
    return true;
}

std::int16_t Bitmap::bitDepth() const {
    return hasContent_ ? static_cast<std::int16_t>(depth_) : static_cast<std::int16_t>(-1);
}

const std::uint8_t* Bitmap::pixelAt(std::int32_t x, std::int32_t y) const {
    if (!hasContent_ || x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    // Rows are stored bottom-up: with height 3, y = 0 is stored row 2 and y = 2 is stored row 0.
    const std::size_t row = static_cast<std::size_t>(height_ - 1 - y);
    return pixels_.data() + row * stride() + 3 * static_cast<std::size_t>(x);
}

const std::uint8_t* Bitmap::row(std::int32_t y) const { return pixelAt(0, y); }

Colour Bitmap::getPixel(std::int32_t x, std::int32_t y) const {
    const std::uint8_t* p = pixelAt(x, y);
    if (!p) return 0;
    // Stored as blue, green, red; bytes 0x10, 0x20, 0x30 give 0x102030, red lowest. A point
    // outside also gives 0, the same as black.
    return static_cast<Colour>(p[0]) << 16 | static_cast<Colour>(p[1]) << 8 | p[2];
}

bool Bitmap::setPixel(std::int32_t x, std::int32_t y, Colour colour) {
    std::uint8_t* p = const_cast<std::uint8_t*>(pixelAt(x, y));
    if (!p) return false;
    p[0] = static_cast<std::uint8_t>(colour >> 16);  // blue
    p[1] = static_cast<std::uint8_t>(colour >> 8);   // green
    p[2] = static_cast<std::uint8_t>(colour);        // red
    return true;
}

ByteBuffer Bitmap::toBmp() const {
    if (!hasContent_) return {};
    const std::size_t pixelBytes = stride() * static_cast<std::size_t>(height_);
    const std::size_t offset = headersSize + colourTable_.size();
    ByteBuffer out(offset + pixelBytes);
    std::uint8_t* o = out.data();
    o[0] = 'B';
    o[1] = 'M';
    writeU32(o + 2, static_cast<std::uint32_t>(out.size()));
    writeU32(o + 10, static_cast<std::uint32_t>(offset));
    std::memcpy(o + fileHeaderSize, header_.data(), infoHeaderSize);
    if (!colourTable_.empty()) std::memcpy(o + headersSize, colourTable_.data(), colourTable_.size());
    std::memcpy(o + offset, pixels_.data(), pixelBytes);
    return out;
}
