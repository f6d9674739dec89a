/*
 * dravport: portability run-time routines for Fortran programs.
 *
 * C declarations of every routine the library exports.
 *
 * Calling convention (x86_64 Linux, as gfortran calls external procedures):
 *  - Routines meant for Fortran (upper-case names) take every visible
 *    argument by reference.
 *  - Each CHARACTER argument has a hidden length of type size_t, passed by
 *    value after all visible arguments, in the order of the CHARACTER
 *    arguments. CHARACTER values are not zero-terminated; CHARACTER outputs
 *    are filled with blanks to their length unless a routine says otherwise.
 *  - A CHARACTER function result comes as two leading arguments: the
 *    result's address and its length (size_t).
 *  - An omitted optional argument is a null pointer or the all-ones address
 *    (DRAVPORT_OMITTED); an omitted CHARACTER argument is a null pointer
 *    with length 0, or DRAVPORT_OMITTED with length (size_t)-1.
 *  - Every Fortran-callable routine is also exported under its lower-case
 *    name with one trailing underscore (GETARG -> getarg_), the name that
 *    Fortran compilers on Linux call.
 *  - Lower-case names are for C callers; they take their scalar inputs by
 *    value where noted.
 *  - LOGICAL results are 1 for true and 0 for false unless noted.
 *  - errno values read through IERRNO, GERROR and PERROR are those of the
 *    Windows C run-time (41 is "Directory not empty"); the library keeps
 *    them per thread, apart from the C library's own errno.
 */
#ifndef DRAVPORT_H
#define DRAVPORT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DRAVPORT_OMITTED ((void*)~(uintptr_t)0)

/* ---- frame: start-up, error reporting, unit lookups --------------------- */

/* Reports the reentrancy word (always 0); MODE 3 only reports it. */
int32_t FOR_SET_REENTRANCY(const int32_t* mode);
/* The calling thread's errno (Windows C run-time numbering). */
int32_t IERRNO(void);
/* The calling thread's Win32-style last-error code; GETLASTERRORQQ is the
 * same entry point. */
int32_t GETLASTERROR(void);
int32_t GETLASTERRORQQ(void);
/* The text of the current errno, blank-filled into msg. */
void GERROR(char* msg, size_t msg_len);
/* Writes "prefix: text of errno\n" to standard output. */
void PERROR(const char* prefix, size_t prefix_len);

/* The library error reporter: stores code in errno, writes
 * "*** E - code - text" to standard error and ends the process with the
 * code as exit status (Linux keeps its low 8 bits: 1001 is seen as 233).
 * Code by value. */
#if defined(__cplusplus)
[[noreturn]]
#elif defined(__GNUC__)
__attribute__((noreturn))
#endif
void _korva_lib_err(int32_t code);

/* The C descriptor of a C stream (0 for a null stream). */
int32_t get_file_handle(void* stream);
/* The word the address points to (0 for a null address). The word holds an
 * address, so it is pointer-sized here. */
intptr_t get_file_name(const intptr_t* word);
/* The file value of an open Fortran unit (0 when the unit is negative or
 * not open). Unit by value. */
intptr_t get_fildes_from_lun(int32_t unit);
/* The file name of an open Fortran unit (NULL when the unit is negative or
 * not open). Unit by value. */
const char* _get_file_name_from_lun(int32_t unit);

/* ---- process: command-line arguments ------------------------------------ */

/* Number of arguments after the command name; IARG and NUMARG are the same
 * entry point. */
int32_t IARGC(void);
int32_t IARG(void);
int32_t NUMARG(void);
/* Number of arguments after the command name. */
int32_t NARGS(void);
/* Argument n (0 is the command name) into arg, blank-filled. Failures print
 * a message on standard error, set errno 34 and leave arg alone. */
void GETARG(const int32_t* n, char* arg, size_t arg_len);
/* As GETARG with an INTEGER*2 index; status (optional) receives the
 * argument's length, or -1 on failure. */
void GETARG_STATUS(const int16_t* n, char* buffer, int16_t* status, size_t buffer_len);

/* ---- process: environment, processes, signals, identity ----------------- */

/* ---- intrinsics: bits, merges, numeric conversions ---------------------- */

/* ---- time: clocks, dates, packed time ----------------------------------- */

/* ---- files: directories, drives, paths, search, renaming, attributes --- */

/* Names may use "\\" or "/" between directories and may begin with a drive
 * letter (docs/posix.md says how drives map to directories). The QQ
 * routines drop trailing blanks, return 1 or 0 (or a length) and leave the
 * cause of a failure in errno; ACCESS, CHDIR, GETCWD, RENAME and UNLINK
 * return 0 or an errno value. */

/* Tests name for what mode ("r", "w", "x", blanks) asks: 0 when allowed; 2 for a
 * missing file or bad argument, 13 when refused, 22 for a bad mode. */
int32_t ACCESS(const char* name, const char* mode, size_t name_len, size_t mode_len);
/* 0, or -1 with errno; 2 for an empty argument. */
int32_t CHDIR(const char* dir, size_t dir_len);
/* The current directory into dir, blank-filled: 0, or an errno value (34
 * when it does not fit); 2 for an empty argument. */
int32_t GETCWD(char* dir, size_t dir_len);
/* Makes dir current and remembers it as its drive's current directory. */
int32_t CHANGEDIRQQ(const char* dir, size_t dir_len);
/* Makes drive (its first letter) current, at that drive's own directory. */
int32_t CHANGEDRIVEQQ(const char* drive, size_t drive_len);
/* A blank first character: the current directory; a letter: that drive's
 * current directory. Returns its length, or 0; when it does not fit,
 * drivedir stays blank, errno is 34 and the result the size it needs. */
int32_t GETDRIVEDIRQQ(char* drivedir, size_t drivedir_len);
/* Total and available bytes of a drive (blank: the current one; a letter;
 * or a network name). The INTEGER*4 form wraps modulo 2**32. */
int32_t GETDRIVESIZEQQ(const char* drive, int32_t* total, int32_t* avail, size_t drive_len);
int32_t GETDRIVESIZEQQI8(const char* drive, int64_t* total, int64_t* avail, size_t drive_len);
/* Position i holds the letter of drive i (A first) when it exists, else a
 * blank. */
void GETDRIVESQQ(char* drives, size_t drives_len);
int32_t MAKEDIRQQ(const char* dir, size_t dir_len);
/* Removes an empty directory (errno 41 for one that is not empty). */
int32_t DELDIRQQ(const char* dir, size_t dir_len);
/* Splits path into drive, directory, name and extension, each blank-filled
 * (a part that does not fit stays blank, errno 34); returns the length of
 * the directory part. */
int32_t SPLITPATHQQ(const char* path, char* drive, char* dir, char* name, char* ext,
                    size_t path_len, size_t drive_len, size_t dir_len, size_t name_len,
                    size_t ext_len);

/* One entry of a directory search: 273 bytes, no padding. Times are
 * seconds since 1970-01-01 UTC. */
#pragma pack(push, 1)
struct file_info {
  int32_t create_time;
  int32_t write_time;
  int32_t access_time;
  int32_t size;
  int16_t attributes; /* 1 read-only, 2 hidden, 4 system, 16 directory, 32 archive */
  char name[255];     /* blank-filled */
};
#pragma pack(pop)
typedef struct file_info file_info;

/* Walks the entries that match files, one per call: set *handle to -1 to
 * start; each call that leaves it at 0 or more filled buffer and returns
 * the entry's attributes; -2 marks the end of the list, -3 a search that
 * could not start (both return 0, last error 2). GETFILEINFOQQI8 keeps the
 * handle in 64 bits. */
int32_t GETFILEINFOQQ(const char* files, file_info* buffer, int32_t* handle, size_t files_len);
int32_t GETFILEINFOQQI8(const char* files, file_info* buffer, int64_t* handle, size_t files_len);
/* Looks filename up along the directories that the environment variable
 * varname lists (omitted or not set: the program's directory, the current
 * directory, PATH); returns the full path's length, or 0. */
int32_t FINDFILEQQ(const char* filename, const char* varname, char* pathbuf,
                   size_t filename_len, size_t varname_len, size_t pathbuf_len);
/* Deletes the ordinary files that match files (not read-only, hidden or
 * system files, nor directories); returns how many it deleted. */
int32_t DELFILESQQ(const char* files, size_t files_len);
/* Renames a file (never onto an existing one): 0 or an errno value; 2 for
 * an empty name or one longer than 255 characters, -1 for a null address. */
int32_t RENAME(const char* from, const char* to, size_t from_len, size_t to_len);
/* Deletes a file: 0 or an errno value (13 for a read-only file); 2 for a
 * null address, an empty name or one longer than 1023 characters. */
int32_t UNLINK(const char* name, size_t name_len);
/* Renames or moves a file or directory; never replaces one (errno 17). */
int32_t RENAMEFILEQQ(const char* from, const char* to, size_t from_len, size_t to_len);
/* Sets the attribute bits (1 read-only, 2 hidden, 4 system, 32 archive);
 * 8 and 16 are refused with errno 22. */
int32_t SETFILEACCESSQQ(const char* name, const int32_t* access, size_t name_len);
/* Sets access and write time to timedate (seconds since 1970 UTC), or to
 * the present moment for -1. */
int32_t SETFILETIMEQQ(const char* name, const int32_t* timedate, size_t name_len);

/* ---- files: unit I/O and file status ------------------------------------ */

/* ---- random: generators ------------------------------------------------- */

/* ---- fpu: IEEE flags and handlers, control and status words ------------- */

/* ---- mb: multibyte text -------------------------------------------------- */

/* ---- nls: locales and formatting ----------------------------------------- */

/* ---- console: keyboard, speaker, utilities ------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* DRAVPORT_H */
