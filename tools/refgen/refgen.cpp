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
//                    (docs/reference/<family>.md) against what it makes now,
//   --abi TARGET     checks every interface of TARGET's module that binds a C
//                    name against the header's prototype ("all": every
//                    target; see abi_check.h).
//
// The source format: lines "key: text" at the start of a line open a field;
// lines that begin with white space, and empty lines, continue it; lines
// that begin with "#" are comments. A file begins with the fields family,
// title and intro; each "routine: NAME..." opens a page, whose first name
// names it. See docs/reference/README.md.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "abi_check.h"
#include "c_header.h"
#include "export_table.h"
#include "fortran_source.h"
#include "reference_check.h"
#include "reference_source.h"
#include "render.h"
#include "text.h"

using namespace refgen;

namespace {

// The C run-time's and the system's own functions that the module's
// procedures call themselves (GetFullPathNameA: FULLPATHQQ of the 32-bit
// Windows module, whose library has no entry point for it).
const std::set<std::string> kForeign = {"free", "GetFullPathNameA"};

int check_abis(const fs::path& src, const std::string& which) {
  int found = 0, checked = 0;
  for (const Target& t : targets()) {
    if (which != "all" && which != t.name) continue;
    ++checked;
    for (const std::string& p : check_abi(t, src / "fortran", src / "include/dravport.h", kForeign)) {
      std::cerr << t.name << ": " << p << "\n";
      ++found;
    }
  }
  if (checked == 0) {
    std::cerr << "no target " << which << "\n";
    return 2;
  }
  if (found > 0) {
    std::cerr << found << " problem(s)\n";
    return 1;
  }
  std::cout << "abi: " << checked << " target(s) agree with the header\n";
  return 0;
}

bool write_if_changed(const fs::path& p, const std::string& content) {
  if (fs::exists(p) && read_file(p) == content) return false;
  std::ofstream out(p, std::ios::binary);
  out << content;
  return true;
}

int usage() {
  std::cerr << "usage: refgen --source-dir DIR [--man DIR] [--markdown DIR] [--examples DIR] [--check]\n"
               "              [--pending family,...] [--version V] [--abi TARGET|all]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path src, man, markdown, examples;
  bool do_check = false;
  std::string abi;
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
    else if (a == "--abi") abi = next();
    else if (a == "--pending") {
      std::string list = next();
      for (const std::string& f : split_top(list)) if (!f.empty()) pending.insert(f);
    } else return usage();
  }
  if (src.empty()) return usage();
  if (!abi.empty()) return check_abis(src, abi);

  Index ix;
  ix.exports = read_exports(src / "src/frame/exports.tab");
  for (const Export& e : ix.exports) ix.by_name[e.name] = &e;
  ix.header = read_header(src / "include/dravport.h").decls;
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
    for (const std::string& e : problems()) std::cerr << e << "\n";
    if (!problems().empty()) {
      std::cerr << problems().size() << " problem(s)\n";
      return 1;
    }
    std::cout << "reference: " << fams.size() << " families checked\n";
  }
  return 0;
}
