/* C I/O on a Fortran unit through the stream that get_fildes_from_lun
 * gives, as a C part of a Fortran program does it. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "dravport.h"

/* The next byte of the unit through its stream; -1 at end of file, -2 when
 * the unit is not open. */
int32_t stream_getc(int32_t unit) {
  FILE* f = (FILE*)get_fildes_from_lun(unit);
  return f ? fgetc(f) : -2;
}

/* Writes a byte to the unit through its stream; 0, -1 when the write
 * failed, -2 when the unit is not open. */
int32_t stream_putc(int32_t unit, int32_t byte) {
  FILE* f = (FILE*)get_fildes_from_lun(unit);
  if (!f) return -2;
  return fputc(byte, f) == EOF ? -1 : 0;
}

/* Whether the unit's file name, as the lookup gives it, ends with the name
 * given (1), does not (0), or the unit is not open (-1). The unit is handed
 * back after the lookup, as a C part does when done with it (on Windows the
 * lookup holds the file open until then, and it could not be deleted). */
int32_t unit_name_ends_with(int32_t unit, const char* name) {
  const char* full = _get_file_name_from_lun(unit);
  if (!full) return -1;
  size_t n = strlen(full), m = strlen(name);
  int32_t ends = n >= m && strcmp(full + n - m, name) == 0;
  dravport_release_unit(unit);
  return ends;
}
