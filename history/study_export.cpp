/*
 * Turns the study list into UTF-8 export text. Each headword and translation passes through
 * Utf8Field, which converts Windows-1252 to UTF-8 and makes every line break an LF, and then
 * through QuotedField for the chosen separator. Each writer then adds its own header and line
 * ends.
 */
#include "history/study_export.h"

#include "data/charset.h"

namespace lexra {
namespace {

// CR LF and lone CRs inside a meaning become LF, the line break every
// importer takes inside a quoted field.
std::string Utf8Field(std::string_view cp1252) {
  std::string text = Cp1252ToUtf8(cp1252);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both CR LF and a lone CR become one LF: "a\r\nb\rc" becomes "a\nb\nc".
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string QuotedField(std::string_view utf8, char separator) {
  bool quote = utf8.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos;
  // In tab-separated output a leading "#" also forces quotes.
  if (separator == '\t' && !utf8.empty() && utf8.front() == '#') quote = true;
  if (!quote) return std::string(utf8);
  std::string out = "\"";
  for (const char c : utf8) {
    // Each quote is doubled: say "hi" is written as "say ""hi""" in outer quotes.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string StudyWordsTsv(const std::vector<StudyWord>& words) {
  std::string out = "#separator:tab\n#html:false\n#tags column:3\n";
  for (const StudyWord& w : words) {
    out += QuotedField(Utf8Field(w.headword), '\t');
    out.push_back('\t');
    out += QuotedField(Utf8Field(w.translation), '\t');
    out.push_back('\t');
    // The direction tag goes in unquoted; StudyDirectionName returns only "en-id" or "id-en",
    // neither of which needs quoting.
    out += StudyDirectionName(w.language);
    out.push_back('\n');
  }
  return out;
}

std::string StudyWordsCsv(const std::vector<StudyWord>& words) {
  // The byte-order mark comes before the header row.
  std::string out(kUtf8ByteOrderMark);
  out += "Headword,Translation,Direction\r\n";
  for (const StudyWord& w : words) {
    out += QuotedField(Utf8Field(w.headword), ',');
    out.push_back(',');
    out += QuotedField(Utf8Field(w.translation), ',');
    out.push_back(',');
    out += StudyDirectionName(w.language);
    out += "\r\n";
  }
  return out;
}

}  // namespace lexra
