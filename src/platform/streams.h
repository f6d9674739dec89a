// C run-time calls on streams and descriptors.
#pragma once

#include <cstdio>

namespace plat {

// The C descriptor of a C stream.
int _fileno(std::FILE* stream);

}  // namespace plat
