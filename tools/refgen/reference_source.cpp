/*
 * Parses one reference source into a Family in two passes. The first pass splits the lines into
 * fields (key, optional arg, text, line number). The second pass gives the family, title and intro
 * fields to the family and every later field to the page opened by the last "routine" field. Each
 * problem is reported through error and parsing goes on, so one run lists every problem in the
 * file.
 */
#include "reference_source.h"

#include <set>

#include "text.h"

namespace refgen {

// The keys a page may carry; family, title, intro and routine are matched before this set is
// consulted.
const std::set<std::string> kPageKeys = {"summary", "fortran", "c", "description", "arg", "result", "errors",
                                         "linux", "posix", "differences", "example", "output", "see"};

namespace {

// Removes the common indentation of a field's continuation lines.
std::string dedent(const std::vector<std::string>& lines) {
  // Starts at npos so min picks the smallest indentation of the non-blank lines, e.g. 4 for lines
  // indented 4 and 6; blank lines never reach substr, so npos is never used as an offset.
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

}  // namespace

Family read_family(const fs::path& p) {
  Family fam;
  fam.file = p.filename().string();
  std::vector<std::string> lines = split_lines(read_file(p));
  std::vector<Field> fields;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // Stray indented lines with no field above them are skipped silently.
    if (l.empty() || l[0] == ' ' || l[0] == '\t' || l[0] == '#') continue;
    size_t colon = l.find(':');
    if (colon == std::string::npos) {
      error(fam.file + ":" + std::to_string(i + 1), "not a field: " + l);
      continue;
    }
    Field f;
    f.line = static_cast<int>(i + 1);
    // "arg name: text" gives key "arg" and arg "name"; any further words before the colon are
    // ignored.
    std::vector<std::string> head = words(l.substr(0, colon));
    f.key = head.empty() ? "" : head[0];
    if (head.size() > 1) f.arg = head[1];
    std::vector<std::string> body;
    std::string first = l.substr(colon + 1);
    if (!trim(first).empty()) body.push_back(first);
    // Empty and indented lines continue the field, but a "#" line at column 0 ends it.
    size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      const std::string& c = lines[j];
      if (!c.empty() && c[0] != ' ' && c[0] != '\t') break;
      body.push_back(c);
    }
    // A one-line first part is kept apart from an indented block below it.
    if (!trim(first).empty()) {
      // The rest is dedented on its own, so the first line's position after the colon does not set
      // the common indentation: "summary: Foo" over "    bar" gives "Foo\nbar".
      std::vector<std::string> rest(body.begin() + 1, body.end());
      f.text = trim(first) + "\n" + dedent(rest);
      while (!f.text.empty() && f.text.back() == '\n') f.text.pop_back();
    } else {
      f.text = dedent(body);
      while (!f.text.empty() && f.text.back() == '\n') f.text.pop_back();
    }
    // Resumes at j after the loop's increment, so continuation lines are not read again as fields.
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
        // A form whose statement does not parse is left out of forms, but its field is already in
        // page->fields.
        if (flines.empty() || !parse_proc_stmt(flines[0], form)) {
          error(where, "a Fortran form begins with a function or subroutine statement");
          continue;
        }
        for (size_t k = 1; k < flines.size(); ++k) apply_decl(flines[k], form);
        page->forms.push_back(form);
        // Kept parallel to forms: the field's arg if given, otherwise the upper-cased procedure
        // name.
        page->form_entries.push_back(f.arg.empty() ? upper(form.name) : f.arg);
      }
    }
  }
  // The family is still returned, so the caller goes on and the problem is counted.
  if (fam.name.empty()) error(fam.file, "no family field");
  return fam;
}

}  // namespace refgen
