/*
 * Checks the reference pages against the export table, the C header and the Fortran module,
 * reporting each mismatch through error(). check walks every page of every family: each name must
 * be exported, on one page only and in that family; each Fortran form goes to check_form, which
 * compares it with the header prototype of its entry's C symbol and with the module's procedure;
 * and the page's fields must be present and name real arguments, exports and POSIX sections. Last,
 * every export outside a pending family needs its own page or its entry's.
 */
#include "reference_check.h"

#include <algorithm>
#include <cctype>

#include "text.h"

namespace refgen {

// Lower case, blanks become '-', other punctuation drops: "File Status & Errors" gives
// "file-status--errors".
std::string anchor_of(const std::string& title) {
  std::string a;
  for (char c : lower(title)) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
      a += c;
    else if (c == ' ')
      a += '-';
  }
  return a;
}

namespace {

// The C types a Fortran type stands for.
bool kinds_agree(const std::string& ftype, const CParam& c) {
  const std::string& t = c.type;
  if (ftype == "type(*)") return t != "fnptr";  // assumed type: any data by address
  // A function pointer agrees only with an EXTERNAL argument, and an intptr_t passed by value also
  // agrees with one.
  if (t == "fnptr" || (t == "intptr_t" && !c.pointer && ftype == "external")) return ftype == "external";
  if (t == "void") return true;  // any data (type(*))
  if (t == "dravport_array") return true;
  if (t == "char") return ftype == "character";
  // LOGICAL and INTEGER of the same kind both map to the C integer of that width.
  if (t == "int32_t") return ftype == "integer(4)" || ftype == "logical(4)";
  if (t == "int16_t") return ftype == "integer(2)" || ftype == "logical(2)";
  if (t == "int8_t") return ftype == "integer(1)" || ftype == "logical(1)";
  if (t == "int64_t") return ftype == "integer(8)";
  if (t == "intptr_t") return ftype == "integer(c_intptr_t)";
  if (t == "float" || t == "DRAVPORT_REAL4") return ftype == "real(4)";
  if (t == "double" || t == "DRAVPORT_REAL8") return ftype == "real(8)";
  if (t == "long double") return ftype == "real(10)";
  if (t == "file_info") return ftype == "type(file_info)";
  // Any C type not listed here agrees with nothing.
  return false;
}

}  // namespace

// The page's names in order, each followed by the exports whose entry it is, with no duplicates: a
// page for X also covers an export Y whose entry is X.
std::vector<std::string> page_names(const Index& ix, const Page& page) {
  std::vector<std::string> out;
  auto add = [&](const std::string& n) {
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  };
  for (const std::string& n : page.names) {
    add(n);
    for (const Export& e : ix.exports)
      if (e.entry == n && e.name != n) add(e.name);
  }
  return out;
}

namespace {

void check_form(const Index& ix, const Page& page, const FForm& form, const std::string& entry,
                const std::string& where) {
  auto ex = ix.by_name.find(entry);
  // An unexported entry ends the check, since neither the header nor the module is looked up.
  if (ex == ix.by_name.end()) {
    error(where, "the Fortran form names " + entry + ", which the library does not export");
    return;
  }
  std::vector<std::string> covered = page_names(ix, page);
  if (std::find(covered.begin(), covered.end(), entry) == covered.end())
    error(where, "the Fortran form's entry " + entry + " is not one of the page's names");
  for (const FArg& a : form.args)
    if (a.type.empty()) error(where, form.name + ": argument " + a.name + " has no declaration");
  // Against the header: the count of visible arguments and their kinds.
  auto h = ix.header.find(ex->second->symbol);
  if (h == ix.header.end()) {
    error(where, entry + " is not declared in the header");
  } else {
    std::vector<CParam> vis = h->second.visible();
    size_t first = 0;
    std::string ret = h->second.ret;
    bool char_result = form.result == "character";
    if (char_result || form.result_array) first = 1;  // the result travels as the first argument
    // The header count leaves out hidden lengths: a CHARACTER function with arguments a and b
    // needs three visible C parameters, the result buffer, a and b.
    if (vis.size() != form.args.size() + first) {
      error(where, entry + ": the page gives " + std::to_string(form.args.size()) + " arguments, the header " +
                       std::to_string(vis.size() - first));
    } else {
      // Argument i is compared with visible parameter first + i; undeclared arguments were
      // reported above and are skipped.
      for (size_t i = 0; i < form.args.size(); ++i)
        if (!form.args[i].type.empty() && !kinds_agree(form.args[i].type, vis[first + i]))
          error(where, entry + ": argument " + form.args[i].name + " is " + form.args[i].type +
                           " on the page, " + vis[first + i].type + " in the header");
      // CHARACTER and array results travel as arguments, so only other function results are
      // compared with the C result.
      if (form.kind == "function" && !char_result && !form.result_array) {
        CParam r;
        r.type = ret;
        // A 32-bit result of which the caller keeps the low 16 bits.
        bool narrowed = ret == "int32_t" && form.result == "integer(2)";
        if (ret == "void" || (!kinds_agree(form.result, r) && !narrowed))
          error(where, entry + ": the result is " + form.result + " on the page, " + ret + " in the header");
      }
    }
  }
  // Against the module: the name the program calls, and the specific
  // procedure's arguments (an interface body or a module procedure alike).
  if (!ix.module.procs.count(form.name) && !ix.module.generics.count(form.name))
    error(where, "the module has no procedure or generic name " + form.name);
  // The module procedure is looked up by the entry in lower case first, then by the form's own
  // name.
  auto mp = ix.module.procs.find(lower(entry));
  if (mp == ix.module.procs.end()) mp = ix.module.procs.find(form.name);
  if (mp == ix.module.procs.end()) return;
  const FForm& mf = mp->second;
  if (mf.args.size() != form.args.size()) {
    error(where, entry + ": the page gives " + std::to_string(form.args.size()) + " arguments, the module " +
                     std::to_string(mf.args.size()));
    return;
  }
  for (size_t i = 0; i < form.args.size(); ++i) {
    const FArg &p = form.args[i], &m = mf.args[i];
    // An address-sized INTEGER is c_intptr_t on both sides: INTEGER(8)
    // is another kind on 32-bit targets.
    const std::string &mt = m.type, &pt = p.type;
    // Types must be the same normalized string, except that a TYPE(*) module argument takes any
    // page type.
    if (mt != pt && !(mt == "type(*)"))
      error(where, entry + ": argument " + p.name + " is " + p.type + " on the page, " + m.type + " in the module");
    if (m.optional != p.optional)
      error(where, entry + ": argument " + p.name + (m.optional ? " is" : " is not") + " optional in the module");
  }
  if (mf.kind != form.kind) error(where, entry + " is a " + mf.kind + " in the module");
}

}  // namespace

void check(const Index& ix, const std::vector<Family>& fams, const std::set<std::string>& pending) {
  std::map<std::string, std::string> page_of;  // exported name -> page
  std::map<std::string, std::string> file_of;  // lower-case file name -> name
  for (const Family& fam : fams) {
    for (const Page& page : fam.pages) {
      std::string where = page.file + ":" + std::to_string(page.line);
      for (const std::string& n : page.names) {
        auto e = ix.by_name.find(n);
        if (e == ix.by_name.end()) {
          error(where, n + " is not an exported name");
          continue;
        }
        // A name on two pages is reported, and the later page becomes its page.
        if (page_of.count(n)) error(where, n + " has a page already: " + page_of[n]);
        page_of[n] = page.names[0];
        if (e->second->family != fam.name)
          error(where, n + " belongs to the family " + e->second->family + ", not " + fam.name);
      }
      // form_entries[i] is read for every form, so it must hold at least as many entries as forms.
      for (size_t i = 0; i < page.forms.size(); ++i) check_form(ix, page, page.forms[i], page.form_entries[i], where);
      for (const char* key : {"summary", "description", "result", "example"})
        if (page.get(key).empty()) error(where, page.names[0] + " has no " + key);
      // An arg field may name any argument of the page's forms, or any header parameter of its
      // names' C symbols, hidden lengths included, compared in lower case.
      std::set<std::string> argnames;
      for (const FForm& f : page.forms)
        for (const FArg& a : f.args) argnames.insert(a.name);
      for (const std::string& n : page.names) {
        auto e = ix.by_name.find(n);
        if (e == ix.by_name.end()) continue;
        auto h = ix.header.find(e->second->symbol);
        if (h != ix.header.end())
          for (const CParam& p : h->second.params) argnames.insert(lower(p.name));
      }
      for (const Field* f : page.all("arg"))
        if (!argnames.count(lower(f->arg)))
          error(page.file + ":" + std::to_string(f->line), page.names[0] + " has no argument " + f->arg);
      for (const Field* f : page.all("see"))
        for (const std::string& n : words(f->text))
          if (!ix.by_name.count(n)) error(page.file + ":" + std::to_string(f->line), "see: " + n + " is not exported");
      // A posix field names a section by its title; the title's anchor must be among
      // posix_sections.
      for (const Field* f : page.all("posix"))
        if (!ix.posix_sections.count(anchor_of(trim(f->text))))
          error(page.file + ":" + std::to_string(f->line), "docs/posix.md has no section \"" + trim(f->text) + "\"");
      if (!page.get("output").empty() && page.get("example").empty())
        error(where, page.names[0] + " states an output without an example");
    }
  }
  // Every exported name has a page: its own, or its alias group's.
  for (const Export& e : ix.exports) {
    // Families in pending are exempt from the page requirement.
    if (pending.count(e.family)) continue;
    // An alias is covered by the page of its entry.
    if (!page_of.count(e.name) && !page_of.count(e.entry))
      error("exports.tab", e.name + " has no page");
  }
}

// ---- rendering -------------------------------------------------------------------------------

// A declaration as shown: wrapped after a comma before 80 columns, its

}  // namespace refgen
