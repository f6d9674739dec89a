// The command line of the process: the C run-time has split it into
// arguments before any DLL routine can be called.
#include <stdlib.h>

#include "rt/rt.h"

namespace rt {

namespace {
int g_argc = -1;
char* const* g_argv = nullptr;
}  // namespace

int xargc() { return g_argc >= 0 ? g_argc : __argc; }

char* const* xargv() { return g_argc >= 0 ? g_argv : __argv; }

Arguments arguments() { return {xargc(), xargv()}; }

void set_arguments(int argc, char* const* argv) {
  g_argc = argc;
  g_argv = argv;
}

}  // namespace rt
