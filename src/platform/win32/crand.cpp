// The C run-time's generator, whose sequence the families rely on.
#include "platform/crand.h"

#include <cstdlib>

namespace plat {

void srand(unsigned int seed) { std::srand(seed); }
int rand() { return std::rand(); }

}  // namespace plat
