/*
 * String and file helpers shared by the generator's readers and renderers, plus one process-wide
 * problem list: error appends to it and problems returns it for the final report.
 */
#include "text.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace refgen {

// Binary mode keeps every byte, including CR; a file that cannot be opened gives an empty string.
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
// A trailing newline adds no empty last line; a CR before each newline stays in the line.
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
// Splits only outside parentheses and brackets: with ',' "a(b,c), d" gives "a(b,c)" and "d".
// Pieces are trimmed; empty pieces between separators are kept, a trailing empty piece is dropped.
std::vector<std::string> split_top(const std::string& s, char sep) {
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

std::string strip_c_comments(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "/*") == 0) {
      size_t e = s.find("*/", i + 2);
      // An unclosed comment drops the rest of the text; each block comment becomes one space so
      // the tokens on either side stay apart.
      i = (e == std::string::npos) ? s.size() : e + 1;
      out += ' ';
    } else if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
      // The newline that ends a line comment is emitted here, because the loop's increment steps
      // past it.
      out += '\n';
    } else {
      out += s[i];
    }
  }
  return out;
}

// Runs of white space become one space and leading and trailing space goes: "  a \n b " gives "a
// b".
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

std::vector<std::string>& problems() {
  static std::vector<std::string> found;
  return found;
}
void error(const std::string& where, const std::string& what) { problems().push_back(where + ": " + what); }

}  // namespace refgen
