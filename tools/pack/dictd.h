// Reading dictionaries in the dictd format: an index of
// "headword TAB offset TAB length" lines, the numbers written in base64
// digits, and a data file (plain, gzip or dictzip) holding the entry texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexra::pack {

// A dictd number: base64 digits (A-Z, a-z, 0-9, +, /), most significant
// first. nullopt for an empty text, a foreign character or a value that
// does not fit in 64 bits.
std::optional<std::uint64_t> DecodeDictdNumber(std::string_view digits);

struct DictdIndexEntry {
  std::string headword;  // as the index spells it (dictd indexes fold and strip it)
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// Parses an index text. Empty lines are skipped; a line ending in CR LF
// loses its CR. On a line without three tab-separated fields or with a bad
// number, returns nullopt and sets `error` to a message naming the line.
std::optional<std::vector<DictdIndexEntry>> ParseDictdIndex(std::string_view text, std::string& error);

// Inflates gzip data, several members in a row included (dictzip is one
// gzip member with an extra header field). nullopt and `error` when the
// data is not gzip or is damaged.
std::optional<std::string> GunzipAll(std::string_view gz, std::string& error);

// Reads a whole file into memory; nullopt and `error` on failure.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);

struct DictdEntry {
  std::string headword;  // from the index
  std::string text;      // the entry's text, as stored (UTF-8 for FreeDict)
};

struct DictdDictionary {
  std::vector<DictdEntry> entries;  // index order, without the 00database* entries
  std::string info;                 // text of "00databaseinfo", empty when absent
};

// Reads an index and its data file (gzip-compressed when it starts with the
// gzip magic bytes, plain otherwise) and cuts out every entry. Entries whose
// headword starts with "00database" are kept apart: the info text is kept,
// the rest dropped. nullopt and `error` when a file cannot be read, the
// index is malformed or an entry lies beyond the end of the data.
std::optional<DictdDictionary> LoadDictd(const std::filesystem::path& indexPath,
                                         const std::filesystem::path& dictPath, std::string& error);

// Parses the text of a dictd data file that is already in memory (index
// text and uncompressed data); the rules are those of LoadDictd.
std::optional<DictdDictionary> CutDictdEntries(std::string_view indexText, std::string_view data,
                                               std::string& error);

// The publication date an info text announces ("Publication date:
// 2022-11-18."), as year, month and day. nullopt when there is none or it
// is not a valid date.
struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
};
std::optional<CivilDate> FindPublicationDate(std::string_view info);

// "YYYY-MM-DD" to a date; nullopt unless it is exactly that form and a
// real date of years 1 to 9999.
std::optional<CivilDate> ParseIsoDate(std::string_view text);

// A date as "YYYY-MM-DD".
std::string FormatIsoDate(const CivilDate& date);

// The calendar date of a packed file's day count (1.0 is 1 January of
// year 1, the fraction the time of day, which is dropped); nullopt outside
// years 1 to 9999 or for a value that is not finite.
std::optional<CivilDate> DateOfDayCount(double dayCount);

// Today's date (UTC).
CivilDate Today();

}  // namespace lexra::pack
