/* A C program that includes the system's headers with the library's: the
 * routines whose names the system's headers take for types (LONG, SHORT,
 * DATE) are called by their lower-case names. */
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "dravport.h"

int main(void) {
  int16_t h = -2;
  int32_t w = 0x12345;
  char text[12];
  if (long_(&h) != -2) {
    fprintf(stderr, "long_ gave %d\n", long_(&h));
    return 1;
  }
  if ((int16_t)short_(&w) != 0x2345) {
    fprintf(stderr, "short_ gave %d\n", short_(&w));
    return 1;
  }
  memset(text, '#', sizeof text);
  date_(text, sizeof text);
  /* "d-Mon-yy" blank-filled: a hyphen after the one- or two-digit day. */
  if (text[sizeof text - 1] != ' ' || (text[1] != '-' && text[2] != '-')) {
    fprintf(stderr, "date_ gave '%.12s'\n", text);
    return 1;
  }
  printf("ok\n");
  return 0;
}
