#include "files/f90_e6utils.h"

#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

namespace dravport::files {

char* trim_to_cstring(const char* text, std::size_t length) {
  if (text == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return nullptr;
  }
  std::size_t n = length;
  while (n > 0 && text[n - 1] == ' ') --n;
  char* copy = static_cast<char*>(std::malloc(n + 23));
  if (copy == nullptr) {
    plat::set_errno(plat::kENOMEM);
    return nullptr;
  }
  if (n) std::memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

std::size_t copy_to_fortran(char* dest, const char* source, std::size_t dest_length,
                            std::size_t source_length) {
  if (dest == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  std::size_t k = 0;
  if (dest_length < source_length) {
    plat::set_errno(plat::kERANGE);
  } else if (source != nullptr) {
    while (k < source_length && k < dest_length && source[k] != '\0') {
      dest[k] = source[k];
      ++k;
    }
  }
  if (k < dest_length) std::memset(dest + k, ' ', dest_length - k);
  return source_length;
}

namespace {

struct Row {
  int errno_value;
  unsigned long code;
};

// Win32 error codes and the errno values they become.
constexpr Row kTable[] = {
    {plat::kENOENT, 2},    {plat::kENOENT, 3},    {plat::kENOENT, 15},   {plat::kENOENT, 18},
    {plat::kENOENT, 53},   {plat::kENOENT, 67},   {plat::kENOENT, 161},  {plat::kENOENT, 206},
    {plat::kE2BIG, 10},    {plat::kENOEXEC, 11},  {plat::kEBADF, 6},     {plat::kEBADF, 114},
    {plat::kEBADF, 130},   {plat::kECHILD, 128},  {plat::kECHILD, 129},  {plat::kEAGAIN, 89},
    {plat::kEAGAIN, 164},  {plat::kEAGAIN, 215},  {plat::kENOMEM, 7},    {plat::kENOMEM, 8},
    {plat::kENOMEM, 9},    {plat::kENOMEM, 1816}, {plat::kEACCES, 5},    {plat::kEACCES, 16},
    {plat::kEACCES, 33},   {plat::kEACCES, 65},   {plat::kEACCES, 82},   {plat::kEACCES, 83},
    {plat::kEACCES, 108},  {plat::kEACCES, 132},  {plat::kEACCES, 158},  {plat::kEACCES, 167},
    {plat::kEEXIST, 80},   {plat::kEEXIST, 183},  {plat::kEXDEV, 17},    {plat::kEINVAL, 1},
    {plat::kEINVAL, 12},   {plat::kEINVAL, 13},   {plat::kEINVAL, 87},   {plat::kEINVAL, 131},
    {plat::kEMFILE, 4},    {plat::kENOSPC, 112},  {plat::kEPIPE, 109},   {plat::kENOTEMPTY, 145},
};

}  // namespace

int errno_for_win32_error(unsigned long code) {
  for (const Row& r : kTable)
    if (r.code == code) return r.errno_value;
  if (code >= 19 && code <= 36) return plat::kEACCES;
  if (code >= 188 && code <= 202) return plat::kENOEXEC;
  return plat::kEINVAL;
}

void map_win32_error() { plat::set_errno(errno_for_win32_error(plat::GetLastError())); }

}  // namespace dravport::files
