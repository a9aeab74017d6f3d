/*
 * Reads the hand-written vocabulary sources and turns them into packed dictionary lines.
 * ParseWrittenVocabulary decodes each non-comment line from UTF-8 to Windows-1252 (NextCodePoint,
 * LineToCp1252) before ParseLine splits it into headword, code and senses. LoadWrittenVocabulary
 * runs it over each .txt file of a directory and rejects a headword/code pair written twice.
 * WrittenEnglishLines and WrittenIndonesianLines format entries with FormatSenses and sort them.
 * AddWrittenEntries then merges those sorted lines into the dictionary's sorted list, and
 * EntrySources tags each merged row by matching its headword and meaning against the written
 * lines.
 */
#include "tools/pack/written_vocabulary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "data/charset.h"
#include "data/file_io.h"
#include "lookup/inferred_meaning.h"
#include "tools/pack/transliterate.h"

namespace lexra::pack {

// ParseLine rejects any code not in this list, and WrittenIndonesianLines takes the label shown
// for an entry from it.
const std::vector<WrittenCode> kWrittenCodes = {
    {"kb", "n."},       {"kkt", "v."},    {"kki", "v."},    {"kkb", "aux."},  {"ks", "adj."},
    {"kk", "adv."},     {"kd", "prep."},  {"ksam", "conj."}, {"kg", "pron."}, {"kst", "det."},
    {"kbil", "num."},   {"ksr", "interj."}, {"kp", "part."},
};

std::string VocabularyError::Describe() const {
  return line ? file + ":" + std::to_string(line) + ": " + reason : file + ": " + reason;
}

namespace {

const WrittenCode* FindCode(std::string_view code) {
  const auto it = std::find_if(kWrittenCodes.begin(), kWrittenCodes.end(),
                               [code](const WrittenCode& c) { return c.code == code; });
  return it == kWrittenCodes.end() ? nullptr : &*it;
}

// The next code point of `s` at `i` (advanced past it), or -1 for a
// malformed sequence (overlong forms, surrogates and values past U+10FFFF
// included).
long NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // The caller must pass i < s.size(); the lead byte alone decides how many continuation bytes
  // follow.
  const unsigned char b = byte(i);
  std::size_t extra = 0;
  long cp = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    return -1;
  }
  // The last continuation byte sits at i + extra, so that index must lie inside the string; a
  // sequence cut short by the end of the line is malformed.
  if (i + extra >= s.size()) return -1;
  for (std::size_t k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Smallest value each length may encode, so overlong forms fail: C0 80 gives cp 0, below 0x80,
  // and returns -1; C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 and is accepted.
  static constexpr long kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += extra + 1;
  return cp;
}

// Converts one line to Windows-1252, or says why it cannot be.
bool LineToCp1252(std::string_view utf8, std::string& out, std::string& reason) {
  out.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const long cp = NextCodePoint(utf8, i);
    if (cp < 0) {
      reason = "malformed UTF-8";
      return false;
    }
    // A tab becomes a space before the control check, so tabs are accepted inside a line while
    // other C0 controls, DEL and C1 controls are not.
    if (cp == '\t') {
      out.push_back(' ');
      continue;
    }
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
      reason = "a control character";
      return false;
    }
    const int byte = UnicodeToCp1252(static_cast<char32_t>(cp));
    if (byte < 0) {
      char code[16];
      // The message quotes the offending UTF-8 bytes and the code point with at least four hex
      // digits.
      std::snprintf(code, sizeof code, "U+%04lX", cp);
      reason = "\"" + std::string(utf8.substr(start, i - start)) + "\" (" + code +
               ") is a character the packed files (Windows-1252) cannot hold";
      return false;
    }
    out.push_back(static_cast<char>(byte));
  }
  return true;
}

// Splits at `sep` where no bracket is open; false when a bracket closes
// that was never opened or one is left open.
bool SplitOutsideBrackets(std::string_view text, char sep, std::vector<std::string>& parts) {
  parts.clear();
  int depth = 0;
  std::size_t start = 0;
  // Running one past the end with a fake separator flushes the last part; at the end a part is
  // pushed even inside an open bracket, and the final depth check then reports it.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : sep;
    if (c == '(') ++depth;
    // A ')' with no '(' before it fails at once rather than at the end.
    if (c == ')' && --depth < 0) return false;
    if (c == sep && (depth == 0 || i == text.size())) {
      parts.push_back(CollapseSpaces(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  return depth == 0;
}

// One sense: renderings, then an optional "(gloss)" at its end.
bool ParseSense(std::string_view text, WrittenSense& sense, std::string& reason) {
  std::string_view body = text;
  if (!body.empty() && body.back() == ')') {
    // The gloss is the bracket that closes at the very end.
    int depth = 0;
    std::size_t open = body.size();
    // Scans backwards from the final ')' to its matching '('; for "hal (a (b) c)" that is the
    // first '(' so the gloss is "a (b) c". With no matching '(', open stays at size, no gloss is
    // taken and the split below reports the stray bracket.
    for (std::size_t i = body.size(); i-- > 0;) {
      if (body[i] == ')') ++depth;
      if (body[i] == '(' && --depth == 0) {
        open = i;
        break;
      }
    }
    if (open < body.size()) {
      sense.gloss = CollapseSpaces(body.substr(open + 1, body.size() - open - 2));
      body = body.substr(0, open);
      if (sense.gloss.empty()) {
        reason = "an empty gloss \"()\"";
        return false;
      }
    }
  }
  if (!SplitOutsideBrackets(body, ',', sense.renderings)) {
    reason = "a bracket left open or closed twice";
    return false;
  }
  // An empty sense text splits into one empty part, so a blank senses field or a trailing ';' is
  // reported here as an empty sense.
  if (sense.renderings.size() == 1 && sense.renderings[0].empty()) {
    reason = sense.gloss.empty() ? "an empty sense" : "a sense with a gloss but no rendering";
    return false;
  }
  if (std::any_of(sense.renderings.begin(), sense.renderings.end(), [](const std::string& r) { return r.empty(); })) {
    reason = "an empty rendering";
    return false;
  }
  return true;
}

bool ParseLine(std::string_view line, WrittenEntry& entry, std::string& reason) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    // Every '|' splits, even inside brackets, so a '|' in a gloss gives more than three fields.
    const std::size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (fields.size() != 3) {
    reason = std::to_string(fields.size()) + " fields where \"headword | code | senses\" has 3";
    return false;
  }
  entry.headword = CollapseSpaces(fields[0]);
  entry.code = CollapseSpaces(fields[1]);
  if (entry.headword.empty()) {
    reason = "no headword";
    return false;
  }
  if (entry.code.empty()) {
    reason = "no part of speech";
    return false;
  }
  if (!FindCode(entry.code)) {
    reason = "unknown part of speech \"" + entry.code + "\"";
    return false;
  }
  std::vector<std::string> senses;
  // Brackets keep a ';' inside a gloss from splitting the sense.
  if (!SplitOutsideBrackets(fields[2], ';', senses)) {
    reason = "a bracket left open or closed twice";
    return false;
  }
  for (const std::string& text : senses) {
    WrittenSense sense;
    // The reason of the first bad sense is kept; entry is discarded by the caller.
    if (!ParseSense(text, sense, reason)) return false;
    entry.senses.push_back(std::move(sense));
  }
  return true;
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// "1 hal, masalah (a subject) 2 materi": the senses, numbered when there
// are several.
std::string FormatSenses(const std::vector<WrittenSense>& senses) {
  std::string out;
  for (std::size_t i = 0; i < senses.size(); ++i) {
    if (i) out += ' ';
    // A single sense is not numbered: one sense "materi, zat" with no gloss gives "materi, zat".
    if (senses.size() > 1) out += std::to_string(i + 1) + " ";
    out += Join(senses[i].renderings, ", ");
    if (!senses[i].gloss.empty()) out += " (" + senses[i].gloss + ")";
  }
  return out;
}

std::string Headword(const WrittenEntry& entry, bool keepCase) {
  return keepCase ? entry.headword : LowerAZ(entry.headword);
}

}  // namespace

bool ParseWrittenVocabulary(std::string_view text, const std::string& file, std::vector<WrittenEntry>& entries,
                            VocabularyError& error) {
  // A leading UTF-8 byte-order mark is dropped so it does not end up in the first headword.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<WrittenEntry> parsed;
  std::size_t number = 0;
  std::string line;
  std::string reason;
  while (!text.empty()) {
    // Counts every physical line, blank and comment lines included, so error line numbers match
    // the source file.
    ++number;
    const std::size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string_view trimmed = TrimSpaces(raw);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    WrittenEntry entry;
    // Conversion runs first, so ParseLine works on Windows-1252 text and its separators are plain
    // ASCII.
    if (!LineToCp1252(trimmed, line, reason) || !ParseLine(line, entry, reason)) {
      error = {file, number, reason};
      return false;
    }
    entry.file = file;
    entry.line = number;
    parsed.push_back(std::move(entry));
  }
  // Entries are appended only after the whole file parsed, so a bad line leaves `entries`
  // untouched.
  for (auto& e : parsed) entries.push_back(std::move(e));
  return true;
}

bool LoadWrittenVocabulary(const std::filesystem::path& dir, std::vector<WrittenEntry>& entries,
                           VocabularyError& error) {
  // Cleared first so every failure below returns with no entries; `all` is moved in only after all
  // checks pass.
  entries.clear();
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return true;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".txt") files.push_back(it->path());
  }
  if (ec) {
    error = {dir.string(), 0, "cannot list the directory: " + ec.message()};
    return false;
  }
  // Sorting fixes the file order, which directory listing does not guarantee, so parse errors and
  // duplicate reports name the same first file on every run.
  std::sort(files.begin(), files.end());

  std::vector<WrittenEntry> all;
  for (const auto& path : files) {
    std::string text;
    if (lexra::ReadWholeFile(path, text) != ReadOutcome::Read) {
      error = {path.string(), 0, "cannot be read"};
      return false;
    }
    if (!ParseWrittenVocabulary(text, path.string(), all, error)) return false;
  }
  // Keys are the A-Z folded headword and the code, so "Matter kb" and "matter kb" clash while
  // "matter kb" and "matter kkt" do not; the pointers into `all` stay valid because `all` is not
  // changed during this loop.
  std::map<std::pair<std::string, std::string>, const WrittenEntry*> seen;
  for (const WrittenEntry& e : all) {
    const auto [it, inserted] = seen.try_emplace({LowerAZ(e.headword), e.code}, &e);
    if (!inserted) {
      error = {e.file, e.line,
               "duplicate headword \"" + Cp1252ToUtf8(e.headword) + "\" (" + e.code + "), first written at " +
                   it->second->file + ":" + std::to_string(it->second->line)};
      return false;
    }
  }
  entries = std::move(all);
  return true;
}

DictionaryLines WrittenEnglishLines(const std::vector<WrittenEntry>& entries, bool keepCase) {
  DictionaryLines lines;
  for (const WrittenEntry& e : entries) {
    lines.headwords.push_back(Headword(e, keepCase));
    lines.meanings.push_back(e.code + " " + FormatSenses(e.senses));
  }
  SortDictionaryLines(lines);
  return lines;
}

DictionaryLines WrittenIndonesianLines(const std::vector<WrittenEntry>& entries, bool keepCase) {
  DictionaryLines lines;
  std::unordered_map<std::string, std::size_t> slot;
  for (const WrittenEntry& e : entries) {
    const std::string headword = Headword(e, keepCase);
    // Entries from ParseWrittenVocabulary always carry a code of kWrittenCodes, which FindCode
    // needs here to return a label.
    const std::string part = std::string(FindCode(e.code)->englishLabel) + " " + FormatSenses(e.senses);
    // Lines are merged by folded headword, keeping the case and position of the first line; a
    // later line's part is appended after "; " in source order.
    const auto [it, inserted] = slot.try_emplace(LowerAZ(headword), lines.headwords.size());
    if (inserted) {
      lines.headwords.push_back(headword);
      lines.meanings.push_back(part);
    } else {
      lines.meanings[it->second] += "; " + part;
    }
  }
  SortDictionaryLines(lines);
  return lines;
}

std::size_t AddWrittenEntries(DictionaryLines& lines, const DictionaryLines& written) {
  std::unordered_set<std::string> known;
  known.reserve(lines.headwords.size() * 2);
  for (const auto& h : lines.headwords) known.insert(LowerAZ(h));
  std::size_t shared = 0;
  // Counted before the merge moves the existing headwords out of `lines`.
  for (const auto& h : written.headwords) shared += known.contains(LowerAZ(h)) ? 1 : 0;

  DictionaryLines merged;
  merged.headwords.reserve(lines.headwords.size() + written.headwords.size());
  merged.meanings.reserve(merged.headwords.capacity());
  std::size_t a = 0;
  std::size_t b = 0;
  // An existing entry goes first on a tie, so a written homograph follows
  // the dictionary's entries and those keep their order.
  while (a < lines.headwords.size() || b < written.headwords.size()) {
    // Both lists must already be sorted with HeadwordLess; the written line is taken only when
    // strictly less, so on a tie the existing line goes first.
    const bool takeOld = b >= written.headwords.size() ||
                         (a < lines.headwords.size() && !HeadwordLess(written.headwords[b], lines.headwords[a]));
    if (takeOld) {
      merged.headwords.push_back(std::move(lines.headwords[a]));
      // `lines` may have fewer meanings than headwords; such a row gets an empty meaning.
      merged.meanings.push_back(a < lines.meanings.size() ? std::move(lines.meanings[a]) : std::string());
      ++a;
    } else {
      merged.headwords.push_back(written.headwords[b]);
      merged.meanings.push_back(written.meanings[b]);
      ++b;
    }
  }
  lines = std::move(merged);
  return shared;
}

std::string EntrySources(const DictionaryLines& lines, const DictionaryLines& written) {
  std::unordered_set<std::string> writtenRows;
  writtenRows.reserve(written.headwords.size() * 2);
  for (std::size_t i = 0; i < written.headwords.size(); ++i)
    writtenRows.insert(written.headwords[i] + '\0' + written.meanings[i]);
  std::string sources;
  sources.reserve(lines.headwords.size());
  for (std::size_t i = 0; i < lines.headwords.size(); ++i) {
    const std::string& meaning = i < lines.meanings.size() ? lines.meanings[i] : std::string();
    EntrySource s = EntrySource::Dictionary;
    // An inferred meaning is tagged Inferred even when a written row has the same text.
    if (IsInferredMeaning(meaning)) {
      s = EntrySource::Inferred;
    } else if (writtenRows.contains(lines.headwords[i] + '\0' + meaning)) {
      s = EntrySource::Written;
    }
    sources.push_back(static_cast<char>(s));
  }
  return sources;
}

}  // namespace lexra::pack
