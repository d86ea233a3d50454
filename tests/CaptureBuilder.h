#pragma once
// Builds the BMP bytes of a game-window capture: a flat background, blank positions
// in one flat colour, and a noisy picture per kind at the pictures' places in the game
// (GameFacts.h).
#include <cstdint>
#include <functional>

#include "GameFacts.h"
#include "screen/Bitmap.h"

inline Colour tilePixel(int kind, int i, int j) {
    std::uint32_t h = static_cast<std::uint32_t>(kind) * 2654435761u ^ static_cast<std::uint32_t>(i * 40503 + j * 9973);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h & 0xFFFFFF;
}

inline constexpr Colour blankColour = 0x3C2814;

// kindAt(column, row): 0 for a blank position, otherwise the picture's number.
inline Bitmap captureImage(int width, int height, const std::function<int(int, int)>& kindAt,
                           Colour background = 0x808080) {
    Bitmap image;
    image.create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, background);
    for (int r = 1; r <= facts::rows; ++r)
        for (int c = 1; c <= facts::columns; ++c) {
            const int kind = kindAt(c, r);
            for (int j = 0; j < facts::pictureHeight; ++j)
                for (int i = 0; i < facts::pictureWidth; ++i)
                    image.setPixel(facts::pictureLeft(c) + i, facts::pictureTop(r) + j,
                                   kind == 0 ? blankColour : tilePixel(kind, i, j));
        }
    return image;
}

inline ByteBuffer captureBytes(int width, int height, const std::function<int(int, int)>& kindAt) {
    return captureImage(width, height, kindAt).toBmp();
}
