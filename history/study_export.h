// The study list exported for other programs, in UTF-8.
//
// Tab-separated, for flash-card programs (Anki and the like): three lines
// of Anki's file headers ("#separator:tab", "#html:false",
// "#tags column:3"), then one card a line: the headword (front), its
// translation (back) and the direction as a tag ("en-id" or "id-en").
// CSV (RFC 4180), for spreadsheets: a UTF-8 byte-order mark (so that
// spreadsheets that guess take it as UTF-8), a header row
// "Headword,Translation,Direction", then one word a row, CR LF after each.
//
// In both a field holding the separator, a double quote, a CR or an LF
// (and, in the tab-separated file, one that starts with "#", which Anki
// would take for a comment) is put in double quotes, a quote inside it
// doubled; a line break inside the meaning stays a line break (LF) within
// the quotes. Windows-1252 text becomes UTF-8, every character kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/study_list.h"

namespace lexra {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string StudyWordsTsv(const std::vector<StudyWord>& words);
std::string StudyWordsCsv(const std::vector<StudyWord>& words);

// One field as the two formats write it (UTF-8 in, UTF-8 out).
std::string QuotedField(std::string_view utf8, char separator);

}  // namespace lexra
