// Critical sections, for both back ends: a recursive lock of the C++
// library (a critical section may be entered again by the thread that
// holds it).
#include "platform/locale.h"

namespace plat {

void InitializeCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }

}  // namespace plat
