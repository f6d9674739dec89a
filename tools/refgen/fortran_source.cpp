/*
 * Reads Fortran free-form source into FForm records. Lines lose '!' comments outside quotes and
 * are joined at '&' continuations; parse_proc_stmt recognises a FUNCTION or SUBROUTINE statement
 * and takes its name, kind, argument names and result, and apply_decl fills argument types and
 * attributes from the declaration lines that follow. read_module gathers procedures and generic
 * names from a directory, while parse_bindings keeps only interface bodies that carry BIND(...),
 * with their C label and source line, following INCLUDE files. Types are later compared as the
 * strings norm_type produces.
 */
#include "fortran_source.h"

#include <algorithm>

#include "text.h"

namespace refgen {

// Blanks go before matching, so "INTEGER (KIND=8)" becomes integer(8) and "double precision"
// becomes real(8); every CHARACTER length or kind collapses to character.
std::string norm_type(std::string t) {
  t = lower(t);
  t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
  if (t.rfind("character", 0) == 0) return "character";
  if (t.rfind("integer(kind=", 0) == 0) t = "integer(" + t.substr(13);
  if (t == "integer") return "integer(4)";
  if (t == "logical") return "logical(4)";
  if (t == "real") return "real(4)";
  if (t == "doubleprecision") return "real(8)";
  return t;
}

namespace {

// The joined lines, each with the number of its first physical line.
std::vector<std::pair<std::string, int>> join_numbered(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, int>> out;
  std::string cur;
  int first = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string l = lines[i];
    char quote = 0;  // the comment begins at a '!' outside quotes
    for (size_t k = 0; k < l.size(); ++k) {
      if (quote != 0) {
        if (l[k] == quote) quote = 0;
      } else if (l[k] == '\'' || l[k] == '"') {
        quote = l[k];
      } else if (l[k] == '!') {
        l.resize(k);
        break;
      }
    }
    std::string t = trim(l);
    // A leading '&' on a continuation line is dropped, so the halves join with only blanks between
    // them.
    if (!t.empty() && t[0] == '&') t = t.substr(1);
    // The number kept is the 1-based index of the statement's first physical line, for "file:line"
    // reports.
    if (cur.empty()) first = static_cast<int>(i + 1);
    // Comments were cut first, so "x = 1 & ! note" still continues.
    if (!t.empty() && t.back() == '&') {
      cur += t.substr(0, t.size() - 1) + " ";
      continue;
    }
    out.push_back({cur + t, first});
    cur.clear();
  }
  return out;
}

}  // namespace

// Drops the line numbers; blank statements stay in the list as empty strings.
std::vector<std::string> join_continuations(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (auto& [text, line] : join_numbered(lines)) out.push_back(text);
  return out;
}

// Finds "function " or "subroutine " at the start or after a blank; the text before it is the
// prefix. A prefix beginning with end, or holding "::" or '!', rejects the line, so END statements
// and declarations are not taken.
bool parse_proc_stmt(const std::string& line, FForm& f) {
  std::string l = lower(trim(line));
  for (const char* kw : {"function", "subroutine"}) {
    size_t k = l.find(std::string(kw) + " ");
    if (k == std::string::npos) continue;
    if (k > 0 && l[k - 1] != ' ') continue;
    std::string prefix = trim(l.substr(0, k));
    if (prefix.rfind("end", 0) == 0 || prefix.find("::") != std::string::npos || prefix.find('!') != std::string::npos)
      return false;
    // Prefix keywords are removed once each, in this order, so "pure integer" leaves integer as
    // the result type.
    for (const char* drop : {"pure", "elemental", "recursive", "impure", "module"})
      if (prefix.rfind(drop, 0) == 0) prefix = trim(prefix.substr(std::string(drop).size()));
    std::string rest = trim(l.substr(k + std::string(kw).size()));
    size_t paren = rest.find('(');
    // A statement with no argument list, such as "subroutine s", is not taken.
    if (paren == std::string::npos) return false;
    f.kind = kw;
    f.name = trim(rest.substr(0, paren));
    // The name must be a plain identifier, or the line is not taken.
    if (f.name.empty() || !std::all_of(f.name.begin(), f.name.end(), is_ident_char)) return false;
    size_t close = rest.find(')', paren);
    f.args.clear();
    for (const std::string& a : split_top(rest.substr(paren + 1, close - paren - 1))) {
      FArg arg;
      arg.name = a;
      f.args.push_back(arg);
    }
    // A type in the prefix gives the result; RESULT(r) replaces it with "@r", which apply_decl
    // turns into r's declared type.
    f.result = prefix.empty() ? "" : norm_type(prefix);
    std::string tail = rest.substr(close + 1);
    size_t r = tail.find("result(");
    if (r != std::string::npos) f.result = "@" + trim(tail.substr(r + 7, tail.find(')', r) - r - 7));
    return true;
  }
  return false;
}

void apply_decl(const std::string& line, FForm& f) {
  std::string l = lower(trim(line));
  size_t dc = l.find("::");
  std::string attributes, names;
  // Without "::" only an "external a, b" statement is read; other declarations without "::" are
  // ignored.
  if (dc == std::string::npos) {
    if (l.rfind("external ", 0) == 0) {
      attributes = "external";
      names = l.substr(9);
    } else {
      return;
    }
  } else {
    attributes = trim(l.substr(0, dc));
    names = l.substr(dc + 2);
  }
  // The first item is the type: "integer(c_intptr_t), value, optional" gives type
  // integer(c_intptr_t) with value and optional set.
  std::vector<std::string> parts = split_top(attributes);
  if (parts.empty()) return;
  std::string type = norm_type(parts[0]);
  bool optional = false, array = false, value = false, external = false, shape = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string a = parts[i];
    a.erase(std::remove(a.begin(), a.end(), ' '), a.end());
    if (a == "optional") optional = true;
    if (a == "value") value = true;
    if (a == "external") external = true;
    if (a.rfind("dimension", 0) == 0 || a == "allocatable") array = true;
    // dimension(:) marks an assumed-shape array, passed with a descriptor; dimension(n) is an
    // array passed by address.
    if (a.rfind("dimension", 0) == 0 && a.find(':') != std::string::npos) shape = true;
  }
  if (type == "external" || type == "procedure") external = true;
  for (std::string n : split_top(names)) {
    // A shape written on the name, "x(:)" or "x(n)", decides for that name alone.
    bool arr = array, assumed = shape;
    size_t p = n.find('(');
    if (p != std::string::npos) {
      arr = true;
      assumed = n.find(':', p) != std::string::npos;
      n = trim(n.substr(0, p));
    }
    n = trim(n);
    // Every argument of that name takes the whole declaration, so a later declaration of the same
    // name overwrites the earlier one.
    for (FArg& a : f.args)
      if (a.name == n) {
        a.type = external ? "external" : type;
        a.optional = optional;
        a.array = arr;
        a.value = value;
        a.assumed_shape = assumed;
      }
    // The RESULT variable's declaration replaces the "@name" placeholder with its type; after that
    // the '@' is gone and it is not replaced again.
    if (!f.result.empty() && f.result[0] == '@' && f.result.substr(1) == n) {
      f.result = type;
      f.result_array = arr;
    }
  }
}

Module read_module(const fs::path& dir) {
  Module m;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".f90" || e.path().extension() == ".inc") files.push_back(e.path());
  // Files are read in sorted path order; when two files define the same procedure name, the one
  // read first is kept below.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::vector<std::string> lines = join_continuations(split_lines(read_file(file)));
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string l = lower(lines[i]);
      // Interface and generic statements only record generic names: "interface name" but not
      // "interface operator(...)", and for "generic :: g => a, b" the text between "::" and "=>".
      if (l.rfind("interface ", 0) == 0 || l.rfind("generic ", 0) == 0) {
        std::vector<std::string> w = words(l);
        if (w[0] == "interface" && w.size() > 1 && w[1].find('(') == std::string::npos) m.generics.insert(w[1]);
        if (w[0] == "generic") m.generics.insert(trim(l.substr(l.find("::") + 2, l.find("=>") - l.find("::") - 2)));
        continue;
      }
      FForm f;
      if (!parse_proc_stmt(lines[i], f)) continue;
      // Nested procedure statements raise depth, so their declarations are not applied to the
      // outer form; the outer loop still visits them and records them as procedures too.
      int depth = 0;
      for (size_t j = i + 1; j < lines.size(); ++j) {
        std::string t = lower(lines[j]);
        FForm inner;
        if (parse_proc_stmt(lines[j], inner)) {
          ++depth;
          continue;
        }
        // A bare END also closes a procedure; at depth 0 it ends the scan of this procedure's
        // declarations.
        if (t.rfind("end function", 0) == 0 || t.rfind("end subroutine", 0) == 0 || t == "end") {
          if (depth == 0) break;
          --depth;
          continue;
        }
        if (depth == 0) apply_decl(lines[j], f);
      }
      if (!m.procs.count(f.name)) m.procs[f.name] = f;
    }
  }
  return m;
}

std::vector<Binding> parse_bindings(const std::vector<std::string>& lines, const std::string& file,
                                    const std::filesystem::path& dir) {
  std::vector<Binding> out;
  std::vector<std::pair<std::string, int>> joined = join_numbered(lines);
  int interfaces = 0;  // the depth of interface blocks
  for (size_t i = 0; i < joined.size(); ++i) {
    const std::string& line = joined[i].first;
    std::string l = lower(line);
    std::vector<std::string> w = words(l);
    if (w.empty()) continue;
    if (w[0] == "include" && w.size() > 1) {
      // The file name lies between the quote that opens the second word and the next quote of
      // either kind, cut from the line as written so its case is kept.
      std::string name = trim(line.substr(line.find(w[1].substr(0, 1)) + 1));
      name = name.substr(0, name.find_first_of("'\""));
      // Included files are read from the including file's directory, and their bindings are
      // reported under the included file's name.
      std::vector<Binding> inner = parse_bindings(split_lines(read_file(dir / name)), name, dir);
      out.insert(out.end(), inner.begin(), inner.end());
      continue;
    }
    if (w[0] == "interface" || (w[0] == "abstract" && w.size() > 1 && w[1] == "interface")) ++interfaces;
    if (w[0] == "end" && w.size() > 1 && w[1] == "interface") --interfaces;
    if (w[0] == "endinterface") --interfaces;
    // Only statements inside an interface block are candidates; a BIND on a module procedure is
    // not read here.
    if (interfaces == 0) continue;
    FForm f;
    if (!parse_proc_stmt(line, f)) continue;
    size_t bind = l.find("bind");
    // Accepts "bind(" and "bind (" alike; the first "bind" on the line is the one read.
    size_t after = bind == std::string::npos ? bind : l.find_first_not_of(' ', bind + 4);
    if (after == std::string::npos || l[after] != '(') continue;
    Binding b;
    b.where = file + ":" + std::to_string(joined[i].second);
    size_t close = l.find(')', after);
    std::string binding = line.substr(after + 1, close - after - 1);  // "C, NAME='X'"
    size_t eq = binding.find('=');
    if (eq == std::string::npos) {
      b.label = f.name;  // BIND(C): the name in lower case
    } else {
      std::string quoted = trim(binding.substr(eq + 1));
      // NAME='X' or NAME="X": the label runs from the opening quote to the next quote, in the case
      // written.
      b.label = quoted.substr(1, quoted.find_first_of("'\"", 1) - 1);
    }
    // Declarations are applied up to the first END statement after the body's header.
    for (size_t j = i + 1; j < joined.size(); ++j) {
      std::string t = lower(joined[j].first);
      if (t.rfind("end function", 0) == 0 || t.rfind("end subroutine", 0) == 0 || t == "end") break;
      apply_decl(joined[j].first, f);
    }
    b.form = f;
    out.push_back(b);
  }
  return out;
}

// Each file's bindings carry its bare file name in where, and its INCLUDE lines are read from its
// directory.
std::vector<Binding> read_bindings(const std::vector<std::filesystem::path>& files) {
  std::vector<Binding> out;
  for (const std::filesystem::path& p : files) {
    std::vector<Binding> one = parse_bindings(split_lines(read_file(p)), p.filename().string(), p.parent_path());
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

}  // namespace refgen
