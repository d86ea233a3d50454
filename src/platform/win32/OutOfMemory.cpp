// A memory allocation that fails ends the program through fatalError, naming the
// number of bytes asked for, instead of an exception nobody catches.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "utils/FatalError.h"

namespace {
[[noreturn]] void outOfMemory(std::size_t size) {
    char text[96];  // on the stack: nothing more may be allocated now
    // "Out of memory: n bytes could not be allocated", in UTF-8.
    std::snprintf(text, sizeof text, "内存不足：无法分配 %llu 字节",
                  static_cast<unsigned long long>(size));
    fatalError(text);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    outOfMemory(size);
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
