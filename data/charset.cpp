/*
 * Classifies and converts single-byte Windows-1252 text. A 256-entry letter table built at compile
 * time answers IsLetter and IsWordChar. A 32-entry table maps bytes 80-9F to Unicode in both
 * directions, and every other byte maps to the code point of its own value. Both UTF-8 decoders
 * share one validator, and they differ only in what they push for a bad sequence: after one, each
 * skips a single byte and tries again.
 */
#include "data/charset.h"

#include <array>
#include <cstddef>

namespace lexra {
namespace {

// Bytes 80-9F of Windows-1252; the undefined ones map to themselves.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Being constexpr, the table is filled at compile time, so IsLetter never runs before it is ready.
// The loop at C0-FF assigns every entry in that range, which is how × and ÷ end up false.
constexpr std::array<bool, 256> MakeLetterTable() {
  std::array<bool, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
  // ƒ ˆ Š Œ Ž š œ ž Ÿ: the letters among 80-9F (ˆ is a modifier letter).
  for (int c : {0x83, 0x88, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F}) t[c] = true;
  // ª µ º, then À-Ö, Ø-ö, ø-ÿ (× and ÷ are symbols).
  for (int c : {0xAA, 0xB5, 0xBA}) t[c] = true;
  for (int c = 0xC0; c <= 0xFF; ++c) t[c] = (c != 0xD7 && c != 0xF7);
  return t;
}

constexpr std::array<bool, 256> kLetter = MakeLetterTable();

}  // namespace

bool IsLetter(unsigned char c) noexcept { return kLetter[c]; }

bool IsWordChar(unsigned char c) noexcept { return kLetter[c] || (c >= '0' && c <= '9'); }

// Returns a view into the caller's text, so it must not outlive it. For "\t ab \r\n" it gives
// "ab", and text that is all blanks gives an empty view.
std::string_view TrimView(std::string_view text) noexcept {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

// Adding 32 maps 'A' (65) to 'a' (97); bytes from 0x80 up are never changed.
unsigned char LowerAZ(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

std::string LowerAZ(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(LowerAZ(static_cast<unsigned char>(c)));
  return out;
}

bool EqualFoldedAZ(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAZ(static_cast<unsigned char>(a[i])) != LowerAZ(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

char32_t Cp1252ToUnicode(unsigned char c) noexcept {
  if (c >= 0x80 && c <= 0x9F) return kHighTable[c - 0x80];
  return c;
}

// Searches the 32 table entries in turn. U+20AC is found at index 0 and gives 0x80. U+0080 is not
// in the table, since its slot holds U+20AC, so it gives -1.
int UnicodeToCp1252(char32_t cp) noexcept {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHighTable.size(); ++i) {
    if (kHighTable[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // Bytes from 0x80 up grow to two or three UTF-8 bytes, so this reserve is only an estimate and
  // the string can still reallocate.
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) AppendUtf8(out, Cp1252ToUnicode(c));
  return out;
}

namespace {

// The code point of the UTF-8 sequence at utf8[i] and its length; false
// for a malformed one (a stray or missing continuation byte, an overlong
// form, a surrogate, a code point past U+10FFFF).
bool DecodeUtf8At(std::string_view utf8, size_t i, char32_t& cp, size_t& len) {
  // A lead byte of C0, C1 or F5-FF, or a bare continuation byte, leaves len at 0 and fails.
  // Starting two-byte forms at C2 rules out their overlong encodings. For example, E2 82 AC builds
  // cp as 2, then 0x82, then 0x20AC, with len 3.
  const auto b0 = static_cast<unsigned char>(utf8[i]);
  cp = 0;
  len = 0;
  if (b0 < 0x80) {
    cp = b0;
    len = 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    cp = b0 & 0x1F;
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    cp = b0 & 0x0F;
    len = 3;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    cp = b0 & 0x07;
    len = 4;
  }
  // Checks the length before reading continuation bytes, so a sequence cut off at the end fails
  // rather than reading past it.
  bool ok = len != 0 && i + len <= utf8.size();
  for (size_t k = 1; ok && k < len; ++k) {
    const auto b = static_cast<unsigned char>(utf8[i + k]);
    if ((b & 0xC0) != 0x80) ok = false;
    cp = (cp << 6) | (b & 0x3F);
  }
  return ok && !((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                 (cp >= 0xD800 && cp <= 0xDFFF));
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    size_t len = 0;
    // Only one byte is consumed, so the following bytes are decoded afresh. For example, E2 82 'a'
    // yields two replacements and then 'a'.
    if (!DecodeUtf8At(utf8, i, cp, len)) {
      out.push_back(replacement);
      ++i;
      continue;
    }
    const int byte = UnicodeToCp1252(cp);
    out.push_back(byte < 0 ? replacement : static_cast<char>(byte));
    i += len;
  }
  return out;
}

std::u32string Utf8ToCodePoints(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    size_t len = 0;
    if (!DecodeUtf8At(utf8, i, cp, len)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// The branch is chosen by size. For example, U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3,
// giving C3, and 0xE9 & 0x3F is 0x29, giving A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace lexra
