// Turns a fuzzer's bytes into the arguments of a Fortran call: hidden
// lengths from 0 to far past every fixed buffer of the library, texts with
// any bytes, and each CHARACTER argument in a heap block of exactly its
// hidden length, so that AddressSanitizer sees any byte read or written
// beyond it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace fuzzing {

// For the harnesses' own byte-by-byte work (reading the input, filling
// arguments): no coverage feedback from it, which says nothing of the
// routines and cost a harness a third of its time in calls of the
// coverage hooks.
#define FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage")))

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }

  // Whether a harness takes one more call from the input: while bytes are
  // left, up to kMaxCalls calls an input. Without the bound a run's time
  // grows with its input, and libFuzzer lets inputs grow as it goes (one
  // harness fell from 2,048 inputs a second to 648 over 65,536 inputs);
  // the routines' state carries over from run to run anyway (the
  // environment, the locale), so that longer sequences find nothing more.
  bool next_call() { return !empty() && calls_++ < kMaxCalls; }
  static constexpr int kMaxCalls = 8;

  FUZZ_NO_COVERAGE std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  FUZZ_NO_COVERAGE std::int32_t i32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{byte()} << (8 * i);
    return static_cast<std::int32_t>(v);
  }

  // A length: mostly short, sometimes at or just past the bounds the
  // library keeps (255, 256, 260, 1023, 1024, 4096, 32767, 65535).
  std::size_t length() {
    std::uint8_t b = byte();
    if (b < 200) return b % 80;
    static const std::size_t kEdges[] = {255, 256, 260, 1023, 1024, 4096, 32767, 65535};
    std::size_t edge = kEdges[b % 8];
    return edge + (byte() % 5) - 2;
  }

  // The next text of n bytes: the input's bytes up to a 0xFF separator (or
  // its end), then blanks or a repeated byte up to n.
  FUZZ_NO_COVERAGE std::string text(std::size_t n) {
    std::string s;
    s.reserve(n);
    while (s.size() < n && pos_ < size_ && data_[pos_] != 0xFF) s.push_back(static_cast<char>(data_[pos_++]));
    if (pos_ < size_ && data_[pos_] == 0xFF) ++pos_;
    char fill = s.empty() ? ' ' : (s.size() % 2 ? ' ' : s.back());
    s.resize(n, fill);
    return s;
  }

  // n INTEGER*2 values of two bytes each, low byte first.
  FUZZ_NO_COVERAGE void fill(std::int16_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(byte() | byte() << 8);
  }

  // A text with a length drawn by length().
  std::string text() { return text(length()); }

  // A text for an argument that no buffer of the library holds whole, or
  // that none longer than 1,024 bytes does: the lengths length() draws past
  // 1,100 are folded below it, since such texts find nothing more and only
  // cost time (a run with texts of 32 and 64 KB takes many times longer).
  std::string short_text() { return text(length() % kShortMax); }
  static constexpr std::size_t kShortMax = 1100;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  int calls_ = 0;
};

// A CHARACTER argument in a block of exactly its length.
class Chars {
 public:
  explicit Chars(const std::string& s) : n_(s.size()), p_(new char[n_ ? n_ : 1]) {
    if (n_) std::memcpy(p_.get(), s.data(), n_);
  }
  // An output of n bytes, filled with a byte the routine must overwrite or keep.
  explicit Chars(std::size_t n, char fill) : n_(n), p_(new char[n ? n : 1]) { std::memset(p_.get(), fill, n ? n : 1); }
  char* data() { return p_.get(); }
  std::size_t size() const { return n_; }

 private:
  std::size_t n_;
  std::unique_ptr<char[]> p_;
};

// A zero-terminated text in a block of exactly its length plus one.
inline std::unique_ptr<char[]> c_string(const std::string& s) {
  std::size_t n = s.find('\0');
  if (n == std::string::npos) n = s.size();
  std::unique_ptr<char[]> p(new char[n + 1]);
  std::memcpy(p.get(), s.data(), n);
  p[n] = '\0';
  return p;
}

}  // namespace fuzzing
