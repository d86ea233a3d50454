#include "screen/TileClassifier.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "screen/GameGeometry.h"

namespace {
constexpr std::uint32_t compressedMagic = 0x033E0F0D;
constexpr std::size_t blankBelow = 80;  // a blank tile compresses to fewer bytes than this

void writeU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Cuts tile images out of one capture by copying pixel rows, which costs far less
// than a getPixel and a setPixel for each of the 163,020 tile pixels.
class TileCutter {
public:
    explicit TileCutter(const Bitmap& capture) : capture_(capture) {
        // A tile Bitmap is made at the capture's depth; without content (depth -1) that
        // fails and every tile image is empty.
        Bitmap tile;
        if (!tile.create(game::tileWidth, game::tileHeight, capture.bitDepth())) return;
        blackTile_ = tile.toBmp();  // the headers, and black where the capture has no pixel
    }

    ByteBuffer cut(std::int32_t column, std::int32_t row) const {
        if (blackTile_.empty()) return {};
        ByteBuffer image = blackTile_;
        const std::size_t tileStride = bmpStride(game::tileWidth, 24);
        std::uint8_t* tilePixels = image.data() + readU32(image.data() + 10);
        const std::int32_t x0 = game::tileLeft(column);
        const std::int32_t y0 = game::tileTop(row);
        // Only the part of the tile that lies inside the capture is copied.
        const std::int32_t from = std::max(x0, 0);
        const std::int32_t to = std::min(x0 + game::tileWidth, capture_.width());
        if (from >= to) return image;
        for (std::int32_t j = 0; j < game::tileHeight; ++j) {
            const std::uint8_t* src = capture_.row(y0 + j);
            if (!src) continue;
            // The tile is stored bottom row first.
            std::uint8_t* dst = tilePixels + static_cast<std::size_t>(game::tileHeight - 1 - j) * tileStride +
                                3 * static_cast<std::size_t>(from - x0);
            std::memcpy(dst, src + 3 * static_cast<std::size_t>(from), 3 * static_cast<std::size_t>(to - from));
        }
        return image;
    }

private:
    const Bitmap& capture_;
    ByteBuffer blackTile_;  // empty when tiles cannot be made
};

// Whether compressing the image could give fewer than 80 bytes, judged without
// compressing it. Under 80 bytes leaves at most 65 bytes (520 bits) of deflate data
// after our 8-byte header and zlib's 2-byte header and 4-byte check. Every distinct
// byte value of the input must appear in the deflate data as a literal at least once,
// since a match only repeats earlier output. Within one block those literals and the
// end-of-block code have distinct prefix codes, so n of them take at least n log2 n
// bits; a block with its own code tables spends at least 29 bits on its header, and
// the other kinds of block 8 bits per literal. Either way a distinct value costs more
// than 6 bits, so 96 of them take more than 570 bits.
bool mayCompressBelowBlank(const ByteBuffer& image) {
    constexpr int enoughDistinct = 96;
    std::array<bool, 256> seen{};
    int distinct = 0;
    for (std::uint8_t byte : image) {
        if (seen[byte]) continue;
        seen[byte] = true;
        if (++distinct >= enoughDistinct) return false;
    }
    return true;
}

// Four lanes side by side: the multiplications do not wait for one another.
std::uint64_t hashOf(const ByteBuffer& image) {
    std::uint64_t h[4] = {0x9E3779B97F4A7C15u ^ image.size(), 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u,
                          0x27D4EB2F165667C5u};
    std::size_t i = 0;
    for (; i + 32 <= image.size(); i += 32)
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, image.data() + i + 8 * lane, 8);
            h[lane] = (h[lane] ^ word) * 0xFF51AFD7ED558CCDu;
            h[lane] ^= h[lane] >> 32;
        }
    std::uint64_t out = h[0] ^ (h[1] * 3) ^ (h[2] * 5) ^ (h[3] * 7);
    for (; i < image.size(); ++i) out = (out ^ image[i]) * 0x100000001B3u;
    return out;
}

}  // namespace

bool flatPicture(const ByteBuffer& image) {
    return mayCompressBelowBlank(image) && compressData(image).size() < blankBelow;
}

ByteBuffer compressData(const ByteBuffer& data) {
    const std::size_t length = data.size();
    const std::size_t limit = length + length / 1000 + 1024;
    ByteBuffer out(8 + limit);
    writeU32(out.data(), compressedMagic);
    writeU32(out.data() + 4, static_cast<std::uint32_t>(length));
    if (length == 0) {
        out.resize(8);
        return out;
    }
    uLongf written = static_cast<uLongf>(limit);
    if (compress2(out.data() + 8, &written, data.data(), static_cast<uLong>(length),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(8 + written);
    return out;
}

ByteBuffer tileImage(const Bitmap& capture, ByteBuffer& blankPattern, std::int32_t column, std::int32_t row) {
    ByteBuffer image = TileCutter(capture).cut(column, row);
    if (blankPattern.empty() && flatPicture(image)) blankPattern = image;  // an empty image (no capture) leaves it empty
    return image;
}

bool drawnOverBlank(const ByteBuffer& image, const ByteBuffer& blank) {
    constexpr std::size_t headers = 54;
    if (image.size() != blank.size() || image.size() <= headers || image == blank) return false;
    if (!std::equal(image.begin(), image.begin() + headers, blank.begin())) return false;
    const std::uint8_t* h = image.data();
    const std::int32_t width = static_cast<std::int32_t>(readU32(h + 18));
    const std::int32_t height = static_cast<std::int32_t>(readU32(h + 22));
    const std::uint32_t offset = readU32(h + 10);
    if (h[28] != 24 || width <= 0 || height <= 0) return false;
    const std::size_t stride = bmpStride(width, 24);
    if (offset < headers || offset + stride * static_cast<std::size_t>(height) > image.size()) return false;
    // More than half of the pixels the blank's; stop as soon as that is out of reach.
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    std::int64_t same = 0, differ = 0;
    for (std::int32_t j = 0; j < height; ++j) {
        const std::uint8_t* a = image.data() + offset + stride * static_cast<std::size_t>(j);
        const std::uint8_t* b = blank.data() + offset + stride * static_cast<std::size_t>(j);
        for (std::int32_t i = 0; i < width; ++i, a += 3, b += 3) {
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) ++same;
            else if (2 * ++differ >= pixels) return false;
        }
    }
    return 2 * same > pixels;
}

bool showsNoTile(const ByteBuffer& image, const ByteBuffer& blank) {
    return image == blank || drawnOverBlank(image, blank);
}

// Every cell's image cut once; the distinct images in order of first appearance, each
// with the number of cells that show it. Unless it is known, the blank is the flat picture
// that most cells show: the empty cells, not whatever else is flat and comes first (a
// join's path drawn over a row of empty cells). A cell showing the blank, or the blank with
// something drawn over a part of it, holds no tile; every other distinct image is a kind,
// numbered on from kindCounter.
void classifyCapture(const Bitmap& capture, ByteBuffer& blankPattern, std::int32_t& kindCounter, Board& board) {
    const TileCutter cutter(capture);
    struct Distinct {
        std::uint64_t hash;
        std::int32_t cell;   // the first cell that shows it
        std::int32_t count;  // how many cells show it
        TileKind kind;
    };
    std::vector<Distinct> distinct;
    distinct.reserve(Board::cellCount);
    std::array<std::int32_t, Board::cellCount + 1> which{};
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) {
        ByteBuffer image = cutter.cut((n - 1) % Board::columns + 1, (n - 1) / Board::columns + 1);
        const std::uint64_t hash = hashOf(image);
        std::int32_t d = 0;
        while (d < static_cast<std::int32_t>(distinct.size()) &&
               !(distinct[d].hash == hash && board.cellAt(distinct[d].cell).image == image))
            ++d;
        if (d == static_cast<std::int32_t>(distinct.size())) distinct.push_back({hash, n, 0, 0});
        ++distinct[d].count;
        which[n] = d;
        board.cellAt(n).image = std::move(image);
    }
    if (blankPattern.empty()) {
        const Distinct* most = nullptr;
        for (const Distinct& d : distinct)
            if ((!most || d.count > most->count) && flatPicture(board.cellAt(d.cell).image)) most = &d;
        // An empty image (no capture) leaves it empty.
        if (most) blankPattern = board.cellAt(most->cell).image;
    }
    for (Distinct& d : distinct) d.kind = showsNoTile(board.cellAt(d.cell).image, blankPattern) ? 0 : ++kindCounter;
    for (std::int32_t n = 1; n <= Board::cellCount; ++n) board.cellAt(n).kind = distinct[which[n]].kind;
}
