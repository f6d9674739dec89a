// The Fortran forms: the module's procedures and interfaces, and the forms
// the reference pages show.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace refgen {

struct FArg {
  std::string name, type;  // type normalized: "integer(4)", "character", "external", ...
  bool optional = false, array = false, value = false;
  bool assumed_shape = false;  // dimension(:): passed with a descriptor
};
struct FForm {
  std::string kind;       // function or subroutine
  std::string name;       // as written (lower case)
  std::string result;     // the result's type, normalized ("" for a subroutine)
  bool result_array = false;
  std::vector<FArg> args;
  std::string text;       // as written
};

// A type as written, normalized: lower case, no blanks, the default kinds
// spelled out ("integer" -> "integer(4)"), every CHARACTER as "character".
std::string norm_type(std::string t);
// Free-form lines with comments gone and continuations joined.
std::vector<std::string> join_continuations(const std::vector<std::string>& lines);
// Parses "prefix function|subroutine name(args) [result(r)] [bind(...)]";
// returns false when the line is not such a statement.
bool parse_proc_stmt(const std::string& line, FForm& f);
// Applies a declaration line "type[, attrs] :: names" to the form.
void apply_decl(const std::string& line, FForm& f);

// The module's procedures and generic names, from every Fortran source.
struct Module {
  std::map<std::string, FForm> procs;
  std::set<std::string> generics;
};
Module read_module(const std::filesystem::path& dir);

// An interface body that binds a C name: the procedure the module calls
// through BIND(C, NAME=...).
struct Binding {
  FForm form;
  std::string label;  // the C name
  std::string where;  // file:line
};
// The interface bodies with a binding label in the given sources (lines as
// read, comments and continuations as written); an INCLUDE line reads its
// file from the including file's directory.
std::vector<Binding> parse_bindings(const std::vector<std::string>& lines, const std::string& file,
                                    const std::filesystem::path& dir);
std::vector<Binding> read_bindings(const std::vector<std::filesystem::path>& files);

}  // namespace refgen
