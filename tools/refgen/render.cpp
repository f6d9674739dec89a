#include "render.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "text.h"

namespace refgen {

namespace {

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

}  // namespace

bool is_c_example(const std::string& example) { return example.rfind("#include", 0) == 0; }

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

}  // namespace refgen
