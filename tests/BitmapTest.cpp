#include "screen/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
std::uint32_t u32At(const ByteBuffer& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
void putU32(ByteBuffer& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
ByteBuffer tileBytes() {
    Bitmap tile;
    tile.create(26, 30, 24);
    return tile.toBmp();
}
}  // namespace

TEST(Bitmap, TileSerializesTo2454Bytes) {
    const ByteBuffer b = tileBytes();
    ASSERT_EQ(b.size(), 2454u);
    const ByteBuffer head(b.begin(), b.begin() + 54);
    const ByteBuffer expected = {
        'B', 'M', 0x96, 0x09, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,  // file header
        40, 0, 0, 0, 26, 0, 0, 0, 30, 0, 0, 0, 1, 0, 24, 0,     // size, width, height, planes, depth
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(head, expected);
    for (std::size_t i = 54; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(Bitmap, PixelsArePlacedBottomRowFirstAsBlueGreenRed) {
    Bitmap tile;
    tile.create(26, 30, 24);
    const Colour c = 0x112233;  // blue 11, green 22, red 33
    EXPECT_TRUE(tile.setPixel(0, 0, 0xFF000000 | c));  // the top byte is ignored
    EXPECT_TRUE(tile.setPixel(25, 29, 0x0A0B0C));
    const ByteBuffer b = tile.toBmp();
    EXPECT_EQ(b[2374], 0x11);  // 54 + 29 * 80: the last stored row is the top one
    EXPECT_EQ(b[2375], 0x22);
    EXPECT_EQ(b[2376], 0x33);
    EXPECT_EQ(b[54 + 75], 0x0A);  // bottom-right pixel: first stored row, byte 3 * 25
    EXPECT_EQ(b[54 + 78], 0);     // padding stays 0
    EXPECT_EQ(tile.getPixel(0, 0), c);
    EXPECT_EQ(tile.getPixel(25, 29), 0x0A0B0Cu);
}

TEST(Bitmap, OutsideAndEmptyAreHarmless) {
    Bitmap tile;
    tile.create(26, 30, 24);
    const ByteBuffer before = tile.toBmp();
    struct Point { int x, y; };
    for (Point p : {Point{26, 0}, Point{0, 30}, Point{-1, 0}, Point{0, -1}}) {
        EXPECT_FALSE(tile.setPixel(p.x, p.y, 0x123456));
        EXPECT_EQ(tile.getPixel(p.x, p.y), 0u);
    }
    EXPECT_EQ(tile.toBmp(), before);

    Bitmap empty;
    EXPECT_EQ(empty.bitDepth(), -1);
    EXPECT_EQ(empty.getPixel(0, 0), 0u);
    EXPECT_FALSE(empty.setPixel(0, 0, 1));
    EXPECT_TRUE(empty.toBmp().empty());
}

TEST(Bitmap, CreateWithUnsupportedDepthLeavesItEmpty) {
    Bitmap bitmap;
    bitmap.create(26, 30, 24);
    EXPECT_FALSE(bitmap.create(26, 30, -1));
    EXPECT_EQ(bitmap.bitDepth(), -1);
    EXPECT_TRUE(bitmap.toBmp().empty());
    EXPECT_FALSE(bitmap.create(26, 30, 8));
    EXPECT_FALSE(bitmap.create(0, 30, 24));
}

TEST(Bitmap, LoadOfSerializedBytesRoundTrips) {
    Bitmap source;
    source.create(31, 7, 24);  // stride 96: 93 pixel bytes and 3 padding
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 31; ++x) source.setPixel(x, y, static_cast<Colour>(x * 7919 + y * 104729));
    const ByteBuffer bytes = source.toBmp();
    Bitmap loaded;
    ASSERT_TRUE(loaded.loadBmp(bytes));
    EXPECT_EQ(loaded.bitDepth(), 24);
    EXPECT_EQ(loaded.width(), 31);
    EXPECT_EQ(loaded.height(), 7);
    EXPECT_EQ(loaded.getPixel(30, 6), source.getPixel(30, 6));
    EXPECT_EQ(loaded.toBmp(), bytes);
}

TEST(Bitmap, LoadKeepsTheFileHeaderAndDropsExtraBytesOnSerializing) {
    ByteBuffer bytes = tileBytes();
    putU32(bytes, 14 + 20, 2400);  // image size, as a capture fills it in
    putU32(bytes, 14 + 24, 3780);  // a resolution
    ByteBuffer withTail = bytes;
    withTail.insert(withTail.end(), {9, 9, 9});
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.loadBmp(withTail));
    EXPECT_EQ(bitmap.toBmp(), bytes);
}

TEST(Bitmap, LoadRefusesWhatItCannotReadSafely) {
    const ByteBuffer good = tileBytes();
    struct Case { const char* name; ByteBuffer bytes; };
    auto with = [&](auto change) { ByteBuffer b = good; change(b); return b; };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than the headers", ByteBuffer(good.begin(), good.begin() + 53)},
        {"not BM", with([](ByteBuffer& b) { b[1] = 'A'; })},
        {"file size beyond the bytes", with([](ByteBuffer& b) { putU32(b, 2, 2455); })},
        {"other header size", with([](ByteBuffer& b) { putU32(b, 14, 108); })},
        {"pixel offset at the end", with([](ByteBuffer& b) { putU32(b, 10, 2454); })},
        {"pixel offset inside the headers", with([](ByteBuffer& b) { putU32(b, 10, 20); })},
        {"compressed", with([](ByteBuffer& b) { putU32(b, 14 + 16, 1); })},
        {"rows missing", ByteBuffer(good.begin(), good.end() - 1)},
        {"8 bits", with([](ByteBuffer& b) { b[14 + 14] = 8; })},
        {"top-down rows", with([](ByteBuffer& b) { putU32(b, 14 + 8, static_cast<std::uint32_t>(-30)); })},
        {"zero width", with([](ByteBuffer& b) { putU32(b, 14 + 4, 0); })},
        {"huge height", with([](ByteBuffer& b) { putU32(b, 14 + 8, 0x7FFFFFFF); })},
        {"huge width", with([](ByteBuffer& b) { putU32(b, 14 + 4, 0x7FFFFFFF); })},
    };
    for (const Case& c : cases) {
        Bitmap bitmap;
        bitmap.create(26, 30, 24);
        EXPECT_FALSE(bitmap.loadBmp(c.bytes)) << c.name;
        EXPECT_EQ(bitmap.bitDepth(), -1) << c.name;  // the previous picture is gone as well
        EXPECT_EQ(bitmap.getPixel(0, 0), 0u) << c.name;
        EXPECT_TRUE(bitmap.toBmp().empty()) << c.name;
    }
    // The file-size field may be smaller than the bytes given.
    Bitmap bitmap;
    EXPECT_TRUE(bitmap.loadBmp(with([](ByteBuffer& b) { putU32(b, 2, 0); })));
    EXPECT_EQ(u32At(good, 2), 2454u);
}
