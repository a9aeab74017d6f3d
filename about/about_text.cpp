/*
 * Turns dictionary counts, packed-file trailer dates and file locations into the about window's
 * text. ReadStatistics gathers one count and one day count per dictionary. BuildStatisticsText
 * formats them through GroupThousands and FormatDataDate, which uses YearOfDayCount to refuse day
 * counts outside the years 1 to 9999.
 */
#include "about/about_text.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "data/dictionary_set.h"
#include "data/packed_file.h"

namespace lexra {

std::string GroupThousands(std::int64_t value) {
  // Work on the magnitude as unsigned so that INT64_MIN has one too.
  const std::uint64_t magnitude =
      value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  if (value < 0) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose count of digits from it to the end is a multiple of
    // three: for 1234567 (seven digits) that is before index 1 and index 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::optional<int> YearOfDayCount(std::optional<double> dayCount) noexcept {
  // Day 1 is 0001-01-01 and day 3652059 is 9999-12-31.
  if (!dayCount || !std::isfinite(*dayCount) || *dayCount < 1.0 || *dayCount >= 3652060.0) {
    return std::nullopt;
  }
  using namespace std::chrono;
  // Flooring drops the time of day, so 1.9 still adds zero days to 1 January of year 1 and gives
  // year 1.
  const auto whole = static_cast<int>(std::floor(*dayCount));
  const year_month_day date{sys_days{year{1} / January / 1} + days{whole - 1}};
  return static_cast<int>(date.year());
}

std::string FormatDataDate(std::optional<double> dayCount) {
  const std::optional<int> year = YearOfDayCount(dayCount);
  if (!year) return std::string(kNoDatePlaceholder);
  // Five characters of prefix, four of year and the terminator fit, because the range check in
  // YearOfDayCount keeps the year to four digits.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "Oct. %04d", *year);
  return buffer;
}

std::string BuildStatisticsText(const std::array<PackedFileStatistics, 3>& files) {
  static constexpr std::string_view kLabels[3] = {"English-Indonesian : ", "Indonesian-English : ",
                                                  "Phrase : "};
  std::string text;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += kLabels[i];
    text += GroupThousands(files[i].count);
    text += " [";
    text += FormatDataDate(files[i].dayCount);
    text += "]";
  }
  return text;
}

std::array<PackedFileStatistics, 3> ReadStatistics(const DictionarySets& sets,
                                                   const std::filesystem::path& dataDir) {
  // Index i pairs a set with the i-th packed file name and, in BuildStatisticsText, with the i-th
  // label, so the three orders must agree.
  const DictionarySet* ordered[3] = {&sets.EnglishSet, &sets.IndonesianSet, &sets.PhraseSet};
  std::array<PackedFileStatistics, 3> files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    files[i].count = ordered[i]->Count();
    files[i].dayCount = ReadPackedDataDate(kPackedFileNames[i], dataDir);
  }
  return files;
}

std::string LocationsLine(const FileLocations& l, const std::string& home) {
  auto shown = [&home](const std::filesystem::path& path) {
    const std::string text = path.string();
    // Only a whole path component matches: with home /home/u, /home/u/words becomes ~/words but
    // /home/user stays as it is, and an empty or root home never shortens a path.
    if (!home.empty() && home != "/" && text.rfind(home, 0) == 0 &&
        (text.size() == home.size() || text[home.size()] == '/')) {
      return "~" + text.substr(home.size());
    }
    return text;
  };
  if (l.portable) return "Files: " + shown(l.dataDir);
  const std::string data = l.dictionaryFound ? shown(l.dataDir) : std::string("none found");
  return "Data: " + data + "  Yours: " + shown(l.userDir) + ", " + shown(l.configDir);
}

}  // namespace lexra
