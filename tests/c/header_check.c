/* A C host program: reads its arguments and errno through the library, with
 * nothing but the public header. Run with the arguments "one two". */
#include <stdio.h>
#include <string.h>

#include "dravport.h"

int main(void) {
  char buf[8];
  int32_t n = 2;
  if (IARGC() != 2 || IARG() != 2 || NUMARG() != 2 || NARGS() != 3) {
    fprintf(stderr, "argument count %d\n", IARGC());
    return 1;
  }
  GETARG(&n, buf, sizeof buf);
  if (memcmp(buf, "two     ", 8) != 0) {
    fprintf(stderr, "GETARG gave '%.8s'\n", buf);
    return 1;
  }
  if (GETLASTERROR() != GETLASTERRORQQ()) return 1;
  printf("ok\n");
  return 0;
}
