// The conditional merges: copy one of two sequences into a result, chosen by
// one scalar condition. Five tests times six element sizes give thirty entry
// points, all made from the one definition below.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"

namespace {

enum class Test { p, m, z, n, t };

struct TestInfo {
  const char* message;  // written when the counts differ
  bool (*holds)(std::int32_t condition);
};

constexpr TestInfo info(Test test) {
  switch (test) {
    case Test::p: return {"ERROR CVMGP: elements not of same length\n", [](std::int32_t c) { return c >= 0; }};
    case Test::m: return {"ERROR CVMGM: elements not of same length\n", [](std::int32_t c) { return c < 0; }};
    case Test::z: return {"ERROR CVMGZ: elements not of same length\n", [](std::int32_t c) { return c == 0; }};
    case Test::n: return {"ERROR CVMGN: elements not of same length\n", [](std::int32_t c) { return c != 0; }};
    case Test::t: break;
  }
  return {"ERROR CVMGT: elements not of same length\n", [](std::int32_t c) { return c == 1; }};
}

// Copies the result's count of elements of Size bytes from x when the test
// holds for the condition, otherwise from y, in one block move. Counts that
// differ are reported on standard error and the copy still takes place; it
// never reads past the chosen source's own count (the result's elements
// beyond it are left as they were). A negative count counts as 0.
template <Test T, std::size_t Size>
void merge(const void* x, const std::int32_t* nx, const void* y, const std::int32_t* ny,
           const std::int32_t* condition, void* result, const std::int32_t* nr) {
  constexpr TestInfo test = info(T);
  if (*ny != *nx || *ny != *nr) std::fputs(test.message, stderr);
  const bool take_x = test.holds(*condition);
  const void* source = take_x ? x : y;
  std::int32_t available = take_x ? *nx : *ny;
  std::int32_t count = *nr < available ? *nr : available;
  if (count <= 0) return;
  std::memmove(result, source, static_cast<std::size_t>(count) * Size);
}

}  // namespace

#define DRAVPORT_MERGE(letter, size)                                                                     \
  DRAVPORT_ENTRY void portlib_cvmg##letter##_##size(const void* x, const std::int32_t* nx, const void* y, \
                                                    const std::int32_t* ny, const std::int32_t* condition, \
                                                    void* result, const std::int32_t* nr) {                \
    merge<Test::letter, size>(x, nx, y, ny, condition, result, nr);                                       \
  }

#define DRAVPORT_MERGES(letter) \
  DRAVPORT_MERGE(letter, 1)     \
  DRAVPORT_MERGE(letter, 2)     \
  DRAVPORT_MERGE(letter, 4)     \
  DRAVPORT_MERGE(letter, 8)     \
  DRAVPORT_MERGE(letter, 10)    \
  DRAVPORT_MERGE(letter, 16)

DRAVPORT_MERGES(p)
DRAVPORT_MERGES(m)
DRAVPORT_MERGES(z)
DRAVPORT_MERGES(n)
DRAVPORT_MERGES(t)
