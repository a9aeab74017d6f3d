// The written vocabulary: entries the Lexra project writes itself for the
// common words FreeDict's dictionary lacks. The sources are plain UTF-8
// text under data/vocabulary (its README is the style guide), one entry per
// line:
//
//   headword | code | sense ; sense ; ...
//   matter | kb | hal, masalah, perkara (a subject or situation) ; materi, zat (physical substance)
//
// A sense is one or more renderings separated by commas and may end with
// one gloss in brackets. `#` starts a comment line; blank lines are skipped.
// English headwords (en/*.txt) go into "DataEn.dat", Indonesian ones
// (id/*.txt) into "DataId.dat".
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/freedict_convert.h"

namespace lexra::pack {

// One sense: its renderings and an optional gloss (without its brackets).
struct WrittenSense {
  std::vector<std::string> renderings;
  std::string gloss;
};

// One source line, its texts already in Windows-1252.
struct WrittenEntry {
  std::string headword;
  std::string code;  // a part-of-speech code of kWrittenCodes
  std::vector<WrittenSense> senses;
  std::string file;  // where it was written, for messages
  std::size_t line = 0;
};

// Why a source cannot be packed: the file, the 1-based line and the reason.
struct VocabularyError {
  std::string file;
  std::size_t line = 0;
  std::string reason;
  // "FILE:LINE: REASON", or "FILE: REASON" when no line is at fault.
  std::string Describe() const;
};

// A part-of-speech code of the sources and the label an Indonesian entry
// shows for it ("kb" -> "n.").
struct WrittenCode {
  std::string_view code;
  std::string_view englishLabel;
};
extern const std::vector<WrittenCode> kWrittenCodes;

// Parses the text of one source file (UTF-8; a leading byte-order mark is
// allowed) and appends its entries to `entries`. On the first bad line
// returns false with `error` set and appends nothing: a line without three
// fields, an empty headword, an unknown or missing code, an empty sense or
// rendering, a bracket left open or closed twice, a control character,
// malformed UTF-8, or a character Windows-1252 cannot hold. `file` names the
// source in entries and errors.
bool ParseWrittenVocabulary(std::string_view text, const std::string& file, std::vector<WrittenEntry>& entries,
                            VocabularyError& error);

// Reads every "*.txt" file of `dir` in name order with
// ParseWrittenVocabulary and checks that no headword (A-Z folded) has two
// entries of one code across them. A missing directory holds no entries;
// an unreadable file, a bad line or a duplicate returns false with `error`
// set, and `entries` is left empty: a vocabulary is packed whole or not at
// all.
bool LoadWrittenVocabulary(const std::filesystem::path& dir, std::vector<WrittenEntry>& entries,
                           VocabularyError& error);

// The entries as lines of "DataEn.dat": one per source line, in the style
// of the converted FreeDict entries ("kb 1 hal, masalah (a subject) 2
// materi"). Headwords are folded to lower case (A-Z) unless `keepCase`.
// Sorted with HeadwordLess.
DictionaryLines WrittenEnglishLines(const std::vector<WrittenEntry>& entries, bool keepCase);

// The entries as lines of "DataId.dat": the lines of one headword merged
// into one entry in source order, each part of speech with its English
// label and its senses numbered when there are several:
// "adj. next (minggu depan: next week); n. 1 front 2 face". Sorted with
// HeadwordLess.
DictionaryLines WrittenIndonesianLines(const std::vector<WrittenEntry>& entries, bool keepCase);

// Merges written entries into a list of the dictionary's own. The existing
// entries keep their text and their order; a written entry goes to its
// sorted place, after the existing entries of an equal headword (so a
// written homograph follows the dictionary's). Returns how many written
// entries share their headword (A-Z folded) with an existing one.
std::size_t AddWrittenEntries(DictionaryLines& lines, const DictionaryLines& written);

// Where each entry of a packed list comes from, as the optional source
// block of the packed files stores it (docs/packed-format.md).
enum class EntrySource : char { Dictionary = 'd', Written = 'w', Inferred = 'i' };

// One source byte per entry of `lines`: Inferred for an inferred meaning,
// Written for an entry of `written` (same headword and meaning), Dictionary
// otherwise.
std::string EntrySources(const DictionaryLines& lines, const DictionaryLines& written);

}  // namespace lexra::pack
