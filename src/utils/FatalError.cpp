#include "utils/FatalError.h"

#include <cstdio>
#include <cstdlib>

namespace {
void defaultHandler(const char* text) {
    std::fprintf(stderr, "fatal error: %s\n", text);
}
FatalErrorHandler currentHandler = defaultHandler;
}  // namespace

FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler) {
    FatalErrorHandler previous = currentHandler;
    currentHandler = handler ? handler : defaultHandler;
    return previous;
}

void fatalError(const char* text) {
    currentHandler(text);
    // _Exit skips the exit routines: clean-up must not run after a fatal error.
    std::_Exit(-1);
}
