#pragma once
// Cuts the 209 tiles out of the last capture and sorts them into kinds: equal
// serialized images share a kind, numbered in order of first appearance; blank
// positions are recognised by comparison with a learned picture of a blank tile.
#include <cstdint>

#include "utils/ByteBuffer.h"

struct AppState;

void classifyBoard(AppState& state);

// The serialized 26 x 30 image of the tile at (column, row). Learns blankPattern from
// the first tile of the run that compresses below 80 bytes.
ByteBuffer tileImage(AppState& state, std::int32_t column, std::int32_t row);

// Gives cell n (1..209) the kind of the first earlier cell with an equal image, or a new kind.
void assignKind(AppState& state, std::int32_t n, const ByteBuffer& image);

// Magic 0x033E0F0D, the input length, then one zlib stream at the default level.
// Empty on failure; only its length is ever used.
ByteBuffer compressData(const ByteBuffer& data);
