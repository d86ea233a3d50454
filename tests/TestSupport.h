#pragma once
// Small helpers shared by the test suites.
#include <stdexcept>
#include <string>

#include "utils/FatalError.h"

// While alive, fatalError throws FatalErrorRaised instead of ending the process.
struct FatalErrorRaised : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ThrowOnFatalError {
public:
    ThrowOnFatalError() : previous_(setFatalErrorHandler(&raise)) {}
    ~ThrowOnFatalError() { setFatalErrorHandler(previous_); }
    ThrowOnFatalError(const ThrowOnFatalError&) = delete;
    ThrowOnFatalError& operator=(const ThrowOnFatalError&) = delete;

private:
    static void raise(const char* text) { throw FatalErrorRaised(text); }
    FatalErrorHandler previous_;
};
