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

/* ---- files: unit I/O and file status ------------------------------------ */

/* ---- random: generators ------------------------------------------------- */

/* ---- fpu: IEEE flags and handlers, control and status words ------------- */

/* ---- mb: multibyte text -------------------------------------------------- */

/* The lead bytes of the multibyte routines are those of the console input
 * code page (see NLSSETENVIRONMENTCODEPAGE), read at every call; positions
 * are 1-based byte positions. Optional arguments may be NULL or
 * DRAVPORT_OMITTED. */

/* Whether the first byte of c is a lead byte (nonzero: true). */
int32_t MBLEAD(const char* c, size_t c_len);
/* Whether the byte at position is the lead byte of a double-byte character,
 * walking from the first byte. */
int32_t MBSTRLEAD(const char* string, const int32_t* position, size_t string_len);
/* Position of the next (previous) character, or 0. */
int32_t MBNEXT(const char* string, const int32_t* position, size_t string_len);
int32_t MBPREV(const char* string, const int32_t* position, size_t string_len);
/* Number of characters (zero bytes not counted); number up to the last
 * non-blank one. */
int32_t MBLEN(const char* string, size_t string_len);
int32_t MBLEN_TRIM(const char* string, size_t string_len);
/* Bytes (0, 1 or 2) of the first character. */
int32_t MBCHARLEN(const char* string, size_t string_len);
/* Longest character of the console input code page in bytes, or 0. */
int32_t MBCURMAX(void);
/* Position of the first (with back true: last) occurrence of substring that
 * begins a character, or 0. */
int32_t MBINDEX(const char* string, const char* substring, const int32_t* back, size_t string_len,
                size_t substring_len);
/* Position of the first (last) character that is (MBSCAN) or is not
 * (MBVERIFY) in set, or 0. */
int32_t MBSCAN(const char* string, const char* set, const int32_t* back, size_t string_len, size_t set_len);
int32_t MBVERIFY(const char* string, const char* set, const int32_t* back, size_t string_len, size_t set_len);

/* Comparisons by the collation of the user's default locale (all bytes,
 * trailing blanks included); flags (optional) are CompareString flags:
 * 1 ignore case, 2 ignore non-spacing marks, 4 ignore symbols, 0x1000
 * string sort. An empty string against a non-empty one gives 0 in all
 * six; two empty strings are equal. */
int32_t MBLGE(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLGT(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLLE(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLLT(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLEQ(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);
int32_t MBLNE(const char* string1, const char* string2, const int32_t* flags, size_t len1, size_t len2);

/* The array descriptor of array arguments and array results: the rank-1
 * descriptor gfortran passes for an assumed-shape array argument and for
 * the result of a function returning an allocatable array (64 bytes on
 * x86_64). It is gfortran's own so that Fortran programs reach these
 * routines through plain explicit interfaces of external procedures in the
 * module: an INTEGER(2) array or section goes in as an assumed-shape
 * argument, and the enumerations are functions with an allocatable array
 * result, whose storage the caller frees. (C-interoperable descriptors
 * would need bind(C) interfaces, which can neither take these routines'
 * CHARACTER arguments by hidden length nor return an allocatable array.)
 * Element i of the array lies at
 *   (char*)base + (offset + i * stride) * span,   lower <= i <= upper;
 * base is the address of the first element. The array is one contiguous
 * run when stride is 1 and span equals element_length. Arrays that the
 * library creates are allocated with malloc (release them with free):
 * rank 1, lower bound 1, stride 1, span = element_length. */
typedef struct dravport_array {
  void* base;            /* address of the first element */
  ptrdiff_t offset;      /* -lower * stride for arrays the library makes */
  size_t element_length; /* bytes per element */
  int32_t version;       /* 0 */
  int8_t rank;           /* 1 */
  int8_t type;           /* 1 integer, 5 derived type */
  int16_t attribute;     /* 0 */
  ptrdiff_t span;        /* bytes between elements at stride 1 */
  ptrdiff_t stride;      /* in elements */
  ptrdiff_t lower;       /* lower bound */
  ptrdiff_t upper;       /* upper bound */
} dravport_array;

/* Converts mbstr (console input code page) into the INTEGER*2 array unistr:
 * returns the UTF-16 units stored, 0 for an empty mbstr, or -(Win32 error)
 * (-122: array too small, also for an array of no elements; -1113: invalid
 * input with flag 8; -1004: flags the code page does not take). flags
 * defaults to 1. An array that is not one contiguous run takes at most one
 * element. Elements past the count are left alone. */
int32_t MBCONVERTMBTOUNICODE(const char* mbstr, dravport_array* unistr, const int32_t* flags, size_t mbstr_len);
/* Converts the INTEGER*2 array unistr into mbstr: returns the bytes stored
 * or -(Win32 error); flags defaults to 0x220. mbstr is not blank-filled. */
int32_t MBCONVERTUNICODETOMB(const dravport_array* unistr, char* mbstr, const int32_t* flags, size_t mbstr_len);

/* ---- nls: locales and formatting ----------------------------------------- */

/* Status codes of the national-language routines. */
#define NLS_SUCCESS 0
#define NLS_ERR_NO_LANGUAGE (-1000000)
#define NLS_ERR_NO_COUNTRY (-1000001)
#define NLS_ERR_BAD_CODEPAGE (-1000002)
#define NLS_ERR_CONSOLE_REFUSED (-1000003)
#define NLS_ERR_BAD_FLAG (-1004)
#define NLS_ERR_CALL_FAILED (-87)
/* Code-page selectors. */
#define NLS_CODEPAGE_WINDOWS (-2)
#define NLS_CODEPAGE_LOCALE (-3)
#define NLS_CODEPAGE_CONSOLE (-4)

/* An element of the NLSENUMLOCALES array (136 bytes). */
typedef struct NLS_LOCALE_RECORD {
  char language[64];     /* English language name, blank-padded */
  char country[64];      /* English country name, blank-padded */
  int32_t ansi_codepage; /* the locale's default ANSI code page (0: none) */
  int32_t oem_codepage;  /* the locale's default OEM code page (1: none) */
} NLS_LOCALE_RECORD;

/* Makes the user's default locale current (from LC_ALL, LC_MESSAGES or
 * LANG; C and POSIX mean English (United States)). Call it once before the
 * other nls routines; until then they use the user's default locale. */
void _I_NLS_INITIALIZE(void);
/* Selects the first installed locale whose English language name begins
 * with language and (when given and not blank) whose English country name
 * begins with country; with codepage omitted or -3 the C run-time's
 * multibyte code page becomes the locale's ANSI code page. Returns a
 * status. */
int32_t NLSSETLOCALE(const char* language, const char* country, const int32_t* codepage, size_t language_len,
                     size_t country_len);
/* The current locale's English language and country names and the
 * process's ANSI code page; stops at the first omitted output. */
void NLSGETLOCALE(char* language, char* country, int32_t* codepage, size_t language_len, size_t country_len);
/* The current locale's information of a Win32 locale-information type,
 * blank-filled; returns its length or -87. */
int32_t NLSGETLOCALEINFO(const int32_t* type, char* outstr, size_t outstr_len);
/* flags -4: sets the console input and output code pages; returns a
 * status. */
int32_t NLSSETENVIRONMENTCODEPAGE(const int32_t* codepage, const int32_t* flags);
/* flags -2: the process's ANSI code page; -4: the console input code page;
 * otherwise -1004. */
int32_t NLSGETENVIRONMENTCODEPAGE(const int32_t* flags);
/* Fill the result descriptor with a new array (free its base with free):
 * the installed code pages (INTEGER*4), the installed locales
 * (NLS_LOCALE_RECORD). */
void NLSENUMCODEPAGES(dravport_array* result);
void NLSENUMLOCALES(dravport_array* result);
/* Format a number text ("-"? digits ("." digits)?, trailing blanks
 * ignored, at most 63 characters) as a number or an amount in the current
 * locale's manner into outstr, blank-filled; return its length or -87
 * (NLSFORMATCURRENCY: -1004 for flags other than 0 and 0x80000000). */
int32_t NLSFORMATNUMBER(char* outstr, const char* instr, const int32_t* flags, size_t outstr_len, size_t instr_len);
int32_t NLSFORMATCURRENCY(char* outstr, const char* instr, const int32_t* flags, size_t outstr_len,
                          size_t instr_len);
/* Format the date or time of day of a time value (seconds since 1970 UTC,
 * taken as it is; omitted: the current local date or time) in the current
 * locale's manner; flags are Win32 date/time flags (date: 1 short, 2 long,
 * 8 year and month; time: 1 no minutes or seconds, 2 no seconds, 4 no
 * AM/PM, 8 24 hours). Return the length or -87 (also for a negative
 * time value). */
int32_t NLSFORMATDATE(char* outstr, const int32_t* intime, const int32_t* flags, size_t outstr_len);
int32_t NLSFORMATTIME(char* outstr, const int32_t* intime, const int32_t* flags, size_t outstr_len);

/* ---- console: keyboard, speaker, utilities ------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* DRAVPORT_H */
