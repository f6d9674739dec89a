// refgen: the routine reference's generator.
//
// Reads the reference sources (docs/reference/src/<family>.ref), the export
// table, the C header and the Fortran module's sources, and
//   --man DIR        writes a section-3 manual page per documented name
//                    (DIR/man3/<name>.3f, section 3f: the library's
//                    names must neither replace nor hide the C library's
//                    pages of getenv, malloc, qsort, ...; the other names
//                    of a page are ".so" links to it),
//   --markdown DIR   writes one Markdown reference per family,
//   --examples DIR   writes each page's example (<page>.f90, or <page>.c for
//                    a C example) and the output it states (<page>.stdout),
//   --check          checks the sources against the export table, the
//                    header and the module, and the committed Markdown
//                    (docs/reference/<family>.md) against what it makes now.
//
// The source format: lines "key: text" at the start of a line open a field;
// lines that begin with white space, and empty lines, continue it; lines
// that begin with "#" are comments. A file begins with the fields family,
// title and intro; each "routine: NAME..." opens a page, whose first name
// names it. See docs/reference/README.md.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(s);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}
bool is_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// Splits at commas that are not inside parentheses.
std::vector<std::string> split_top(const std::string& s, char sep = ',') {
  std::vector<std::string> out;
  int depth = 0;
  std::string cur;
  for (char c : s) {
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (c == sep && depth == 0) {
      out.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!trim(cur).empty()) out.push_back(trim(cur));
  return out;
}

std::vector<std::string> g_errors;
void error(const std::string& where, const std::string& what) { g_errors.push_back(where + ": " + what); }

// ---- the export table ---------------------------------------------------------
struct Export {
  std::string name, entry, calls, family, symbol;  // symbol: the C name (posix=)
};

std::vector<Export> read_exports(const fs::path& p) {
  std::vector<Export> out;
  std::string family;
  for (const std::string& line : split_lines(read_file(p))) {
    if (line.rfind("# ----", 0) == 0) {
      std::string rest = trim(line.substr(6));
      family = rest.substr(0, rest.find(':'));
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w = words(line);
    if (w.size() < 3) continue;
    Export e{w[0], w[1], w[2], family, w[0]};
    for (size_t i = 3; i < w.size(); ++i)
      if (w[i].rfind("posix=", 0) == 0) e.symbol = w[i].substr(6);
    out.push_back(e);
  }
  return out;
}

// ---- the C header -----------------------------------------------------------------
struct CParam {
  std::string type, name;  // type "fnptr" for a procedure's address
  bool pointer = false;
  bool hidden = false;  // a CHARACTER argument's length
};
struct CDecl {
  std::string ret, name, text;
  std::vector<CParam> params;
  std::vector<CParam> visible() const {
    std::vector<CParam> v;
    for (const CParam& p : params)
      if (!p.hidden) v.push_back(p);
    return v;
  }
};

std::string strip_c_comments(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "/*") == 0) {
      size_t e = s.find("*/", i + 2);
      i = (e == std::string::npos) ? s.size() : e + 1;
      out += ' ';
    } else if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
      out += '\n';
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string squeeze(const std::string& s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = true;
    } else {
      if (space && !out.empty()) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

struct Macro {
  std::vector<std::string> params;
  std::string body;
};

// Expands the header's function-like macros (the declarations it makes in
// groups), with ## pasting.
std::string expand_macros(std::string text, const std::map<std::string, Macro>& macros) {
  for (int round = 0; round < 4; ++round) {
    bool changed = false;
    for (const auto& [name, m] : macros) {
      size_t pos = 0;
      while ((pos = text.find(name, pos)) != std::string::npos) {
        size_t after = pos + name.size();
        if ((pos > 0 && is_ident_char(text[pos - 1])) || after >= text.size() || text[after] != '(') {
          pos = after;
          continue;
        }
        size_t close = text.find(')', after);
        std::vector<std::string> args = split_top(text.substr(after + 1, close - after - 1));
        std::string body = m.body;
        for (size_t i = 0; i < m.params.size() && i < args.size(); ++i) {
          std::string out;
          for (size_t j = 0; j < body.size();) {
            if (body.compare(j, m.params[i].size(), m.params[i]) == 0 && (j == 0 || !is_ident_char(body[j - 1])) &&
                (j + m.params[i].size() >= body.size() || !is_ident_char(body[j + m.params[i].size()]))) {
              out += args[i];
              j += m.params[i].size();
            } else {
              out += body[j++];
            }
          }
          body = out;
        }
        std::string pasted;
        for (size_t j = 0; j < body.size(); ++j) {
          if (body.compare(j, 2, "##") == 0) {
            while (!pasted.empty() && pasted.back() == ' ') pasted.pop_back();
            j += 2;
            while (j < body.size() && body[j] == ' ') ++j;
            --j;
          } else {
            pasted += body[j];
          }
        }
        text.replace(pos, close + 1 - pos, pasted);
        changed = true;
      }
    }
    if (!changed) break;
  }
  return text;
}

CParam parse_c_param(const std::string& raw) {
  CParam p;
  std::string s = squeeze(raw);
  size_t fp = s.find("(*");
  if (fp != std::string::npos) {
    size_t e = s.find(')', fp);
    p.name = trim(s.substr(fp + 2, e - fp - 2));
    p.type = "fnptr";
    p.pointer = true;
    return p;
  }
  if (s == "void") return p;
  size_t br = s.find('[');
  if (br != std::string::npos) {
    p.pointer = true;
    s = trim(s.substr(0, br));
  }
  size_t e = s.size();
  size_t b = e;
  while (b > 0 && is_ident_char(s[b - 1])) --b;
  p.name = s.substr(b, e - b);
  std::string type = s.substr(0, b);
  if (type.find('*') != std::string::npos) p.pointer = true;
  type.erase(std::remove(type.begin(), type.end(), '*'), type.end());
  type = squeeze(type);
  if (type.rfind("const ", 0) == 0) type = type.substr(6);
  p.type = trim(type);
  p.hidden = !p.pointer && p.type == "size_t";
  return p;
}

std::map<std::string, CDecl> read_header(const fs::path& p) {
  std::string text = strip_c_comments(read_file(p));
  // Preprocessor lines (with their continuations) out; function-like
  // macros kept for expansion.
  std::map<std::string, Macro> macros;
  std::string body;
  std::vector<std::string> lines = split_lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = trim(lines[i]);
    if (!t.empty() && t[0] == '#') {
      std::string directive = t;
      while (!directive.empty() && directive.back() == '\\' && i + 1 < lines.size())
        directive = directive.substr(0, directive.size() - 1) + " " + lines[++i];
      directive = squeeze(directive);
      if (directive.rfind("#define ", 0) == 0) {
        std::string rest = directive.substr(8);
        size_t paren = rest.find('(');
        size_t space = rest.find(' ');
        if (paren != std::string::npos && paren < space) {
          size_t close = rest.find(')');
          Macro m;
          m.params = split_top(rest.substr(paren + 1, close - paren - 1));
          m.body = trim(rest.substr(close + 1));
          macros[rest.substr(0, paren)] = m;
        }
      }
      continue;
    }
    if (t == "}" || t == "extern \"C\" {") continue;
    body += lines[i] + "\n";
  }
  for (const char* attr : {"[[noreturn]]", "__attribute__((noreturn))"}) {
    size_t pos;
    while ((pos = body.find(attr)) != std::string::npos) body.erase(pos, std::string(attr).size());
  }
  body = expand_macros(body, macros);
  std::map<std::string, CDecl> out;
  int depth = 0;
  std::string cur;
  for (char c : body) {
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (c == ';' && depth == 0) {
      std::string st = squeeze(cur);
      cur.clear();
      if (st.find('{') != std::string::npos || st.rfind("typedef", 0) == 0) continue;
      size_t paren = st.find('(');
      if (paren == std::string::npos) continue;
      size_t b = paren;
      while (b > 0 && st[b - 1] == ' ') --b;
      size_t e = b;
      while (b > 0 && is_ident_char(st[b - 1])) --b;
      CDecl d;
      d.name = st.substr(b, e - b);
      d.ret = trim(st.substr(0, b));
      size_t close = st.rfind(')');
      for (const std::string& a : split_top(st.substr(paren + 1, close - paren - 1))) {
        CParam prm = parse_c_param(a);
        if (!prm.name.empty()) d.params.push_back(prm);
      }
      d.text = st + ";";
      out[d.name] = d;
    } else {
      cur += c;
    }
  }
  return out;
}

// ---- Fortran forms (the pages' and the module's) ---------------------------------
struct FArg {
  std::string name, type;  // type normalized: "integer(4)", "character", "external", ...
  bool optional = false, array = false, value = false;
};
struct FForm {
  std::string kind;       // function or subroutine
  std::string name;       // as written (lower case)
  std::string result;     // the result's type, normalized ("" for a subroutine)
  bool result_array = false;
  std::vector<FArg> args;
  std::string text;       // as written
};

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

std::vector<std::string> join_continuations(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  std::string cur;
  for (std::string l : lines) {
    size_t bang = l.find('!');
    if (bang != std::string::npos && l.find("'") == std::string::npos) l = l.substr(0, bang);
    std::string t = trim(l);
    if (!t.empty() && t[0] == '&') t = t.substr(1);
    if (!t.empty() && t.back() == '&') {
      cur += t.substr(0, t.size() - 1) + " ";
      continue;
    }
    out.push_back(cur + t);
    cur.clear();
  }
  return out;
}

// Parses "prefix function|subroutine name(args) [result(r)] [bind(...)]";
// returns false when the line is not such a statement.
bool parse_proc_stmt(const std::string& line, FForm& f) {
  std::string l = lower(trim(line));
  for (const char* kw : {"function", "subroutine"}) {
    size_t k = l.find(std::string(kw) + " ");
    if (k == std::string::npos) continue;
    if (k > 0 && l[k - 1] != ' ') continue;
    std::string prefix = trim(l.substr(0, k));
    if (prefix.rfind("end", 0) == 0 || prefix.find("::") != std::string::npos || prefix.find('!') != std::string::npos)
      return false;
    for (const char* drop : {"pure", "elemental", "recursive", "impure", "module"})
      if (prefix.rfind(drop, 0) == 0) prefix = trim(prefix.substr(std::string(drop).size()));
    std::string rest = trim(l.substr(k + std::string(kw).size()));
    size_t paren = rest.find('(');
    if (paren == std::string::npos) return false;
    f.kind = kw;
    f.name = trim(rest.substr(0, paren));
    if (f.name.empty() || !std::all_of(f.name.begin(), f.name.end(), is_ident_char)) return false;
    size_t close = rest.find(')', paren);
    f.args.clear();
    for (const std::string& a : split_top(rest.substr(paren + 1, close - paren - 1))) {
      FArg arg;
      arg.name = a;
      f.args.push_back(arg);
    }
    f.result = prefix.empty() ? "" : norm_type(prefix);
    std::string tail = rest.substr(close + 1);
    size_t r = tail.find("result(");
    if (r != std::string::npos) f.result = "@" + trim(tail.substr(r + 7, tail.find(')', r) - r - 7));
    return true;
  }
  return false;
}

// Applies a declaration line "type[, attrs] :: names" to the form.
void apply_decl(const std::string& line, FForm& f) {
  std::string l = lower(trim(line));
  size_t dc = l.find("::");
  std::string attributes, names;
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
  std::vector<std::string> parts = split_top(attributes);
  if (parts.empty()) return;
  std::string type = norm_type(parts[0]);
  bool optional = false, array = false, value = false, external = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string a = parts[i];
    a.erase(std::remove(a.begin(), a.end(), ' '), a.end());
    if (a == "optional") optional = true;
    if (a == "value") value = true;
    if (a == "external") external = true;
    if (a.rfind("dimension", 0) == 0 || a == "allocatable") array = true;
  }
  if (type == "external" || type == "procedure") external = true;
  for (std::string n : split_top(names)) {
    bool arr = array;
    size_t p = n.find('(');
    if (p != std::string::npos) {
      arr = true;
      n = trim(n.substr(0, p));
    }
    n = trim(n);
    for (FArg& a : f.args)
      if (a.name == n) {
        a.type = external ? "external" : type;
        a.optional = optional;
        a.array = arr;
        a.value = value;
      }
    if (!f.result.empty() && f.result[0] == '@' && f.result.substr(1) == n) {
      f.result = type;
      f.result_array = arr;
    }
  }
}

// The module's procedures and generic names, from every Fortran source.
struct Module {
  std::map<std::string, FForm> procs;
  std::set<std::string> generics;
};

Module read_module(const fs::path& dir) {
  Module m;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".f90" || e.path().extension() == ".inc") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::vector<std::string> lines = join_continuations(split_lines(read_file(file)));
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string l = lower(lines[i]);
      if (l.rfind("interface ", 0) == 0 || l.rfind("generic ", 0) == 0) {
        std::vector<std::string> w = words(l);
        if (w[0] == "interface" && w.size() > 1 && w[1].find('(') == std::string::npos) m.generics.insert(w[1]);
        if (w[0] == "generic") m.generics.insert(trim(l.substr(l.find("::") + 2, l.find("=>") - l.find("::") - 2)));
        continue;
      }
      FForm f;
      if (!parse_proc_stmt(lines[i], f)) continue;
      int depth = 0;
      for (size_t j = i + 1; j < lines.size(); ++j) {
        std::string t = lower(lines[j]);
        FForm inner;
        if (parse_proc_stmt(lines[j], inner)) {
          ++depth;
          continue;
        }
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

// ---- the reference sources -----------------------------------------------------------
struct Field {
  std::string key, arg, text;  // "arg name: text" has key arg, arg name
  int line = 0;
};
struct Page {
  std::vector<std::string> names;  // documented names; the first names the page
  std::vector<Field> fields;
  std::vector<FForm> forms;
  std::vector<std::string> form_entries;
  std::string file;
  int line = 0;
  std::vector<const Field*> all(const std::string& key) const {
    std::vector<const Field*> v;
    for (const Field& f : fields)
      if (f.key == key) v.push_back(&f);
    return v;
  }
  std::string get(const std::string& key) const {
    for (const Field& f : fields)
      if (f.key == key) return f.text;
    return "";
  }
};
struct Family {
  std::string name, title, intro, file;
  std::vector<Page> pages;
};

const std::set<std::string> kPageKeys = {"summary", "fortran", "c", "description", "arg", "result", "errors",
                                         "linux", "posix", "differences", "example", "output", "see"};

// Removes the common indentation of a field's continuation lines.
std::string dedent(const std::vector<std::string>& lines) {
  size_t common = std::string::npos;
  for (const std::string& l : lines) {
    if (trim(l).empty()) continue;
    common = std::min(common, l.find_first_not_of(" \t"));
  }
  std::string out;
  for (const std::string& l : lines) out += (trim(l).empty() ? "" : l.substr(common)) + "\n";
  while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  while (!out.empty() && out[0] == '\n') out.erase(0, 1);
  return out;
}

Family read_family(const fs::path& p) {
  Family fam;
  fam.file = p.filename().string();
  std::vector<std::string> lines = split_lines(read_file(p));
  std::vector<Field> fields;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.empty() || l[0] == ' ' || l[0] == '\t' || l[0] == '#') continue;
    size_t colon = l.find(':');
    if (colon == std::string::npos) {
      error(fam.file + ":" + std::to_string(i + 1), "not a field: " + l);
      continue;
    }
    Field f;
    f.line = static_cast<int>(i + 1);
    std::vector<std::string> head = words(l.substr(0, colon));
    f.key = head.empty() ? "" : head[0];
    if (head.size() > 1) f.arg = head[1];
    std::vector<std::string> body;
    std::string first = l.substr(colon + 1);
    if (!trim(first).empty()) body.push_back(first);
    size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      const std::string& c = lines[j];
      if (!c.empty() && c[0] != ' ' && c[0] != '\t') break;
      body.push_back(c);
    }
    // A one-line first part is kept apart from an indented block below it.
    if (!trim(first).empty()) {
      std::vector<std::string> rest(body.begin() + 1, body.end());
      f.text = trim(first) + "\n" + dedent(rest);
      while (!f.text.empty() && f.text.back() == '\n') f.text.pop_back();
    } else {
      f.text = dedent(body);
      while (!f.text.empty() && f.text.back() == '\n') f.text.pop_back();
    }
    i = j - 1;
    fields.push_back(f);
  }
  Page* page = nullptr;
  for (const Field& f : fields) {
    std::string where = fam.file + ":" + std::to_string(f.line);
    if (f.key == "family") {
      fam.name = trim(f.text);
    } else if (f.key == "title") {
      fam.title = trim(f.text);
    } else if (f.key == "intro") {
      fam.intro = f.text;
    } else if (f.key == "routine") {
      fam.pages.push_back(Page{});
      page = &fam.pages.back();
      page->names = words(f.text);
      page->file = fam.file;
      page->line = f.line;
      if (page->names.empty()) error(where, "a routine without a name");
    } else if (!page) {
      error(where, "field '" + f.key + "' before the first routine");
    } else if (!kPageKeys.count(f.key)) {
      error(where, "unknown field '" + f.key + "'");
    } else {
      page->fields.push_back(f);
      if (f.key == "fortran") {
        std::vector<std::string> flines = join_continuations(split_lines(f.text));
        FForm form;
        form.text = f.text;
        if (flines.empty() || !parse_proc_stmt(flines[0], form)) {
          error(where, "a Fortran form begins with a function or subroutine statement");
          continue;
        }
        for (size_t k = 1; k < flines.size(); ++k) apply_decl(flines[k], form);
        page->forms.push_back(form);
        page->form_entries.push_back(f.arg.empty() ? upper(form.name) : f.arg);
      }
    }
  }
  if (fam.name.empty()) error(fam.file, "no family field");
  return fam;
}

// ---- checks ------------------------------------------------------------------------------
struct Index {
  std::vector<Export> exports;
  std::map<std::string, const Export*> by_name;
  std::map<std::string, CDecl> header;
  Module module;
  std::set<std::string> posix_sections;  // anchors of docs/posix.md
  std::map<std::string, std::pair<std::string, std::string>> page_of;  // name -> family, page
};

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

// The C types a Fortran type stands for.
bool kinds_agree(const std::string& ftype, const CParam& c) {
  const std::string& t = c.type;
  if (ftype == "type(*)") return t != "fnptr";  // assumed type: any data by address
  if (t == "fnptr" || (t == "intptr_t" && !c.pointer && ftype == "external")) return ftype == "external";
  if (t == "void") return true;  // any data (type(*))
  if (t == "dravport_array") return true;
  if (t == "char") return ftype == "character";
  if (t == "int32_t") return ftype == "integer(4)" || ftype == "logical(4)";
  if (t == "int16_t") return ftype == "integer(2)" || ftype == "logical(2)";
  if (t == "int8_t") return ftype == "integer(1)" || ftype == "logical(1)";
  if (t == "int64_t") return ftype == "integer(8)";
  if (t == "intptr_t") return ftype == "integer(8)" || ftype == "integer(c_intptr_t)";
  if (t == "float" || t == "DRAVPORT_REAL4") return ftype == "real(4)";
  if (t == "double" || t == "DRAVPORT_REAL8") return ftype == "real(8)";
  if (t == "long double") return ftype == "real(10)";
  if (t == "file_info") return ftype == "type(file_info)";
  return false;
}

// The names a page covers: its own, and the aliases of each from the table.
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

void check_form(const Index& ix, const Page& page, const FForm& form, const std::string& entry,
                const std::string& where) {
  auto ex = ix.by_name.find(entry);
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
    if (vis.size() != form.args.size() + first) {
      error(where, entry + ": the page gives " + std::to_string(form.args.size()) + " arguments, the header " +
                       std::to_string(vis.size() - first));
    } else {
      for (size_t i = 0; i < form.args.size(); ++i)
        if (!form.args[i].type.empty() && !kinds_agree(form.args[i].type, vis[first + i]))
          error(where, entry + ": argument " + form.args[i].name + " is " + form.args[i].type +
                           " on the page, " + vis[first + i].type + " in the header");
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
    std::string mt = m.type == "integer(c_intptr_t)" ? "integer(8)" : m.type;
    std::string pt = p.type == "integer(c_intptr_t)" ? "integer(8)" : p.type;
    if (mt != pt && !(mt == "type(*)"))
      error(where, entry + ": argument " + p.name + " is " + p.type + " on the page, " + m.type + " in the module");
    if (m.optional != p.optional)
      error(where, entry + ": argument " + p.name + (m.optional ? " is" : " is not") + " optional in the module");
  }
  if (mf.kind != form.kind) error(where, entry + " is a " + mf.kind + " in the module");
}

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
        if (page_of.count(n)) error(where, n + " has a page already: " + page_of[n]);
        page_of[n] = page.names[0];
        if (e->second->family != fam.name)
          error(where, n + " belongs to the family " + e->second->family + ", not " + fam.name);
      }
      for (size_t i = 0; i < page.forms.size(); ++i) check_form(ix, page, page.forms[i], page.form_entries[i], where);
      for (const char* key : {"summary", "description", "result", "example"})
        if (page.get(key).empty()) error(where, page.names[0] + " has no " + key);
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
      for (const Field* f : page.all("posix"))
        if (!ix.posix_sections.count(anchor_of(trim(f->text))))
          error(page.file + ":" + std::to_string(f->line), "docs/posix.md has no section \"" + trim(f->text) + "\"");
      if (!page.get("output").empty() && page.get("example").empty())
        error(where, page.names[0] + " states an output without an example");
    }
  }
  // Every exported name has a page: its own, or its alias group's.
  for (const Export& e : ix.exports) {
    if (pending.count(e.family)) continue;
    if (!page_of.count(e.name) && !page_of.count(e.entry))
      error("exports.tab", e.name + " has no page");
  }
}

// ---- rendering -------------------------------------------------------------------------------

// A declaration as shown: wrapped after a comma before 80 columns, its
// continuation lines under the first parameter.
std::string wrap_decl(const std::string& decl) {
  size_t paren = decl.find('(');
  if (decl.size() <= 80 || paren == std::string::npos) return decl;
  std::string indent(paren + 1, ' '), out, line;
  for (const std::string& part : split_top(decl.substr(paren + 1, decl.rfind(')') - paren - 1))) {
    std::string piece = part;
    if (line.empty()) {
      line = out.empty() ? decl.substr(0, paren + 1) + piece : indent + piece;
    } else if (line.size() + 2 + piece.size() + 2 > 80) {
      out += line + ",\n";
      line = indent + piece;
    } else {
      line += ", " + piece;
    }
  }
  return out + line + decl.substr(decl.rfind(')'));
}

std::vector<std::string> c_decls(const Index& ix, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    auto e = ix.by_name.find(n);
    std::string sym = e == ix.by_name.end() ? n : e->second->symbol;
    auto h = ix.header.find(sym);
    if (h != ix.header.end()) out.push_back(wrap_decl(h->second.text));
    // The mangled name, where C code must call it by that (a type or a
    // macro of the system's headers takes the plain name).
    auto m = ix.header.find(lower(n) + "_");
    if (m != ix.header.end() && std::find(out.begin(), out.end(), wrap_decl(m->second.text)) == out.end())
      out.push_back(wrap_decl(m->second.text));
  }
  return out;
}

// An example is C when it begins with an include line, Fortran otherwise.
bool is_c_example(const std::string& example) { return example.rfind("#include", 0) == 0; }

// A Fortran form as shown: its declarations indented under its statement.
std::string form_text(const FForm& f) {
  std::string out;
  std::vector<std::string> lines = split_lines(f.text);
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "  " : "") + lines[i] + "\n";
  return out;
}

// Inline markup: `code`. Outside code spans, the characters Markdown would
// read as markup or as an HTML tag are escaped.
std::string md_inline(const std::string& s) {
  std::string out;
  bool code = false;
  for (char c : s) {
    if (c == '`') code = !code;
    if (!code && (c == '\\' || c == '*' || c == '<')) out += '\\';
    out += c;
  }
  return out;
}

std::string roff_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\e";
    else
      out += c;
  }
  return out;
}

std::string roff_inline(const std::string& s) {
  std::string e = roff_escape(s), out;
  bool code = false;
  for (char c : e) {
    if (c == '`') {
      out += code ? "\\fR" : "\\fB";
      code = !code;
    } else {
      out += c;
    }
  }
  if (code) out += "\\fR";
  return out;
}

std::string roff_line(const std::string& s) {
  if (!s.empty() && (s[0] == '.' || s[0] == '\'')) return "\\&" + s;
  return s;
}

// Text: paragraphs separated by empty lines; lines beginning "- " open a
// list item.
struct Block {
  bool item;
  std::string text;
};
std::vector<Block> blocks(const std::string& text) {
  std::vector<Block> out;
  for (const std::string& raw : split_lines(text)) {
    std::string l = trim(raw);
    if (l.empty()) {
      if (!out.empty() && !out.back().text.empty()) out.push_back(Block{false, ""});
      continue;
    }
    if (l.rfind("- ", 0) == 0) {
      out.push_back(Block{true, l.substr(2)});
    } else if (out.empty() || (out.back().text.empty() && !out.back().item)) {
      if (out.empty()) out.push_back(Block{false, ""});
      out.back().text = l;
    } else {
      out.back().text += " " + l;
    }
  }
  std::vector<Block> kept;
  for (const Block& b : out)
    if (!b.text.empty()) kept.push_back(b);
  return kept;
}

std::string posix_link_md(const std::string& title) {
  return "[" + title + "](../posix.md#" + anchor_of(title) + ")";
}

void md_text(std::ostringstream& o, const std::string& text) {
  bool in_list = false;
  for (const Block& b : blocks(text)) {
    if (b.item) {
      o << "- " << md_inline(b.text) << "\n";
      in_list = true;
    } else {
      if (in_list) o << "\n";
      o << md_inline(b.text) << "\n\n";
      in_list = false;
    }
  }
  if (in_list) o << "\n";
}

void roff_text(std::ostringstream& o, const std::string& text) {
  bool first = true;
  for (const Block& b : blocks(text)) {
    if (b.item) {
      o << ".IP \\(bu 2\n" << roff_line(roff_inline(b.text)) << "\n";
    } else {
      if (!first) o << ".PP\n";
      o << roff_line(roff_inline(b.text)) << "\n";
    }
    first = false;
  }
}

void roff_code(std::ostringstream& o, const std::string& code) {
  o << ".PP\n.RS 4\n.nf\n";
  for (const std::string& l : split_lines(code)) o << roff_line(roff_escape(l)) << "\n";
  o << ".fi\n.RE\n";
}

const char* kSectionOrder[][3] = {
    {"description", "DESCRIPTION", "Description"}, {"arg", "ARGUMENTS", "Arguments"},
    {"result", "RESULT", "Result"},                {"errors", "ERRORS", "Errors"},
    {"linux", "ON LINUX", "On Linux"},             {"differences", "DIFFERENCES", "Differences"},
};

std::string render_md(const Index& ix, const Family& fam) {
  std::ostringstream o;
  o << "<!-- Generated by tools/refgen from docs/reference/src/" << fam.file << "; do not edit. -->\n\n";
  o << "# " << fam.title << "\n\n";
  md_text(o, fam.intro);
  for (const Page& page : fam.pages) {
    std::vector<std::string> names = page_names(ix, page);
    o << "## " << page.names[0] << "\n\n";
    std::string all;
    for (size_t i = 0; i < names.size(); ++i) all += (i ? ", " : "") + names[i];
    o << "**" << all << "**: " << md_inline(page.get("summary")) << "\n\n";
    if (!page.forms.empty()) {
      o << "Fortran (`use dravport`):\n\n```fortran\n";
      for (size_t i = 0; i < page.forms.size(); ++i) o << (i ? "\n" : "") << form_text(page.forms[i]);
      o << "```\n\n";
    }
    std::vector<std::string> decls = c_decls(ix, names);
    if (!decls.empty()) {
      o << "C (`#include <dravport.h>`):\n\n```c\n";
      for (const std::string& d : decls) o << d << "\n";
      o << "```\n\n";
    }
    if (!page.get("c").empty()) md_text(o, page.get("c"));
    for (const auto& sec : kSectionOrder) {
      std::string key = sec[0];
      std::string title = sec[2];
      if (key == "arg") {
        std::vector<const Field*> args = page.all("arg");
        if (args.empty()) continue;
        o << "### " << title << "\n\n";
        for (const Field* a : args) {
          std::vector<Block> bl = blocks(a->text);
          o << "- `" << a->arg << "`: ";
          for (size_t i = 0; i < bl.size(); ++i) o << (i ? " " : "") << (bl[i].item ? "— " : "") << md_inline(bl[i].text);
          o << "\n";
        }
        o << "\n";
        continue;
      }
      std::string text = page.get(key);
      std::vector<const Field*> posix = page.all("posix");
      if (text.empty() && !(key == "linux" && !posix.empty())) continue;
      o << "### " << title << "\n\n";
      md_text(o, text);
      if (key == "linux" && !posix.empty()) {
        o << "See docs/posix.md: ";
        for (size_t i = 0; i < posix.size(); ++i) o << (i ? ", " : "") << posix_link_md(trim(posix[i]->text));
        o << ".\n\n";
      }
    }
    o << "### Example\n\n```" << (is_c_example(page.get("example")) ? "c" : "fortran") << "\n" << page.get("example") << "\n```\n\n";
    if (!page.get("output").empty()) o << "Output:\n\n```\n" << page.get("output") << "\n```\n\n";
    std::string see = trim(page.get("see"));
    if (!see.empty()) {
      o << "See also: ";
      std::vector<std::string> w = words(see);
      for (size_t i = 0; i < w.size(); ++i) {
        auto p = ix.page_of.find(w[i]);
        std::string target = p == ix.page_of.end() ? w[i] : p->second.second;
        std::string file = (p == ix.page_of.end() || p->second.first == fam.name) ? "" : p->second.first + ".md";
        o << (i ? ", " : "") << "[" << w[i] << "](" << file << "#" << anchor_of(target) << ")";
      }
      o << ".\n\n";
    }
  }
  std::string s = o.str();
  while (s.size() > 1 && s[s.size() - 1] == '\n' && s[s.size() - 2] == '\n') s.pop_back();
  // Cross-family links: a see-also name on another family's page.
  return s;
}

// The manual section: 3, with the suffix f of Fortran library routines.
constexpr const char* kManSection = "3f";

std::string render_man(const Index& ix, const Family& fam, const Page& page, const std::string& version) {
  std::ostringstream o;
  std::vector<std::string> names = page_names(ix, page);
  o << ".\\\" Generated by tools/refgen from docs/reference/src/" << fam.file << "; do not edit.\n";
  o << ".TH " << upper(page.names[0]) << " " << kManSection << " \"\" \"dravport " << version << "\" \"dravport reference\"\n";
  o << ".SH NAME\n";
  std::string all;
  for (size_t i = 0; i < names.size(); ++i) all += (i ? ", " : "") + names[i];
  o << roff_escape(all) << " \\- " << roff_inline(page.get("summary")) << "\n";
  o << ".SH SYNOPSIS\n";
  if (!page.forms.empty()) {
    o << "Fortran:\n.PP\n.RS 4\n.nf\nuse dravport\n";
    for (const FForm& f : page.forms) {
      o << "\n";
      for (const std::string& l : split_lines(form_text(f))) o << roff_line(roff_escape(l)) << "\n";
    }
    o << ".fi\n.RE\n.PP\n";
  }
  std::vector<std::string> decls = c_decls(ix, names);
  if (!decls.empty()) {
    o << "C:\n.PP\n.RS 4\n.nf\n#include <dravport.h>\n\n";
    for (const std::string& d : decls) o << roff_line(roff_escape(d)) << "\n";
    o << ".fi\n.RE\n";
  }
  if (!page.get("c").empty()) {
    o << ".PP\n";
    roff_text(o, page.get("c"));
  }
  for (const auto& sec : kSectionOrder) {
    std::string key = sec[0];
    if (key == "arg") {
      std::vector<const Field*> args = page.all("arg");
      if (args.empty()) continue;
      o << ".SH " << sec[1] << "\n";
      for (const Field* a : args) {
        o << ".TP\n.I " << roff_escape(a->arg) << "\n";
        roff_text(o, a->text);
      }
      continue;
    }
    std::string text = page.get(key);
    std::vector<const Field*> posix = page.all("posix");
    if (text.empty() && !(key == "linux" && !posix.empty())) continue;
    o << ".SH " << sec[1] << "\n";
    roff_text(o, text);
    if (key == "linux" && !posix.empty()) {
      o << ".PP\nSee the project's docs/posix.md, ";
      for (size_t i = 0; i < posix.size(); ++i) o << (i ? ", " : "") << "section \"" << roff_escape(trim(posix[i]->text)) << "\"";
      o << ".\n";
    }
  }
  o << ".SH EXAMPLE\n";
  roff_code(o, page.get("example"));
  if (!page.get("output").empty()) {
    o << ".PP\nOutput:\n";
    roff_code(o, page.get("output"));
  }
  std::string see = trim(page.get("see"));
  if (!see.empty()) {
    o << ".SH SEE ALSO\n";
    std::vector<std::string> w = words(see);
    for (size_t i = 0; i < w.size(); ++i) o << ".BR " << lower(w[i]) << " (" << kManSection << ")" << (i + 1 < w.size() ? "," : "") << "\n";
  }
  return o.str();
}

bool write_if_changed(const fs::path& p, const std::string& content) {
  if (fs::exists(p) && read_file(p) == content) return false;
  std::ofstream out(p, std::ios::binary);
  out << content;
  return true;
}

int usage() {
  std::cerr << "usage: refgen --source-dir DIR [--man DIR] [--markdown DIR] [--examples DIR] [--check]\n"
               "              [--pending family,...] [--version V]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path src, man, markdown, examples;
  bool do_check = false;
  std::string version = "0";
  std::set<std::string> pending;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--source-dir") src = next();
    else if (a == "--man") man = next();
    else if (a == "--markdown") markdown = next();
    else if (a == "--examples") examples = next();
    else if (a == "--check") do_check = true;
    else if (a == "--version") version = next();
    else if (a == "--pending") {
      std::string list = next();
      for (const std::string& f : split_top(list)) if (!f.empty()) pending.insert(f);
    } else return usage();
  }
  if (src.empty()) return usage();

  Index ix;
  ix.exports = read_exports(src / "src/frame/exports.tab");
  for (const Export& e : ix.exports) ix.by_name[e.name] = &e;
  ix.header = read_header(src / "include/dravport.h");
  ix.module = read_module(src / "fortran");
  for (const std::string& l : split_lines(read_file(src / "docs/posix.md")))
    if (l.rfind("#", 0) == 0) ix.posix_sections.insert(anchor_of(trim(l.substr(l.find_first_not_of('#')))));

  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(src / "docs/reference/src"))
    if (e.path().extension() == ".ref") sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  std::vector<Family> fams;
  for (const fs::path& p : sources) fams.push_back(read_family(p));
  for (const Family& fam : fams)
    for (const Page& page : fam.pages)
      for (const std::string& n : page_names(ix, page)) ix.page_of[n] = {fam.name, page.names[0]};

  if (!man.empty()) {
    fs::create_directories(man / "man3");
    std::set<std::string> written;
    for (const Family& fam : fams)
      for (const Page& page : fam.pages) {
        std::string file = lower(page.names[0]) + "." + kManSection;
        write_if_changed(man / "man3" / file, render_man(ix, fam, page, version));
        written.insert(file);
        for (const std::string& n : page_names(ix, page)) {
          std::string link = lower(n) + "." + kManSection;
          if (written.count(link)) continue;
          write_if_changed(man / "man3" / link, ".so man3/" + file + "\n");
          written.insert(link);
        }
      }
    // Pages of names that no source describes any longer go.
    for (const auto& e : fs::directory_iterator(man / "man3"))
      if (!written.count(e.path().filename().string())) fs::remove(e.path());
  }
  if (!markdown.empty()) {
    fs::create_directories(markdown);
    for (const Family& fam : fams) write_if_changed(markdown / (fam.name + ".md"), render_md(ix, fam));
  }
  if (!examples.empty()) {
    fs::create_directories(examples);
    for (const Family& fam : fams)
      for (const Page& page : fam.pages) {
        std::string example = page.get("example");
        if (example.empty()) continue;
        std::string base = lower(page.names[0]);
        write_if_changed(examples / (base + (is_c_example(example) ? ".c" : ".f90")), example + "\n");
        if (!page.get("output").empty()) write_if_changed(examples / (base + ".stdout"), page.get("output") + "\n");
      }
  }
  if (do_check) {
    check(ix, fams, pending);
    // Two pages may not fall on one file name (names differ only in case).
    std::map<std::string, std::string> files;
    for (const Family& fam : fams)
      for (const Page& page : fam.pages)
        for (const std::string& n : page_names(ix, page)) {
          std::string f = lower(n);
          if (files.count(f) && files[f] != page.names[0])
            error(page.file, n + " and the page " + files[f] + " share the file name " + f + "." + kManSection);
          files[f] = page.names[0];
        }
    for (const Family& fam : fams) {
      fs::path committed = src / "docs/reference" / (fam.name + ".md");
      if (!fs::exists(committed) || read_file(committed) != render_md(ix, fam))
        error(committed.string(), "differs from what the generator makes now (build the target reference_markdown)");
    }
    for (const std::string& e : g_errors) std::cerr << e << "\n";
    if (!g_errors.empty()) {
      std::cerr << g_errors.size() << " problem(s)\n";
      return 1;
    }
    std::cout << "reference: " << fams.size() << " families checked\n";
  }
  return 0;
}
