// The readers of refgen (the export table, the header, the module's
// interfaces) and the ABI check of one interface against one prototype.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abi_check.h"
#include "c_header.h"
#include "export_table.h"
#include "fortran_source.h"
#include "text.h"

namespace refgen {
namespace {

// Comment lines are skipped, except that a "# ---- family: ... ----" line gives the word before
// the colon as the family of the rows after it. A row needs a name, an entry and a calls column,
// so "short row" is dropped. The C symbol is the name unless a posix= option names another, as for
// ABORT.
TEST(ExportTable, RowsTakeTheirSectionsFamilyAndTheirCSymbol) {
  std::vector<Export> rows = parse_exports(
      "# a comment\n"
      "# ---- time: dates and clocks ----\n"
      "DATE4   DATE4   f\n"
      "# ---- process: environment ----\n"
      "ABORT   ABORT   f  posix=dravport_abort only=posix\n"
      "short   row\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].family, "time");
  EXPECT_EQ(rows[0].symbol, "DATE4");
  EXPECT_EQ(rows[1].family, "process");
  EXPECT_EQ(rows[1].calls, "f");
  EXPECT_EQ(rows[1].symbol, "dravport_abort");
}

// Each case is a parameter as written and what parse_c_param must make of it. Qualifiers and extra
// blanks go, and a "struct" tag stays with one blank. An array declarator and a function pointer
// (typed "fnptr") count as pointers, an intptr_t by value does not, and the size_t length is the
// one marked hidden.
TEST(CHeader, Parameters) {
  struct Case {
    const char* written;
    const char* type;
    const char* name;
    bool pointer, hidden;
  };
  const Case cases[] = {
      {"const int32_t* status", "int32_t", "status", true, false},
      {"size_t name_len", "size_t", "name_len", false, true},
      {"intptr_t handler", "intptr_t", "handler", false, false},
      {"void (*handler)(int)", "fnptr", "handler", true, false},
      {"char name[255]", "char", "name", true, false},
      {"const   struct  file_info  *info", "struct file_info", "info", true, false},
  };
  for (const Case& c : cases) {
    CParam p = parse_c_param(c.written);
    EXPECT_EQ(p.type, c.type) << c.written;
    EXPECT_EQ(p.name, c.name) << c.written;
    EXPECT_EQ(p.pointer, c.pointer) << c.written;
    EXPECT_EQ(p.hidden, c.hidden) << c.written;
  }
}

// A header in the shapes the real one uses: conditions on the target,
// an object-like type macro, declarations made by a macro with pasting,
// attributes, and a declaration over several lines.
const char kHeader[] = R"(
#ifndef H
#define H
#if defined(__i386__) || defined(_M_IX86)
#define REAL4 long double
#else
#define REAL4 float
#endif
#if defined(_WIN32) && !defined(_WIN64)
int32_t WIDTH(void); /* 32 */
#elif defined(_WIN32)
int64_t WIDTH(void);
#else
intptr_t WIDTH(void);
#endif
#ifdef _WIN32
#ifndef NAMED
#else
int16_t SHORT(const int16_t* h);
#endif
#endif
#define DECLARE(t, size) void merge_##t##_##size(const void* x, int32_t n);
DECLARE(p, 4)
__attribute__((noreturn)) void STOP(const char* text,
                                   size_t text_len);
REAL4 RAND(const int32_t* flag);
#endif
)";

TEST(CHeader, ReadAsEachTargetsCompilerReadsIt) {
  // Each set is the macros that target's compiler defines. Only win32 defines NAMED, so only it
  // reaches the SHORT declaration, and only it has __i386__, so REAL4 is long double there.
  std::set<std::string> linux = {"__x86_64__"}, win32 = {"_WIN32", "__i386__", "NAMED"}, win64 = {"_WIN32", "_WIN64"};
  Header l = parse_header(kHeader, &linux), w32 = parse_header(kHeader, &win32), w64 = parse_header(kHeader, &win64);
  EXPECT_EQ(l.decls.at("WIDTH").ret, "intptr_t");
  EXPECT_EQ(w32.decls.at("WIDTH").ret, "int32_t");
  EXPECT_EQ(w64.decls.at("WIDTH").ret, "int64_t");
  EXPECT_FALSE(l.decls.count("SHORT"));
  EXPECT_FALSE(w64.decls.count("SHORT"));
  EXPECT_TRUE(w32.decls.count("SHORT"));
  EXPECT_EQ(l.defines.at("REAL4"), "float");
  EXPECT_EQ(w32.defines.at("REAL4"), "long double");
  // merge_p_4 exists only once DECLARE's token pasting has been expanded.
  ASSERT_TRUE(l.decls.count("merge_p_4"));
  EXPECT_EQ(l.decls.at("merge_p_4").params.size(), 2u);
  ASSERT_TRUE(l.decls.count("STOP"));
  EXPECT_EQ(l.decls.at("STOP").ret, "void");
  // visible() leaves out the size_t text_len, a hidden length like name_len above, so only text
  // counts. The declaration's two lines and its leading attribute are read as one.
  EXPECT_EQ(l.decls.at("STOP").visible().size(), 1u);
  // Without a target every branch is read (the reference's own check).
  EXPECT_TRUE(parse_header(kHeader).decls.count("SHORT"));
}

// Besides plain interfaces, the module holds a binding inside a ! comment and a statement
// continued with & that carries its own trailing comment. It also has a name in double quotes with
// blanks round '=', BIND(C) without a name, a named generic block, and a procedure defined after
// contains.
const char kModule[] = R"(
module m
  interface
    integer(4) function getpid() bind(C, name='GETPID')
    end function getpid
    ! A comment: subroutine not_this(x) bind(C, name='NOT_THIS')
    subroutine set(name, value, &
                   name_len) &  ! the length's 'own' comment
        bind(C, name = "SETENV")
      import :: c_size_t
      character(len=1), intent(in) :: name(*)
      integer(2), intent(in), optional :: value
      integer(c_size_t), value :: name_len
    end subroutine set
    real(8) function lower() bind(c)
    end function lower
  end interface
  interface shaped
    subroutine shaped(a, f) bind(C, name='SHAPED')
      real(4), intent(in) :: a(:)
      external :: f
    end subroutine shaped
  end interface shaped
contains
  subroutine defined_here() bind(C, name='defined_here')
  end subroutine defined_here
end module m
)";

TEST(FortranSource, InterfacesThatBindACName) {
  std::vector<Binding> b = parse_bindings(split_lines(kModule), "m.f90", ".");
  // There are four: GETPID, SETENV, lower and SHAPED. NOT_THIS sits in a comment, and defined_here
  // is a definition, not an interface.
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0].label, "GETPID");
  EXPECT_EQ(b[0].form.result, "integer(4)");
  EXPECT_EQ(b[0].where, "m.f90:4");
  EXPECT_EQ(b[1].label, "SETENV");
  EXPECT_EQ(b[1].where, "m.f90:7");
  ASSERT_EQ(b[1].form.args.size(), 3u);
  EXPECT_EQ(b[1].form.args[0].type, "character");
  EXPECT_TRUE(b[1].form.args[0].array);
  EXPECT_EQ(b[1].form.args[1].type, "integer(2)");
  EXPECT_TRUE(b[1].form.args[1].optional);
  EXPECT_EQ(b[1].form.args[2].type, "integer(c_size_t)");
  EXPECT_TRUE(b[1].form.args[2].value);
  EXPECT_EQ(b[2].label, "lower");  // BIND(C) without a name: the name in lower case
  EXPECT_EQ(b[2].form.result, "real(8)");
  EXPECT_EQ(b[3].label, "SHAPED");
  EXPECT_TRUE(b[3].form.args[0].assumed_shape);
  EXPECT_EQ(b[3].form.args[1].type, "external");
}

// One interface against one prototype, on each target.
struct AbiCase {
  const char* what;
  const char* fortran;  // the interface body
  const char* c;        // the prototype
  const char* target;
  bool agrees;
};

// The body is wrapped in an interface block so parse_bindings takes it. REAL4 is defined as float
// before the prototype because the header is read with no target. The first binding is then
// checked on the named target, and no problems means agreement.
std::vector<std::string> problems_of(const AbiCase& c) {
  std::string source = std::string("interface\n") + c.fortran + "\nend interface\n";
  std::vector<Binding> b = parse_bindings(split_lines(source), "case.f90", ".");
  Header h = parse_header(std::string("#define REAL4 float\n") + c.c);
  return check_binding(b.at(0), h, *find_target(c.target));
}

// INTEGER(8) matches intptr_t only where addresses take 8 bytes, while c_intptr_t follows the
// target. A CHARACTER argument needs a trailing size_t length taken by value. A real result agrees
// with long double on windows-i686, whose x87 returns every real the same way. A subroutine may
// ignore an integer result but not a real one left on the x87 stack.
TEST(AbiCheck, OneInterfaceAgainstOnePrototype) {
  const char* free8 =
      "subroutine free(a) bind(C, name='F')\n integer(8), intent(in) :: a\nend subroutine free";
  const char* free_native =
      "subroutine free(a) bind(C, name='F')\n import :: c_intptr_t\n integer(c_intptr_t), intent(in) :: a\n"
      "end subroutine free";
  const char* named =
      "subroutine n(name, info, name_len) bind(C, name='F')\n character(len=1), intent(in) :: name(*)\n"
      " integer(2) :: info\n integer(c_size_t), value :: name_len\nend subroutine n";
  const char* real_result = "real(4) function r() bind(C, name='F')\nend function r";
  const char* no_result = "subroutine s() bind(C, name='F')\nend subroutine s";
  // The last three show the loose matches: a type(c_ptr) by value takes any C pointer, an external
  // takes a function pointer, and type(*) takes any data address.
  const AbiCase cases[] = {
      {"an address-sized word, 64-bit", free8, "void F(const intptr_t* a);", "linux-x86_64", true},
      {"INTEGER(8) where C takes 4 bytes", free8, "void F(const intptr_t* a);", "windows-i686", false},
      {"c_intptr_t on 32-bit", free_native, "void F(const intptr_t* a);", "windows-i686", true},
      {"a hidden length the header lacks", named, "void F(const char* name, int16_t* info);", "linux-x86_64",
       false},
      {"hidden length as size_t", named, "void F(const char* name, int16_t* info, size_t n);", "windows-i686", true},
      {"a hidden length of 8 bytes on 32-bit", named, "void F(const char* name, int16_t* info, int64_t n);",
       "windows-i686", false},
      {"by value where C takes an address", named, "void F(const char* name, int16_t* info, size_t* n);",
       "linux-x86_64", false},
      {"INTEGER(2) by address against int32_t*", named, "void F(const char* name, int32_t* info, size_t n);",
       "linux-x86_64", false},
      {"REAL(4) against double", real_result, "double F(void);", "linux-aarch64", false},
      {"any real result on the x87", real_result, "long double F(void);", "windows-i686", true},
      {"an integer result left unread", no_result, "int32_t F(void);", "linux-x86_64", true},
      {"a real result left on the x87 stack", no_result, "REAL4 F(void);", "windows-i686", false},
      {"a type macro resolved", real_result, "REAL4 F(void);", "linux-x86_64", true},
      {"an address by value, any pointer",
       "subroutine p(x) bind(C, name='F')\n type(c_ptr), value :: x\nend subroutine p", "void F(int32_t* x);",
       "windows-x86_64", true},
      {"a procedure", "subroutine p(f) bind(C, name='F')\n external :: f\nend subroutine p",
       "void F(void (*f)(int));", "linux-x86_64", true},
      {"type(*) takes any data", "subroutine p(x) bind(C, name='F')\n type(*), intent(in) :: x\nend subroutine p",
       "void F(const double* x);", "linux-x86_64", true},
  };
  for (const AbiCase& c : cases) {
    std::vector<std::string> found = problems_of(c);
    // A case that should agree but does not also shows the first problem found.
    EXPECT_EQ(found.empty(), c.agrees) << c.what << (found.empty() ? "" : ": " + found[0]);
  }
}

}  // namespace
}  // namespace refgen
