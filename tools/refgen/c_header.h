// The C header's prototypes.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace refgen {

struct CParam {
  std::string type, name;  // type "fnptr" for a procedure's address
  bool pointer = false;
  bool hidden = false;  // a CHARACTER argument's length
};
struct CDecl {
  std::string ret, name, text;
  std::vector<CParam> params;
  std::vector<CParam> visible() const;
};

struct Header {
  std::map<std::string, CDecl> decls;
  std::map<std::string, std::string> defines;  // object-like macros: name -> replacement
};

// The parameter as written ("const int32_t* status", "void (*f)(int)").
CParam parse_c_param(const std::string& raw);

// Reads the header's declarations. Given the macros a target's compiler
// defines, the header is read as that compiler reads it: #if, #ifdef,
// #ifndef, #elif and #else keep the branches that hold. Without them every
// branch is read.
Header parse_header(const std::string& text, const std::set<std::string>* defined = nullptr);
Header read_header(const std::filesystem::path& p, const std::set<std::string>* defined = nullptr);

}  // namespace refgen
