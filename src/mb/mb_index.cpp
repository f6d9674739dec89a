// Multibyte text in a double-byte character set: stepping between
// characters, lead bytes, lengths, and searches that never land inside a
// double-byte character. Lead bytes are those of the console input code
// page, read at every call.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dravport.h"
#include "frame/abi.h"
#include "frame/byte_search.h"
#include "platform/codepage.h"

namespace {

using dravport::abi::charlen;
using dravport::abi::present;

// The lead bytes of the console input code page as it is at the call, as a
// table of the 256 byte values (made again when the code page changes).
class LeadBytes {
 public:
  LeadBytes() : table_(table_for(plat::GetConsoleCP())) {}
  bool operator()(char byte) const { return table_->lead[static_cast<std::uint8_t>(byte)]; }
  // Whether the code page has lead bytes at all.
  bool any() const { return table_->any; }

 private:
  struct Table {
    std::uint32_t codepage = 0;
    bool made = false;
    bool any = false;
    bool lead[256] = {};
  };
  static const Table* table_for(std::uint32_t codepage) {
    thread_local Table table;
    // 0 to 3 name whichever code page is current: looked up each time.
    if (!table.made || table.codepage != codepage || codepage <= 3) {
      table.any = false;
      for (int b = 0; b < 256; ++b) {
        table.lead[b] = plat::IsDBCSLeadByteEx(codepage, static_cast<std::uint8_t>(b));
        table.any = table.any || table.lead[b];
      }
      table.codepage = codepage;
      table.made = true;
    }
    return &table;
  }
  const Table* table_;
};

bool back_of(const std::int32_t* back) { return present(back) && *back != 0; }

// Calls visit(k, pair) for each character of the string, walking from its
// first byte: a lead byte that is not the last byte takes the byte after it
// as its trail. Where a character begins is decided by this walk alone, so
// that a trail byte that could also be a lead byte (as in Shift-JIS) is
// never taken for the start of a character. visit returns false to stop.
template <typename Visit>
void walk(const LeadBytes& lead, const char* string, std::size_t len, Visit visit) {
  std::size_t k = 0;
  while (k < len) {
    bool pair = lead(string[k]) && k + 1 < len;
    if (!visit(k, pair)) return;
    k += pair ? 2 : 1;
  }
}

// The characters of a set, walked once from its first byte (every lead
// byte with the byte after it), so that the membership of a character
// costs the same whatever the set's length. A lead byte ending the set has
// no trail and holds no character.
class CharSet {
 public:
  CharSet(const LeadBytes& lead, const char* set, std::size_t set_len) {
    std::size_t k = 0;
    while (k < set_len) {
      auto b = static_cast<std::uint8_t>(set[k]);
      if (!lead(set[k])) {
        single_[b] = true;
        ++k;
        continue;
      }
      if (k + 1 < set_len) {
        if (row_of_[b] == 0) {
          rows_.emplace_back();
          row_of_[b] = static_cast<std::uint16_t>(rows_.size());
        }
        auto t = static_cast<std::uint8_t>(set[k + 1]);
        rows_[row_of_[b] - 1][t >> 6] |= std::uint64_t{1} << (t & 63);
      }
      k += 2;
    }
  }
  // Whether the character at c (one byte, or two when pair) is in the set.
  bool holds(const char* c, bool pair) const {
    auto a = static_cast<std::uint8_t>(c[0]);
    if (!pair) return single_[a];
    if (row_of_[a] == 0) return false;
    auto t = static_cast<std::uint8_t>(c[1]);
    return (rows_[row_of_[a] - 1][t >> 6] >> (t & 63)) & 1;
  }

 private:
  bool single_[256] = {};
  // For each lead byte, 1 + the index of the row of its trail bytes, or 0.
  std::uint16_t row_of_[256] = {};
  std::vector<std::array<std::uint64_t, 4>> rows_;
};

// The walk of MBSCAN (wanted true) and MBVERIFY (wanted false): the
// position of the first (with back: the last) character whose membership
// in set is the one wanted, or 0.
std::int32_t scan(const char* string, const char* set, const std::int32_t* back, charlen len, charlen set_len,
                  bool wanted) {
  if (string == nullptr || len < 1) return 0;
  if (set == nullptr) set_len = 0;
  LeadBytes lead;
  const CharSet members(lead, set, set_len);
  bool last = back_of(back);
  std::int32_t found = 0;
  walk(lead, string, len, [&](std::size_t k, bool pair) {
    if (members.holds(string + k, pair) != wanted) return true;
    found = static_cast<std::int32_t>(k + 1);
    return last;
  });
  return found;
}

struct Counts {
  std::int32_t all = 0;
  std::int32_t up_to_last_nonblank = 0;
};

// The counting walk of MBLEN and MBLEN_TRIM.
Counts count(const char* string, charlen len) {
  Counts c;
  if (string == nullptr || len < 1) return c;
  LeadBytes lead;
  std::size_t k = 0;
  while (k < len) {
    char b = string[k];
    if (b == '\0') {
      ++k;
      continue;
    }
    ++c.all;
    if (b != ' ') {
      c.up_to_last_nonblank = c.all;
      if (lead(b)) ++k;
    }
    ++k;
  }
  return c;
}

}  // namespace

DRAVPORT_ENTRY std::int32_t MBLEAD(const char* c, charlen c_len) {
  if (c == nullptr || c_len == 0 || *c == '\0') return 0;
  return LeadBytes()(*c) ? 1 : 0;
}

DRAVPORT_ENTRY std::int32_t MBSTRLEAD(const char* string, const std::int32_t* position, charlen len) {
  if (string == nullptr || position == nullptr || len < 1) return 0;
  std::int64_t p = *position;
  if (p < 1 || static_cast<std::uint64_t>(p) > len) return 0;
  LeadBytes lead;
  std::int64_t k = 1;
  while (k <= p) {
    if (lead(string[k - 1])) {
      if (k == p) return 1;
      k += 2;
    } else {
      ++k;
    }
  }
  return 0;
}

DRAVPORT_ENTRY std::int32_t MBNEXT(const char* string, const std::int32_t* position, charlen len) {
  if (string == nullptr || position == nullptr || len < 2) return 0;
  std::int64_t p = *position;
  if (p < 1 || static_cast<std::uint64_t>(p) >= len) return 0;
  std::int64_t next = LeadBytes()(string[p - 1]) ? p + 2 : p + 1;
  return static_cast<std::uint64_t>(next) <= len ? static_cast<std::int32_t>(next) : 0;
}

DRAVPORT_ENTRY std::int32_t MBPREV(const char* string, const std::int32_t* position, charlen len) {
  if (string == nullptr || position == nullptr || len < 2) return 0;
  std::int64_t p = *position;
  if (p < 2 || static_cast<std::uint64_t>(p) > len) return 0;
  std::int32_t previous = 1;
  walk(LeadBytes(), string, static_cast<std::size_t>(p - 1), [&](std::size_t k, bool) {
    previous = static_cast<std::int32_t>(k + 1);
    return true;
  });
  return previous;
}

DRAVPORT_ENTRY std::int32_t MBLEN(const char* string, charlen len) { return count(string, len).all; }

DRAVPORT_ENTRY std::int32_t MBLEN_TRIM(const char* string, charlen len) {
  return count(string, len).up_to_last_nonblank;
}

DRAVPORT_ENTRY std::int32_t MBCHARLEN(const char* string, charlen len) {
  if (string == nullptr || len == 0 || string[0] == '\0') return 0;
  if (len < 2 || !LeadBytes()(string[0]) || string[1] == '\0') return 1;
  return 2;
}

DRAVPORT_ENTRY std::int32_t MBCURMAX() {
  plat::CPINFO info;
  if (!plat::GetCPInfo(plat::GetConsoleCP(), &info)) return 0;
  return static_cast<std::int32_t>(info.MaxCharSize);
}

DRAVPORT_ENTRY std::int32_t MBINDEX(const char* string, const char* substring, const std::int32_t* back,
                                    charlen len, charlen sub_len) {
  if (string == nullptr || substring == nullptr || len == 0 || sub_len == 0 || len < sub_len) return 0;
  bool last = back_of(back);
  auto s = reinterpret_cast<const unsigned char*>(string);
  auto sub = reinterpret_cast<const unsigned char*>(substring);
  LeadBytes lead;
  // Without lead bytes every byte begins a character.
  if (!lead.any())
    return static_cast<std::int32_t>(last ? dravport::last_occurrence(s, len, sub, sub_len)
                                          : dravport::first_occurrence(s, len, sub, sub_len));
  // Otherwise each occurrence the byte search finds, in order, counts where
  // the walk over the characters before it shows that a character begins
  // there: one pass of each over the text.
  struct Walk {
    const LeadBytes& lead;
    const char* string;
    std::size_t starts;  // the walk's positions are [0, starts)
    bool last;
    std::size_t k = 0;   // where a character begins
    std::int32_t found = 0;
  } w{lead, string, len - sub_len + 1, last};
  dravport::each_occurrence(s, len, sub, sub_len, &w, [](void* context, std::size_t at) {
    Walk& w = *static_cast<Walk*>(context);
    while (w.k < at) w.k += w.lead(w.string[w.k]) && w.k + 1 < w.starts ? 2 : 1;
    if (w.k != at) return true;  // the occurrence begins inside a character
    w.found = static_cast<std::int32_t>(at + 1);
    return w.last;
  });
  return w.found;
}

DRAVPORT_ENTRY std::int32_t MBSCAN(const char* string, const char* set, const std::int32_t* back, charlen len,
                                   charlen set_len) {
  return scan(string, set, back, len, set_len, true);
}

DRAVPORT_ENTRY std::int32_t MBVERIFY(const char* string, const char* set, const std::int32_t* back, charlen len,
                                     charlen set_len) {
  return scan(string, set, back, len, set_len, false);
}
