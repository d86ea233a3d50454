#pragma once
// The one way the program stops on an error it cannot go on from.
// The core only reports; what "stop" means is up to the program, which installs a
// handler at start-up (the Windows program shows an error box and exits with -1).
// Tests install a handler that throws, so the fault can be observed.

using FatalErrorHandler = void (*)(const char* text);

// Installs the handler and returns the previous one. nullptr restores the default,
// which prints the text to stderr and ends the process with exit code -1.
FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler);

// `text` is UTF-8 and meant for the user: Chinese, naming the fault (a number, a size).
// Never returns: if the installed handler comes back, the process ends anyway.
[[noreturn]] void fatalError(const char* text);
