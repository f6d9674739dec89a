/*
 * Checks, for one of four targets, that each Fortran interface bound to a C name passes its
 * arguments and takes its result the way the header's declaration of that name does. A target is
 * described by its predefined macros, the sizes of an address and of a C long, whether real
 * results come back on the x87 stack, and the module files it compiles. fortran_slot and c_slot
 * reduce a Fortran type and a C type to a Slot of class and byte size for that target.
 * check_binding compares the two sides argument by argument and then the result, and check_abi
 * collects one message per disagreement across every binding.
 */
#include "abi_check.h"

#include <algorithm>
#include <map>

#include "text.h"

namespace refgen {

// The fields of each entry follow Target's order: name, macros, address size, long size, x87
// results, modules; only windows-i686 sets x87 results and compiles a different arrays module, and
// both Windows targets have a 4-byte long.
const std::vector<Target>& targets() {
  static const std::vector<std::string> common = {"dravport.f90", "dravport_intrinsics.f90", "dravport_arrays.f90"};
  static const std::vector<Target> all = {
      {"linux-x86_64", {"__x86_64__", "__linux__", "__GNUC__"}, 8, 8, false, common},
      {"linux-aarch64", {"__aarch64__", "__linux__", "__GNUC__"}, 8, 8, false, common},
      {"windows-x86_64", {"_WIN32", "_WIN64", "__x86_64__", "__GNUC__", "DRAVPORT_TYPE_NAMED_ROUTINES"}, 8, 4, false,
       common},
      {"windows-i686",
       {"_WIN32", "__i386__", "__GNUC__", "DRAVPORT_TYPE_NAMED_ROUTINES"},
       4,
       4,
       true,
       {"dravport.f90", "dravport_intrinsics.f90", "dravport_arrays_win32.f90"}},
  };
  return all;
}

// A linear search through targets(), returning nullptr when no target has the name.
const Target* find_target(const std::string& name) {
  for (const Target& t : targets())
    if (t.name == name) return &t;
  return nullptr;
}

namespace {

// "integer(kind=c_int)" -> "c_int"; "real(8)" -> "8".
std::string kind_of(const std::string& type) {
  // A type without parentheses, such as plain "integer", gives an empty kind, which kind_size
  // turns into 0 and fortran_slot into kUnknown.
  size_t open = type.find('('), close = type.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return "";
  std::string k = type.substr(open + 1, close - open - 1);
  if (k.rfind("kind=", 0) == 0) k = k.substr(5);
  return k;
}

// Target-dependent kinds are looked up after the fixed ones; a kind that is all digits, such as
// "8", is its own size, and any other unrecognised kind gives 0.
int kind_size(const std::string& kind, const Target& t) {
  static const std::map<std::string, int> fixed = {
      {"c_int8_t", 1},  {"c_int16_t", 2},     {"c_int32_t", 4}, {"c_int64_t", 8}, {"c_signed_char", 1},
      {"c_short", 2},   {"c_int", 4},         {"c_long_long", 8}, {"c_bool", 1},  {"c_float", 4},
      {"c_double", 8},  {"c_long_double", 10}};
  auto f = fixed.find(kind);
  if (f != fixed.end()) return f->second;
  if (kind == "c_intptr_t" || kind == "c_size_t" || kind == "c_ptrdiff_t") return t.address_size;
  if (kind == "c_long") return t.long_size;
  if (!kind.empty() && std::all_of(kind.begin(), kind.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::stoi(kind);
  return 0;
}

// A C type with its qualifiers and the words that do not change its size
// gone ("const unsigned int" -> "int").
std::string bare_c_type(std::string type) {
  // Only words that change the size are kept, so "const long long" keeps "long long" and matches
  // that entry in c_slot's table.
  std::vector<std::string> kept;
  for (const std::string& w : words(type))
    if (w != "const" && w != "volatile" && w != "struct" && w != "unsigned" && w != "signed") kept.push_back(w);
  std::string out;
  for (const std::string& w : kept) out += (out.empty() ? "" : " ") + w;
  // "unsigned" alone leaves no words, and it stands for unsigned int, so it becomes "int"; a type
  // of only "const" becomes empty, which c_slot treats as void.
  return out.empty() && type.find("unsigned") != std::string::npos ? "int" : out;
}

// Records and descriptors carry no size, so their text is given without a byte count.
std::string describe(const Slot& s, bool by_address) {
  std::string how = by_address ? " by address" : " by value";
  if (s.cls == Slot::kNone) return "nothing";
  if (s.cls == Slot::kAny) return s.text + how + " (any type)";
  if (s.cls == Slot::kRecord || s.cls == Slot::kDescriptor) return s.text + how;
  return s.text + how + " (" + std::to_string(s.size) + " bytes)";
}

// An address passed by value is an address-sized integer to the machine.
Slot as_value(Slot s, const Target& t) {
  if (s.cls == Slot::kAddress) {
    s.cls = Slot::kInteger;
    s.size = t.address_size;
  }
  return s;
}

// kUnknown and kRecord never agree, not even with themselves, since no size is known for them; an
// address compares as an address-sized integer, so a type(c_ptr) by value matches an intptr_t on
// the same target.
bool same_value(const Slot& f, const Slot& c, const Target& t) {
  Slot a = as_value(f, t), b = as_value(c, t);
  return a.cls == b.cls && a.size == b.size && a.cls != Slot::kUnknown && a.cls != Slot::kRecord;
}

// Compares what two addresses point to: assumed type on either side matches anything, and a record
// matches any record, because no structure name is compared.
bool same_target(const Slot& f, const Slot& c, const Target& t) {
  if (f.cls == Slot::kAny || c.cls == Slot::kAny) return true;
  if (f.cls == Slot::kRecord || c.cls == Slot::kRecord) return f.cls == c.cls;
  return same_value(f, c, t);
}

}  // namespace

// An empty type leaves the Slot as default-constructed; character counts as a one-byte integer and
// complex as twice its kind's size.
Slot fortran_slot(const std::string& type, const Target& t) {
  Slot s;
  s.text = type;
  if (type.empty()) return s;
  if (type == "external" || type == "type(c_funptr)" || type == "type(c_ptr)") {
    s.cls = Slot::kAddress;
    s.size = t.address_size;
  } else if (type == "type(*)") {
    s.cls = Slot::kAny;
  } else if (type == "character") {
    s.cls = Slot::kInteger;
    s.size = 1;
  } else if (type.rfind("integer", 0) == 0 || type.rfind("logical", 0) == 0) {
    s.cls = Slot::kInteger;
    s.size = kind_size(kind_of(type), t);
  } else if (type.rfind("real", 0) == 0) {
    s.cls = Slot::kReal;
    s.size = kind_size(kind_of(type), t);
  } else if (type.rfind("complex", 0) == 0) {
    s.cls = Slot::kReal;
    s.size = 2 * kind_size(kind_of(type), t);
  } else if (type.rfind("type(", 0) == 0) {
    s.cls = Slot::kRecord;
  } else {
    s.cls = Slot::kUnknown;
  }
  // A kind that could not be sized makes the type unknown, so it never agrees with any C type.
  if ((s.cls == Slot::kInteger || s.cls == Slot::kReal) && s.size == 0) s.cls = Slot::kUnknown;
  return s;
}

Slot c_slot(const std::string& written, const Header& h, const Target& t) {
  Slot s;
  s.text = written;
  std::string type = bare_c_type(written);
  // Follows at most four levels of the header's defines; a longer chain stops at whatever name it
  // has reached by then.
  for (int i = 0; i < 4; ++i) {  // the header's type macros (DRAVPORT_REAL4, ...)
    auto d = h.defines.find(type);
    if (d == h.defines.end()) break;
    type = bare_c_type(d->second);
  }
  static const std::map<std::string, int> integers = {
      {"char", 1},     {"int8_t", 1},   {"uint8_t", 1},  {"bool", 1},     {"_Bool", 1},
      {"short", 2},    {"int16_t", 2},  {"uint16_t", 2}, {"int", 4},      {"int32_t", 4},
      {"uint32_t", 4}, {"long long", 8}, {"int64_t", 8}, {"uint64_t", 8}};
  auto i = integers.find(type);
  if (type == "void" || type.empty()) {
    s.cls = Slot::kNone;
  } else if (i != integers.end()) {
    s.cls = Slot::kInteger;
    s.size = i->second;
  } else if (type == "long") {
    s.cls = Slot::kInteger;
    s.size = t.long_size;
  } else if (type == "intptr_t" || type == "uintptr_t" || type == "size_t" || type == "ptrdiff_t" ||
             type == "ssize_t") {
    s.cls = Slot::kInteger;
    s.size = t.address_size;
  } else if (type == "float" || type == "double" || type == "long double") {
    s.cls = Slot::kReal;
    s.size = type == "float" ? 4 : type == "double" ? 8 : 10;
  } else if (type == "fnptr" || type.find('*') != std::string::npos) {
    s.cls = Slot::kAddress;
    s.size = t.address_size;
  } else if (type == "CFI_cdesc_t") {
    s.cls = Slot::kDescriptor;
  } else {
    // Any name not recognised above is taken for a structure.
    s.cls = Slot::kRecord;  // a structure of the header's
  }
  return s;
}

std::vector<std::string> check_binding(const Binding& b, const Header& h, const Target& t) {
  std::vector<std::string> out;
  // at() throws when the label is missing, which is why check_abi checks for the label before
  // calling.
  const CDecl& c = h.decls.at(b.label);
  const FForm& f = b.form;
  std::string who = f.name + " (binds " + b.label + ")";
  // Arguments cannot be paired when the counts differ, so no per-argument check is made.
  if (f.args.size() != c.params.size()) {
    out.push_back(who + ": the module passes " + std::to_string(f.args.size()) + " arguments, the header takes " +
                  std::to_string(c.params.size()));
    return out;
  }
  for (size_t i = 0; i < f.args.size(); ++i) {
    const FArg& a = f.args[i];
    const CParam& p = c.params[i];
    std::string where = who + ": argument " + std::to_string(i + 1) + " (" + a.name + ")";
    if (a.type.empty()) {
      out.push_back(where + " has no declaration in the module");
      continue;
    }
    Slot fs = fortran_slot(a.type, t);
    // Fortran passes by address unless VALUE is given; an external is already a procedure address
    // and is compared as a value.
    bool f_address = !a.value && a.type != "external";
    if (a.assumed_shape) {
      fs.cls = Slot::kDescriptor;
      fs.text = a.type + " assumed-shape";
    }
    // A function-pointer parameter is itself the address, so it is compared as a value and not as
    // a pointer.
    bool c_pointer = p.pointer && p.type != "fnptr";
    Slot cs = c_slot(p.type == "fnptr" ? "fnptr" : p.type, h, t);
    cs.text = p.type + (c_pointer ? "*" : "");
    bool agree;
    if (!f_address && a.type == "type(c_ptr)" && c_pointer) {
      agree = true;  // an address by value: a C pointer of any type
    } else if (f_address != c_pointer) {
      agree = false;
    } else if (fs.cls == Slot::kDescriptor || cs.cls == Slot::kDescriptor) {
      agree = fs.cls == cs.cls;
    } else if (f_address) {
      if (cs.cls == Slot::kNone) cs.cls = Slot::kAny;  // void*: any data
      agree = same_target(fs, cs, t);
    } else {
      agree = same_value(fs, cs, t);
    }
    if (!agree)
      out.push_back(where + ": the module passes " + describe(fs, f_address) + ", the header takes " +
                    describe(cs, c_pointer));
  }
  Slot fr = fortran_slot(f.result, t);
  std::string ret = c.ret;
  Slot cr = c_slot(ret, h, t);
  Slot crv = as_value(cr, t);
  // A Fortran integer(c_int16_t) result bound to a C int is accepted because 2 < 4, but an
  // integer(c_int64_t) bound to int falls through to same_value and is reported.
  bool agree;
  if (fr.cls == Slot::kNone) {
    // A subroutine may call a function whose result is an integer or an
    // address: the caller leaves the register alone. Not a real result,
    // which on the x87 stays on the register stack.
    agree = cr.cls == Slot::kNone || crv.cls == Slot::kInteger;
  } else if (t.x87_results && fr.cls == Slot::kReal && cr.cls == Slot::kReal) {
    agree = true;  // both come back in the x87 register
  } else if (fr.cls == Slot::kInteger && crv.cls == Slot::kInteger && fr.size < crv.size) {
    agree = true;  // the caller keeps the low bytes of the register
  } else {
    agree = same_value(fr, cr, t);
  }
  if (!agree) {
    // The size is given in the message only for real results; a subroutine and void are named as
    // such.
    std::string fdesc = fr.cls == Slot::kNone ? "a subroutine" : f.result + " (" + std::to_string(fr.size) + " bytes)";
    std::string cdesc = cr.cls == Slot::kNone ? "void" : ret + " (" + std::to_string(cr.size) + " bytes)";
    out.push_back(who + ": the module's result is " + fdesc + ", the header's " + cdesc);
  }
  return out;
}

std::vector<std::string> check_abi(const Target& t, const std::filesystem::path& module_dir,
                                   const std::filesystem::path& header, const std::set<std::string>& foreign) {
  std::vector<std::filesystem::path> files;
  for (const std::string& m : t.modules) files.push_back(module_dir / m);
  // The header is read with the target's macros, so declarations come out as that target would see
  // them.
  Header h = read_header(header, &t.macros);
  std::vector<std::string> out;
  for (const Binding& b : read_bindings(files)) {
    // Labels listed as foreign are left unchecked, even when the header does not declare them.
    if (foreign.count(b.label)) continue;
    if (!h.decls.count(b.label)) {
      out.push_back(b.where + ": " + b.form.name + " binds " + b.label + ", which the header does not declare");
      continue;
    }
    for (const std::string& p : check_binding(b, h, t)) out.push_back(b.where + ": " + p);
  }
  return out;
}

}  // namespace refgen
