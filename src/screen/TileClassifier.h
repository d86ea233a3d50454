#pragma once
// Cuts the 209 tiles out of the last capture and sorts them into kinds: equal
// serialized images share a kind, numbered in order of first appearance; blank
// positions are recognised by comparison with a learned picture of a blank tile.
#include <cstdint>

#include "utils/ByteBuffer.h"

#include "board/Board.h"
#include "screen/Bitmap.h"

// Reads a capture into a Board: kinds numbered on from `kindCounter`, in order of first
// appearance. Unless it is known already, the blank is learned into `blankPattern`: the
// flat picture that most cells show. Cells that show no tile (showsNoTile) get kind 0.
void classifyCapture(const Bitmap& capture, ByteBuffer& blankPattern, std::int32_t& kindCounter, Board& board);

// The serialized 26 x 30 image of the tile at (column, row) of a capture. Learns
// blankPattern from it when no blank is known yet and it compresses below 80 bytes.
ByteBuffer tileImage(const Bitmap& capture, ByteBuffer& blankPattern, std::int32_t column, std::int32_t row);

// Whether a cell showing `image` holds no tile: it shows the blank, or the blank with
// something drawn over a part of it (a join's path, a line): most of its pixels the blank's.
bool showsNoTile(const ByteBuffer& image, const ByteBuffer& blank);
// The blank with something drawn over a part of it (not the blank itself).
bool drawnOverBlank(const ByteBuffer& image, const ByteBuffer& blank);

// Whether the image compresses below 80 bytes: nearly one colour, as a blank position or
// a flat background is, and no tile's picture.
bool flatPicture(const ByteBuffer& image);

// Magic 0x033E0F0D, the input length, then one zlib stream at the default level.
// Empty on failure; only its length is ever used.
ByteBuffer compressData(const ByteBuffer& data);
