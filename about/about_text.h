// The texts of the about window, built without any widget.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/file_locations.h"

namespace lexra {

struct DictionarySets;

inline constexpr std::string_view kAboutCaption = "About Lexra";
inline constexpr std::string_view kVersionCaption = "Lexra 8.1 ";
// The maker's line, then the source-credits line, separated by one CR: the
// data is FreeDict's English-Indonesian dictionary ("eng-ind") with the
// project's own written vocabulary and entries inferred through FreeDict's
// Finnish, Polish and Greek dictionaries (built from Wiktionary by its
// contributors), all under CC BY-SA 3.0. Each line
// fits the label's 232 pixels (the maker's line with one to spare); the
// label's tooltip names every dictionary in full.
inline constexpr std::string_view kMakerText =
    "Made by Quorvane. Wiktionary contributors\r"
    "FreeDict eng-ind+fin/pol/ell, CC BY-SA 3.0";
inline constexpr std::string_view kCreditsDetail =
    "Dictionary data: FreeDict eng-ind, with Lexra's own written vocabulary of common words and "
    "entries inferred through FreeDict eng-fin, fin-eng, pol-eng, ell-eng, fin-ind, pol-ind and "
    "ell-ind (FreeDict+WikDict dictionaries, made from Wiktionary by its contributors), all under "
    "CC BY-SA 3.0.";
inline constexpr std::string_view kDescriptionText =
    "English - Indonesian and Indonesian - English Dictionary. Simple and Fast Dictionary ++. ";
// The credits link shows the address it opens: the home of the FreeDict
// dictionaries the data is packed from.
inline constexpr std::string_view kCreditsAddress = "https://freedict.org/";
// What a date shows when its file gives none (missing, shorter than its
// trailer, or a day count below 1 or beyond the year 9999); in its line it
// reads "[no date]".
inline constexpr std::string_view kNoDatePlaceholder = "no date";

// 1234567 -> "1,234,567", 999 -> "999", -1000 -> "-1,000".
std::string GroupThousands(std::int64_t value);

// The year of a trailer's day count (1.0 is 1 January of year 1, the
// fraction the time of day); nullopt for no value, a value that is not
// finite, below 1, or past 31 December 9999.
std::optional<int> YearOfDayCount(std::optional<double> dayCount) noexcept;

// A data date as the about window shows it: "Oct. " and the four-digit
// year, whatever the month ("Oct. 2005" for any day of 2005), or
// kNoDatePlaceholder when YearOfDayCount gives no year.
std::string FormatDataDate(std::optional<double> dayCount);

// What the window shows of one packed dictionary.
struct PackedFileStatistics {
  std::int32_t count = 0;              // entries published so far
  std::optional<double> dayCount;      // the trailer's date, if readable
};

// The three lines for the English, Indonesian and phrase dictionaries,
// joined by CR LF with no line end after the last:
// "English-Indonesian : 28,000 [Oct. 2007]" and so on.
std::string BuildStatisticsText(const std::array<PackedFileStatistics, 3>& files);

// Reads the three counts (acquire loads: a set the loader has not published
// yet counts 0, so this is safe while loading runs) and the trailer dates of
// "DataEn.dat", "DataId.dat" and "DataPr.dat" in `dataDir`, in that order.
std::array<PackedFileStatistics, 3> ReadStatistics(const DictionarySets& sets,
                                                   const std::filesystem::path& dataDir);

// The one line under the credits that tells where the files are: in
// portable mode "Files: DIR"; installed, "Data: DIR  Yours: DIR, DIR" (the
// dictionaries, then the user's words and settings directories). A path
// inside `home` starts with "~".
std::string LocationsLine(const FileLocations& locations, const std::string& home);

}  // namespace lexra
