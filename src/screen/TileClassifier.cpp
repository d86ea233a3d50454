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

// The first image of the run that compresses below 80 bytes becomes the blank. Once
// it is known the compressed length has no effect, so it is not computed.
void learnBlank(ByteBuffer& blankPattern, const ByteBuffer& image) {
    if (blankPattern.empty() && flatPicture(image)) blankPattern = image;  // an empty image (no capture) leaves it empty
}

std::uint64_t hashOf(const ByteBuffer& image) {
    std::uint64_t h = 0x9E3779B97F4A7C15u ^ image.size();
    std::size_t i = 0;
    for (; i + 8 <= image.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, image.data() + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 32;
    }
    for (; i < image.size(); ++i) h = (h ^ image[i]) * 0x100000001B3u;
    return h;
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
    learnBlank(blankPattern, image);
    return image;
}

// tileImage for every cell in order, each given the kind of the first earlier cell with an
// equal image or a new one, with the capture's rows copied
// once, and earlier images found by hash instead of compared with every earlier cell.
void classifyCapture(const Bitmap& capture, ByteBuffer& blankPattern, std::int32_t& kindCounter, Board& board) {
    const TileCutter cutter(capture);
    // The first cell to show each distinct image so far: a later cell with that image
    // takes its kind.
    struct Seen {
        std::uint64_t hash;
        std::int32_t cell;
    };
    std::vector<Seen> seen;
    seen.reserve(Board::cellCount);
    for (std::int32_t r = 1; r <= Board::rows; ++r) {
        for (std::int32_t c = 1; c <= Board::columns; ++c) {
            const std::int32_t n = cellNumber(c, r);
            ByteBuffer image = cutter.cut(c, r);
            const std::uint64_t hash = hashOf(image);
            const Cell* same = nullptr;
            for (const Seen& s : seen)
                if (s.hash == hash && board.cellAt(s.cell).image == image) {
                    same = &board.cellAt(s.cell);
                    break;
                }
            // An image met earlier in this pass has had its chance to become the blank:
            // had it compressed below 80 bytes, the blank would be known by now.
            if (!same) learnBlank(blankPattern, image);
            Cell& cell = board.cellAt(n);
            if (image == blankPattern)
                cell.kind = 0;
            else
                cell.kind = same ? same->kind : ++kindCounter;
            cell.image = std::move(image);
            if (!same) seen.push_back({hash, n});
        }
    }
}
