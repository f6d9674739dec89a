// Splitting a command line into arguments by the rules of the Windows C
// run-time, for both back ends of the platform layer.
#include <cstddef>

#include "platform/process.h"

namespace plat {

int split_command_line(const char* p, char* out) {
  int count = 0;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0') return 0;
  // The program's name: quotes group, nothing else is special.
  bool quoted = false;
  while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
    if (*p == '"')
      quoted = !quoted;
    else
      *out++ = *p;
    ++p;
  }
  *out++ = '\0';
  ++count;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    quoted = false;
    for (;;) {
      std::size_t slashes = 0;
      while (*p == '\\') {
        ++p;
        ++slashes;
      }
      bool copy = true;
      if (*p == '"') {
        if (slashes % 2 == 0) {
          if (quoted && p[1] == '"') {
            ++p;  // "" inside quotes: one literal quote
          } else {
            copy = false;
            quoted = !quoted;
          }
        }
        slashes /= 2;
      }
      while (slashes-- > 0) *out++ = '\\';
      if (*p == '\0' || (!quoted && (*p == ' ' || *p == '\t'))) break;
      if (copy) *out++ = *p;
      ++p;
    }
    *out++ = '\0';
    ++count;
  }
  return count;
}

}  // namespace plat
