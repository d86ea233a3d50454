#pragma once
// A counted string of bytes that owns its storage. Equality is length plus bytes,
// so two empty buffers are equal -- exactly what std::vector already gives us.
#include <cstdint>
#include <vector>

using ByteBuffer = std::vector<std::uint8_t>;
