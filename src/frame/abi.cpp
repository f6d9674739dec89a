/*
 * Turns the C++ exception currently being handled into an errno value, sorting it by type through
 * a rethrow.
 */
#include "frame/abi.h"

#include <new>
#include <stdexcept>

#include "platform/errors.h"

namespace dravport::abi {

void set_errno_for_current_exception() noexcept {
  try {
    // This rethrow needs an active exception; without one, std::terminate is called.
    throw;
  } catch (const std::bad_alloc&) {
    plat::set_errno(plat::kENOMEM);
  } catch (const std::length_error&) {
    plat::set_errno(plat::kENOMEM);
  } catch (...) {
    plat::set_errno(plat::kEINVAL);
  }
}

}  // namespace dravport::abi
