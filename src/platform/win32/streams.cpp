/*
 * Gives the C run-time's descriptor number behind a stdio stream.
 */
#include "platform/streams.h"

#include <stdio.h>

namespace plat {

int _fileno(std::FILE* stream) { return ::_fileno(stream); }

}  // namespace plat
