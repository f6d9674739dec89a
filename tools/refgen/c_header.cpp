/*
 * Turns the C header's text into a map of prototypes and object-like macros. parse_header drops
 * comments, then walks the lines: directives, joined across backslash continuations, update a
 * stack of #if branches when target macros are given, record #define lines, and never reach the
 * body; other lines in read branches are collected. The body loses noreturn attributes, has its
 * function-like macros expanded by expand_macros, and is cut at top-level semicolons. Each
 * statement with a '(' and no brace or typedef becomes a CDecl whose parameters come from
 * parse_c_param.
 */
#include "c_header.h"

#include <algorithm>

#include "text.h"

namespace refgen {

// Keeps declaration order, so index i here lines up with the i-th argument the Fortran side
// writes; only the by-value size_t lengths are skipped.
std::vector<CParam> CDecl::visible() const {
  std::vector<CParam> v;
  for (const CParam& p : params)
    if (!p.hidden) v.push_back(p);
  return v;
}

namespace {

// A function-like macro: its parameter names in order and its replacement text, trimmed.
struct Macro {
  std::vector<std::string> params;
  std::string body;
};

// Expands the header's function-like macros (the declarations it makes in
// groups), with ## pasting.
std::string expand_macros(std::string text, const std::map<std::string, Macro>& macros) {
  // Up to four passes, so a macro whose body calls another macro is expanded too; a pass with no
  // replacement ends early.
  for (int round = 0; round < 4; ++round) {
    bool changed = false;
    for (const auto& [name, m] : macros) {
      size_t pos = 0;
      while ((pos = text.find(name, pos)) != std::string::npos) {
        size_t after = pos + name.size();
        // Only a whole-word name followed at once by '(' is a call: DECL inside MYDECL, or DECL
        // without parentheses, is passed over.
        if ((pos > 0 && is_ident_char(text[pos - 1])) || after >= text.size() || text[after] != '(') {
          pos = after;
          continue;
        }
        // The argument text runs from the name's '(' to the first ')' after it.
        size_t close = text.find(')', after);
        std::vector<std::string> args = split_top(text.substr(after + 1, close - after - 1));
        std::string body = m.body;
        // Parameters are replaced one at a time, whole words only; a parameter with no matching
        // argument stays as written.
        for (size_t i = 0; i < m.params.size() && i < args.size(); ++i) {
          std::string out;
          for (size_t j = 0; j < body.size();) {
            // Word boundaries on both sides keep a parameter T from matching inside TYPE.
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
        // Pasting removes ## and the blanks on both sides of it, so a body "dv_ ## N" with N
        // replaced by open becomes "dv_open".
        std::string pasted;
        for (size_t j = 0; j < body.size(); ++j) {
          if (body.compare(j, 2, "##") == 0) {
            while (!pasted.empty() && pasted.back() == ' ') pasted.pop_back();
            j += 2;
            while (j < body.size() && body[j] == ' ') ++j;
            // Steps back one because the loop's ++j then lands on the first character after the
            // blanks.
            --j;
          } else {
            pasted += body[j];
          }
        }
        // The call, from the name through its ')', becomes the expanded body; the search goes on
        // from the same position, so names inside the expansion are found in this pass.
        text.replace(pos, close + 1 - pos, pasted);
        changed = true;
      }
    }
    if (!changed) break;
  }
  return text;
}

}  // namespace

// Reads one parameter from its end: the trailing identifier is the name, the rest the type without
// '*' and without a leading const. "const int32_t* status" gives name status, type int32_t,
// pointer true.
CParam parse_c_param(const std::string& raw) {
  CParam p;
  std::string s = squeeze(raw);
  // A function pointer such as "void (*f)(int)" takes its name from between "(*" and the next ')',
  // and its type is fixed as fnptr.
  size_t fp = s.find("(*");
  if (fp != std::string::npos) {
    size_t e = s.find(')', fp);
    p.name = trim(s.substr(fp + 2, e - fp - 2));
    p.type = "fnptr";
    p.pointer = true;
    return p;
  }
  // A lone void has no name; parse_header drops nameless parameters.
  if (s == "void") return p;
  size_t br = s.find('[');
  // An array parameter such as "char name[]" is passed by address, so it counts as a pointer and
  // the brackets go.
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
  // A size_t passed by value is taken as a CHARACTER length: it is marked hidden and left out of
  // visible().
  p.hidden = !p.pointer && p.type == "size_t";
  return p;
}


namespace {

// A preprocessor condition over defined(NAME), !, && and || (and
// parentheses), as the header writes its conditions.
class Condition {
 public:
  // Recursive descent: disjunction over conjunction over unary, so && binds tighter than ||. A
  // bare name is true only if it is in the defined set, so "#if 0" and "#if FOO" with FOO
  // undefined are false; macro values are never read.
  Condition(const std::string& text, const std::set<std::string>& defined) : s_(text), defined_(defined) {}
  bool value() { return disjunction(); }

 private:
  void blanks() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  bool take(const char* token) {
    blanks();
    std::string t = token;
    if (s_.compare(i_, t.size(), t) != 0) return false;
    i_ += t.size();
    return true;
  }
  std::string name() {
    blanks();
    size_t b = i_;
    while (i_ < s_.size() && is_ident_char(s_[i_])) ++i_;
    return s_.substr(b, i_ - b);
  }
  bool disjunction() {
    bool v = conjunction();
    while (take("||")) v = conjunction() || v;
    return v;
  }
  bool conjunction() {
    bool v = unary();
    while (take("&&")) v = unary() && v;
    return v;
  }
  bool unary() {
    if (take("!")) return !unary();
    if (take("(")) {
      bool v = disjunction();
      // A missing ')' leaves take() returning false, and the value stands.
      take(")");
      return v;
    }
    std::string n = name();
    if (n == "defined") {
      bool paren = take("(");
      std::string m = name();
      if (paren) take(")");
      return defined_.count(m) > 0;
    }
    return !n.empty() && n != "0" && defined_.count(n) > 0;
  }

  std::string s_;
  const std::set<std::string>& defined_;
  size_t i_ = 0;
};

// The state of one #if group: whether the current branch is read, and
// whether an earlier branch was.
struct Branch {
  // reading: this branch's lines are kept; taken: some branch of the group held, so later #elif
  // and #else are not read; outer: the enclosing group was being read, so nothing inside an unread
  // group is ever read.
  bool reading, taken, outer;
};

}  // namespace

Header parse_header(const std::string& source, const std::set<std::string>* defined) {
  std::string text = strip_c_comments(source);
  // Preprocessor lines (with their continuations) out; function-like
  // macros kept for expansion.
  Header h;
  // Function-like macros by name; a later #define of the same name replaces the earlier one.
  std::map<std::string, Macro> macros;
  std::vector<Branch> branches;
  // Outside any #if group, or when no target macros are given, every line is read.
  auto reading = [&] { return branches.empty() || branches.back().reading; };
  std::string body;
  std::vector<std::string> lines = split_lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = trim(lines[i]);
    if (!t.empty() && t[0] == '#') {
      std::string directive = t;
      // Backslash-continued directives are joined so a multi-line #define or #if is seen whole; i
      // moves past the joined lines.
      while (!directive.empty() && directive.back() == '\\' && i + 1 < lines.size())
        directive = directive.substr(0, directive.size() - 1) + " " + lines[++i];
      directive = squeeze(directive);
      if (defined != nullptr) {
        std::vector<std::string> w = words(directive);
        // The directive word, whether written "#if" or "# if".
        std::string word = w[0] == "#" && w.size() > 1 ? w[1] : w[0].substr(1);
        std::string rest = trim(directive.substr(directive.find(word) + word.size()));
        auto holds = [&](const std::string& condition) { return Condition(condition, *defined).value(); };
        if (word == "if" || word == "ifdef" || word == "ifndef") {
          // #ifdef holds when the name is defined, #ifndef when it is not; a group inside an
          // unread branch still tracks its state but is never read.
          bool v = word == "if" ? holds(rest) : (defined->count(rest) > 0) == (word == "ifdef");
          bool outer = reading();
          branches.push_back({outer && v, v, outer});
        } else if (word == "elif" && !branches.empty()) {
          Branch& b = branches.back();
          // #elif holds only if no earlier branch of the group did.
          bool v = !b.taken && holds(rest);
          b.reading = b.outer && v;
          b.taken = b.taken || v;
        } else if (word == "else" && !branches.empty()) {
          Branch& b = branches.back();
          b.reading = b.outer && !b.taken;
          b.taken = true;
        } else if (word == "endif" && !branches.empty()) {
          branches.pop_back();
        }
      }
      // Directives in unread branches stop here, so their #define lines are not recorded.
      if (!reading()) continue;
      if (directive.rfind("#define ", 0) == 0) {
        std::string rest = directive.substr(8);
        size_t paren = rest.find('(');
        size_t space = rest.find(' ');
        // A macro is function-like only when '(' comes before the first blank: "#define X (1)" is
        // object-like with replacement "(1)".
        if (paren != std::string::npos && paren < space) {
          size_t close = rest.find(')');
          Macro m;
          m.params = split_top(rest.substr(paren + 1, close - paren - 1));
          m.body = trim(rest.substr(close + 1));
          macros[rest.substr(0, paren)] = m;
        } else if (space != std::string::npos) {
          h.defines[rest.substr(0, space)] = trim(rest.substr(space + 1));
        }
      }
      continue;
    }
    if (!reading()) continue;
    // The extern "C" block's braces are dropped so the brace depth below counts only braces inside
    // declarations.
    if (t == "}" || t == "extern \"C\" {") continue;
    body += lines[i] + "\n";
  }
  // Noreturn attributes are removed so they do not become part of a result type.
  for (const char* attr : {"[[noreturn]]", "__attribute__((noreturn))"}) {
    size_t pos;
    while ((pos = body.find(attr)) != std::string::npos) body.erase(pos, std::string(attr).size());
  }
  body = expand_macros(body, macros);
  int depth = 0;
  std::string cur;
  for (char c : body) {
    if (c == '{') ++depth;
    if (c == '}') --depth;
    // A statement ends at a semicolon outside braces; semicolons inside struct and enum bodies do
    // not end it.
    if (c == ';' && depth == 0) {
      std::string st = squeeze(cur);
      cur.clear();
      // Struct definitions and typedefs are not prototypes; statements with no '(' are variables
      // or forward declarations.
      if (st.find('{') != std::string::npos || st.rfind("typedef", 0) == 0) continue;
      size_t paren = st.find('(');
      if (paren == std::string::npos) continue;
      // The name is the identifier just before the first '(', blanks skipped; what comes before it
      // is the result type, so "int32_t f (int32_t x)" gives ret int32_t.
      size_t b = paren;
      while (b > 0 && st[b - 1] == ' ') --b;
      size_t e = b;
      while (b > 0 && is_ident_char(st[b - 1])) --b;
      CDecl d;
      d.name = st.substr(b, e - b);
      d.ret = trim(st.substr(0, b));
      // The parameter list runs to the last ')', so a function-pointer parameter keeps its own
      // parentheses.
      size_t close = st.rfind(')');
      for (const std::string& a : split_top(st.substr(paren + 1, close - paren - 1))) {
        CParam prm = parse_c_param(a);
        if (!prm.name.empty()) d.params.push_back(prm);
      }
      d.text = st + ";";
      // A later declaration of the same name replaces an earlier one.
      h.decls[d.name] = d;
    } else {
      cur += c;
    }
  }
  return h;
}


Header read_header(const std::filesystem::path& p, const std::set<std::string>* defined) {
  return parse_header(read_file(p), defined);
}

}  // namespace refgen
