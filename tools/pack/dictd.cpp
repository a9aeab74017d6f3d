/*
 * Reads dictd dictionaries and handles the dates they announce. LoadDictd reads the index and data
 * files with ReadWholeFile. It inflates the data with GunzipAll when the data starts with the gzip
 * magic bytes, then hands both texts to CutDictdEntries. CutDictdEntries decodes each index line
 * through ParseDictdIndex and DecodeDictdNumber and slices the entry texts out of the data. Every
 * reader reports failure as nullopt plus a message in `error`, and LoadDictd prefixes that message
 * with the failing file's path. The date helpers parse, check and format CivilDate values, and no
 * function keeps state between calls.
 */
#include "tools/pack/dictd.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

namespace lexra::pack {
namespace {

// Gives the digit's value 0..63 in the order A-Z, a-z, 0-9, '+', '/'; any other character gives
// -1, which DecodeDictdNumber turns into nullopt.
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1..12 because it indexes kDays; ParseIsoDate checks the month before calling.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Succeeds only when every character is consumed, so "12x" fails; a value out of int range fails
// through `ec`.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

// Each digit shifts in 6 bits, most significant first: "BA" is 1*64 + 0 = 64.
std::optional<std::uint64_t> DecodeDictdNumber(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int d = Base64Digit(c);
    if (d < 0) return std::nullopt;
    // A value above max >> 6 would lose its top bits in the shift, so it is rejected instead of
    // wrapping.
    if (value > (std::numeric_limits<std::uint64_t>::max() >> 6)) return std::nullopt;
    value = (value << 6) | static_cast<std::uint64_t>(d);
  }
  return value;
}

std::optional<std::vector<DictdIndexEntry>> ParseDictdIndex(std::string_view text, std::string& error) {
  std::vector<DictdIndexEntry> entries;
  std::size_t lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    // Without a newline, substr(0, npos) takes the rest of the text as the last line, and the text
    // is emptied to end the loop.
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines still advance lineNo, so messages name the line as an editor counts it.
    if (line.empty()) continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) {
      error = "index line " + std::to_string(lineNo) + ": expected headword, offset and length";
      return std::nullopt;
    }
    // Some indexes carry a fourth field (the original headword); it is ignored.
    std::string_view lengthField = line.substr(tab2 + 1);
    lengthField = lengthField.substr(0, lengthField.find('\t'));
    // The offset lies between the two tabs; an empty field gives nullopt and the "bad offset or
    // length" message.
    const auto offset = DecodeDictdNumber(line.substr(tab1 + 1, tab2 - tab1 - 1));
    const auto length = DecodeDictdNumber(lengthField);
    if (!offset || !length) {
      error = "index line " + std::to_string(lineNo) + ": bad offset or length";
      return std::nullopt;
    }
    entries.push_back({std::string(line.substr(0, tab1)), *offset, *length});
  }
  return entries;
}

std::optional<std::string> GunzipAll(std::string_view gz, std::string& error) {
  std::string out;
  z_stream zs{};
  // 16 + MAX_WBITS makes zlib expect a gzip header and trailer, so raw zlib data or plain text
  // fails as damaged data.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
    error = "zlib initialisation failed";
    return std::nullopt;
  }
  // z_stream's next_in is not const; inflate only reads through it, and it advances the pointer on
  // its own.
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  std::size_t inLeft = gz.size();
  char buffer[65536];
  int r = Z_OK;
  for (;;) {
    // avail_in is a uInt, so the input is handed over in steps of at most 1 GiB.
    if (zs.avail_in == 0 && inLeft > 0) {
      const auto step = static_cast<uInt>(std::min<std::size_t>(inLeft, 1u << 30));
      zs.avail_in = step;
      inLeft -= step;
    }
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof buffer;
    r = inflate(&zs, Z_NO_FLUSH);
    // The output is appended before the return code is checked, so the bytes produced with
    // Z_STREAM_END are kept.
    out.append(buffer, sizeof buffer - zs.avail_out);
    if (r == Z_STREAM_END) {
      if (zs.avail_in == 0 && inLeft == 0) break;
      // Concatenated members are inflated one after another into the same `out`.
      inflateReset(&zs);  // another gzip member follows
      continue;
    }
    if (r != Z_OK) {
      // Z_BUF_ERROR with all input used means the stream stopped inside a member.
      if (r == Z_BUF_ERROR && zs.avail_in == 0 && inLeft == 0) {
        error = "compressed data ends early";
      } else {
        error = std::string("compressed data is damaged") + (zs.msg ? std::string(": ") + zs.msg : "");
      }
      inflateEnd(&zs);
      return std::nullopt;
    }
  }
  inflateEnd(&zs);
  return out;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
  // Binary mode keeps CR LF bytes as stored, so the index offsets still match the data.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // bad() reports a read failure; reaching end of file does not count as one.
  if (in.bad()) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

std::optional<DictdDictionary> CutDictdEntries(std::string_view indexText, std::string_view data,
                                               std::string& error) {
  auto index = ParseDictdIndex(indexText, error);
  if (!index) return std::nullopt;
  DictdDictionary dict;
  dict.entries.reserve(index->size());
  for (auto& e : *index) {
    // Written so the check cannot overflow: with 100 data bytes, offset 90 and length 20, 20 > 100
    // - 90 rejects the entry.
    if (e.offset > data.size() || e.length > data.size() - e.offset) {
      error = "entry \"" + e.headword + "\" lies beyond the end of the data";
      return std::nullopt;
    }
    std::string_view text = data.substr(e.offset, e.length);
    // Both spellings of the special entries are matched; any other 00database entry is dropped.
    if (e.headword.starts_with("00database") || e.headword.starts_with("00-database")) {
      if (e.headword == "00databaseinfo" || e.headword == "00-database-info") dict.info = std::string(text);
      continue;
    }
    dict.entries.push_back({std::move(e.headword), std::string(text)});
  }
  return dict;
}

std::optional<DictdDictionary> LoadDictd(const std::filesystem::path& indexPath,
                                         const std::filesystem::path& dictPath, std::string& error) {
  const auto indexText = ReadWholeFile(indexPath, error);
  if (!indexText) return std::nullopt;
  auto raw = ReadWholeFile(dictPath, error);
  if (!raw) return std::nullopt;
  // 0x1F 0x8B are the gzip magic bytes; data without them is used as plain text.
  if (raw->size() >= 2 && static_cast<unsigned char>((*raw)[0]) == 0x1F &&
      static_cast<unsigned char>((*raw)[1]) == 0x8B) {
    auto inflated = GunzipAll(*raw, error);
    if (!inflated) {
      error = dictPath.string() + ": " + error;
      return std::nullopt;
    }
    raw = std::move(inflated);
  }
  auto dict = CutDictdEntries(*indexText, *raw, error);
  if (!dict) error = indexPath.string() + ": " + error;
  return dict;
}

// Only the first "Publication date:" counts; exactly ten characters after the blanks are parsed,
// so a trailing full stop is ignored and a shorter rest fails the size check.
std::optional<CivilDate> FindPublicationDate(std::string_view info) {
  constexpr std::string_view kKey = "Publication date:";
  const std::size_t at = info.find(kKey);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = info.substr(at + kKey.size());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  // YYYY-MM-DD, the day possibly followed by a full stop.
  return ParseIsoDate(rest.substr(0, 10));
}

std::optional<CivilDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The all-digit check comes first because from_chars would accept a leading minus sign, as in
  // "2020--1-01".
  if (!digits(text.substr(0, 4)) || !digits(text.substr(5, 2)) || !digits(text.substr(8, 2))) {
    return std::nullopt;
  }
  CivilDate d;
  if (!ParseInt(text.substr(0, 4), d.year) || !ParseInt(text.substr(5, 2), d.month) ||
      !ParseInt(text.substr(8, 2), d.day)) {
    return std::nullopt;
  }
  // The day limit comes from DaysInMonth: 2023-02-29 is rejected, 2024-02-29 accepted.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) {
    return std::nullopt;
  }
  return d;
}

std::string FormatIsoDate(const CivilDate& date) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buffer;
}

std::optional<CivilDate> DateOfDayCount(double dayCount) {
  using namespace std::chrono;
  // Day 1 is 0001-01-01; day 3652059 is 9999-12-31.
  if (!std::isfinite(dayCount) || dayCount < 1.0 || dayCount >= 3652060.0) return std::nullopt;
  // floor drops the time of day: 2.75 gives day 2, which is 0001-01-02.
  const auto whole = static_cast<int>(std::floor(dayCount));
  const year_month_day ymd{sys_days{year{1} / January / 1} + days{whole - 1}};
  return CivilDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                   static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

CivilDate Today() {
  using namespace std::chrono;
  // floor<days> cuts the clock time to its day before it is split into year, month and day.
  const year_month_day ymd{floor<days>(system_clock::now())};
  return CivilDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                   static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace lexra::pack
