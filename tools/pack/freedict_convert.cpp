/*
 * Turns FreeDict dictd entries into three sorted lists of headword and meaning: English headwords,
 * Indonesian words inverted from the translations, and Indonesian phrases of two or more words.
 * ConvertFreedict parses each entry's text into a FreedictArticle and converts it with
 * ArticleToCp1252. It then hands all articles to ConvertArticles, which writes one English line
 * per article and feeds every translation into two Inverters. Each Inverter gathers contributions
 * under an Indonesian key in order of first appearance. Finish builds the lines from them, and
 * SortDictionaryLines orders every list with HeadwordLess. Fields pass through CleanField, so no
 * control byte or doubled space reaches the packed lines.
 */
#include "tools/pack/freedict_convert.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>
#include <utility>

#include "data/charset.h"
#include "tools/pack/transliterate.h"

namespace lexra::pack {

// Strips space, tab and CR at both ends, so a CR left by a CR LF line disappears; other whitespace
// stays.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits at LF only; "a\n\nb" gives "a", "" and "b", and a final newline adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  }
  return lines;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "12." alone: a marker that numbers the next gloss.
bool IsNumberMarker(std::string_view s) {
  // "12." qualifies; "." (too short) and "1.2." (inner full stop) do not.
  if (s.size() < 2 || s.back() != '.') return false;
  s.remove_suffix(1);
  return std::all_of(s.begin(), s.end(), IsDigit);
}

// "3. text" at the very start of a line opens a sense; gives the text.
bool SplitSenseStart(std::string_view line, std::string_view& rest) {
  // Reads the untrimmed line, so an indented "2. text" does not open a sense; "3. rumah" gives
  // "rumah", while "3." or "3.rumah" gives false.
  std::size_t i = 0;
  while (i < line.size() && IsDigit(line[i])) ++i;
  if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return false;
  rest = line.substr(i + 2);
  return true;
}

// Drops a trailing " 2." that numbers the first gloss of a sense.
std::string_view DropTrailingMarker(std::string_view s) {
  // "rumah 2." becomes "rumah"; "rumah 2" stays as it is.
  const std::size_t sp = s.rfind(' ');
  if (sp != std::string_view::npos && IsNumberMarker(s.substr(sp + 1))) return TrimSpaces(s.substr(0, sp));
  return s;
}

bool HasWordChar(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return IsWordChar(static_cast<unsigned char>(c)); });
}

bool HasLetter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return IsLetter(static_cast<unsigned char>(c)); });
}

// Any byte below 32 becomes a space; the result has single spaces and no
// blank ends. The transliteration already guarantees this; the packed
// line structure depends on it, so the lists are built through here.
std::string CleanField(std::string_view s) {
  std::string t(s);
  for (char& c : t) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return CollapseSpaces(t);
}

std::string JoinStrings(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// Keeps the order of first appearance; a repeated item is ignored.
void AddUnique(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// One English headword's share in the meaning of an Indonesian word or
// phrase: "n. house (building; dynasty)".
struct Contribution {
  std::string label;
  std::string english;
  std::vector<std::string> glosses;
};

std::string FormatContributions(const std::vector<Contribution>& list) {
  std::string out;
  for (const auto& c : list) {
    if (!out.empty()) out += "; ";
    if (!c.label.empty()) out += c.label + " ";
    out += c.english;
    if (!c.glosses.empty()) out += " (" + JoinStrings(c.glosses, "; ") + ")";
  }
  return out;
}

// Collects entries under a key and keeps the order of first appearance.
class Inverter {
 public:
  void Add(const std::string& key, const std::string& label, const std::string& english,
           const std::vector<std::string>& glosses) {
    // slots_ maps a key to its index in entries_; a new key takes the current size, which is the
    // slot appended on the next line.
    auto [it, inserted] = slots_.try_emplace(key, entries_.size());
    if (inserted) entries_.emplace_back(key, std::vector<Contribution>{});
    auto& list = entries_[it->second].second;
    // Contributions merge only when label and English spelling both match, so "n. house" and "v.
    // house" stay apart.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const Contribution& c) { return c.label == label && c.english == english; });
    if (same == list.end()) {
      list.push_back({label, english, {}});
      same = list.end() - 1;
    }
    // Glosses from repeated contributions are merged without duplicates, in order of first
    // appearance.
    for (const auto& g : glosses) AddUnique(same->glosses, g);
  }

  DictionaryLines Finish() const {
    DictionaryLines out;
    for (const auto& [key, list] : entries_) {
      // Cleaning after joining also removes doubled spaces that appear when a label is empty.
      std::string meaning = CleanField(FormatContributions(list));
      out.headwords.push_back(CleanField(key));
      out.meanings.push_back(std::move(meaning));
    }
    return out;
  }

 private:
  // Key to index into entries_, for finding an existing key.
  std::unordered_map<std::string, std::size_t> slots_;
  // Keys with their contributions, in the order each key was first added.
  std::vector<std::pair<std::string, std::vector<Contribution>>> entries_;
};

}  // namespace

// "[[a|b]] c" becomes "b c" and "[[a]]" becomes "a"; an unclosed "[[" or "]]" ends the scan, and
// the rest is copied unchanged.
std::string CleanWikiMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t open = text.find("[[");
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find("]]", open + 2);
    if (close == std::string_view::npos) break;
    out += text.substr(0, open);
    std::string_view inner = text.substr(open + 2, close - open - 2);
    const std::size_t bar = inner.rfind('|');
    if (bar != std::string_view::npos) inner = inner.substr(bar + 1);
    out += inner;
    text = text.substr(close + 2);
  }
  out += text;
  return out;
}

std::vector<std::string> SplitTranslations(std::string_view line) {
  std::vector<std::string> out;
  int depth = 0;
  std::size_t start = 0;
  // The loop runs one place past the end, where a ',' sentinel flushes the last piece even if a
  // bracket was left open.
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const char c = i < line.size() ? line[i] : ',';
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && depth > 0) --depth;
    // "rumah (besar, kecil), gedung" gives "rumah (besar, kecil)" and "gedung"; empty pieces are
    // dropped.
    if (c == ',' && (depth == 0 || i == line.size())) {
      const std::string_view piece = TrimSpaces(line.substr(start, i - start));
      if (!piece.empty()) out.emplace_back(piece);
      start = i + 1;
    }
  }
  return out;
}

std::vector<std::string> SenseTranslations(std::string_view line) {
  // Trims, drops a trailing number marker, unwraps links, then splits at commas outside brackets.
  return SplitTranslations(CleanWikiMarkup(DropTrailingMarker(TrimSpaces(line))));
}

FreedictArticle ParseFreedictArticle(std::string_view text, std::string_view fallbackHeadword) {
  FreedictArticle article;
  const std::vector<std::string_view> lines = SplitLines(text);
  std::size_t i = 0;
  while (i < lines.size() && TrimSpaces(lines[i]).empty()) ++i;

  // The first line: headword, pronunciations between slashes, <pos>.
  if (i < lines.size()) {
    std::string_view head = TrimSpaces(lines[i++]);
    // A part of speech is taken only when '<' begins the line or follows a space: "house <n>"
    // gives part of speech "n" and headword "house".
    if (head.size() > 2 && head.back() == '>') {
      const std::size_t lt = head.rfind('<');
      if (lt != std::string_view::npos && (lt == 0 || head[lt - 1] == ' ')) {
        article.partOfSpeech = std::string(TrimSpaces(head.substr(lt + 1, head.size() - lt - 2)));
        head = TrimSpaces(head.substr(0, lt));
      }
    }
    std::size_t slash = head.find(" /");
    if (head.starts_with("/")) slash = 0;
    // The pronunciation is cut only when the line ends in '/'; a line starting with '/' becomes
    // empty and falls back to the index headword.
    if (slash != std::string_view::npos && head.back() == '/') head = TrimSpaces(head.substr(0, slash));
    article.headword = std::string(head);
  }
  if (TrimSpaces(article.headword).empty()) article.headword = std::string(fallbackHeadword);

  FreedictSense* sense = nullptr;
  for (; i < lines.size(); ++i) {
    const std::string_view raw = lines[i];
    const std::string_view line = TrimSpaces(raw);
    // A lone "2." is skipped; senses are numbered later by position, not by these markers.
    if (line.empty() || IsNumberMarker(line)) continue;
    std::string_view translations;
    const bool opensSense = SplitSenseStart(raw, translations);
    // An unnumbered line after a sense is a gloss of that sense and is not split at commas.
    if (!opensSense && sense != nullptr) {
      sense->glosses.push_back(CleanWikiMarkup(line));
      continue;
    }
    // A numbered line opens a sense; so does the first line of an entry
    // with a single, unnumbered sense.
    if (!opensSense) translations = line;
    article.senses.emplace_back();
    sense = &article.senses.back();
    sense->translations = SenseTranslations(translations);
  }
  return article;
}

FreedictArticle ArticleToCp1252(const FreedictArticle& article) {
  // Each string is transliterated to code page 1252 through TransliterateToCp1252, then its spaces
  // are collapsed.
  const auto convert = [](std::string_view s) { return CollapseSpaces(TransliterateToCp1252(s)); };
  FreedictArticle out;
  out.headword = convert(article.headword);
  out.partOfSpeech = convert(article.partOfSpeech);
  for (const auto& sense : article.senses) {
    FreedictSense s;
    for (const auto& t : sense.translations) {
      // Pieces that transliterate to nothing are dropped, and so is a sense left empty;
      // FormatEnglishMeaning numbers only the kept senses.
      if (auto c = convert(t); !c.empty()) s.translations.push_back(std::move(c));
    }
    for (const auto& g : sense.glosses) {
      if (auto c = convert(g); !c.empty()) s.glosses.push_back(std::move(c));
    }
    if (!s.translations.empty() || !s.glosses.empty()) out.senses.push_back(std::move(s));
  }
  return out;
}

std::string_view GrammarLabel(std::string_view pos) {
  // An unknown part of speech gives an empty label; "pron", "num" and "interj" have no entry here,
  // unlike in EnglishLabel.
  static const std::map<std::string_view, std::string_view> kLabels = {
      {"n", "kb"},      {"noun", "kb"},  {"adj", "ks"},         {"adjective", "ks"}, {"adv", "kk"},
      {"adverb", "kk"}, {"prep", "kd"},  {"preposition", "kd"}, {"conj", "ksam"},    {"conjunction", "ksam"},
      {"v", "kkt"},     {"verb", "kkt"}, {"vt", "kkt"},         {"vi", "kki"}};
  const auto it = kLabels.find(pos);
  return it == kLabels.end() ? std::string_view() : it->second;
}

std::string_view EnglishLabel(std::string_view pos) {
  static const std::map<std::string_view, std::string_view> kLabels = {
      {"n", "n."},           {"noun", "n."},
      {"v", "v."},           {"verb", "v."},
      {"vt", "v."},          {"vi", "v."},
      {"adj", "adj."},       {"adjective", "adj."},
      {"adv", "adv."},       {"adverb", "adv."},
      {"prep", "prep."},     {"preposition", "prep."},
      {"conj", "conj."},     {"conjunction", "conj."},
      {"pron", "pron."},     {"pronoun", "pron."},
      {"num", "num."},       {"numeral", "num."},
      {"interj", "interj."}, {"interjection", "interj."}};
  const auto it = kLabels.find(pos);
  return it == kLabels.end() ? std::string_view() : it->second;
}

std::string FormatEnglishMeaning(const FreedictArticle& article) {
  if (article.senses.empty()) return {};
  // Part of speech "n" with senses ["rumah"] and ["wangsa"] glossed "dynasty" gives "kb 1 rumah 2
  // wangsa (dynasty)".
  std::string out(GrammarLabel(article.partOfSpeech));
  const bool numbered = article.senses.size() > 1;
  for (std::size_t i = 0; i < article.senses.size(); ++i) {
    const auto& sense = article.senses[i];
    // Without a label `out` starts empty, so no leading space is written.
    if (!out.empty()) out += ' ';
    if (numbered) out += std::to_string(i + 1) + " ";
    out += JoinStrings(sense.translations, ", ");
    if (!sense.glosses.empty()) {
      if (!sense.translations.empty()) out += ' ';
      out += "(" + JoinStrings(sense.glosses, "; ") + ")";
    }
  }
  return CleanField(out);
}

// Text inside parentheses is dropped and each parenthesis becomes a space: "rumah (besar)!" gives
// "rumah !", then "rumah" once the punctuation and trailing spaces are stripped.
std::string IndonesianHeadword(std::string_view translation, bool keepCase) {
  std::string out;
  int depth = 0;
  for (const char c : translation) {
    if (c == '(') {
      ++depth;
      out.push_back(' ');
    } else if (c == ')' && depth > 0) {
      --depth;
      out.push_back(' ');
    } else if (depth == 0) {
      out.push_back(c);
    }
  }
  out = CleanField(out);
  while (!out.empty() && std::string_view("!?.;:").find(out.back()) != std::string_view::npos) {
    out.pop_back();
    while (!out.empty() && out.back() == ' ') out.pop_back();
  }
  // A key without any word character, such as "..." or "()", is rejected as empty.
  if (!HasWordChar(out)) return {};
  return keepCase ? out : LowerAZ(out);
}

// "rumah sakit" counts as a phrase; "rumah" (one word) and "se- rumah" (a word ending in '-') do
// not.
bool IsPhrase(std::string_view translation) {
  const std::string text = CleanField(translation);
  std::size_t words = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t sp = rest.find(' ');
    const std::string_view word = rest.substr(0, sp);
    rest = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
    if (!HasLetter(word) || word.front() == '-' || word.back() == '-') return false;
    ++words;
  }
  return words >= 2;
}

// Compares after LowerAZ first, then puts the shorter string first ("ab" before "abc"), then
// compares raw bytes, so "Apple" and "apple" still get a fixed order.
bool HeadwordLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ca = LowerAZ(static_cast<unsigned char>(a[i]));
    const unsigned char cb = LowerAZ(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb;
  }
  return false;
}

void SortDictionaryLines(DictionaryLines& lines) {
  // Sorts a permutation so each headword keeps its meaning; the stable sort leaves equal headwords
  // in conversion order.
  std::vector<std::size_t> order(lines.headwords.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return HeadwordLess(lines.headwords[x], lines.headwords[y]);
  });
  DictionaryLines sorted;
  sorted.headwords.reserve(order.size());
  sorted.meanings.reserve(order.size());
  for (const std::size_t i : order) {
    sorted.headwords.push_back(std::move(lines.headwords[i]));
    // A meaning list shorter than the headwords gives empty meanings for the missing entries.
    sorted.meanings.push_back(i < lines.meanings.size() ? std::move(lines.meanings[i]) : std::string());
  }
  lines = std::move(sorted);
}

ConvertedDictionary ConvertArticles(const std::vector<FreedictArticle>& articles,
                                    const ConvertOptions& options) {
  // English headwords: one entry per article, so a noun and a verb of one
  // spelling stay two entries, as homographs do in a printed dictionary;
  // only an exact repeat of headword and meaning is dropped.
  std::set<std::pair<std::string, std::string>> englishSeen;
  DictionaryLines english;
  Inverter indonesian;
  Inverter phrases;

  for (const auto& article : articles) {
    std::string headword = CleanField(article.headword);
    if (!options.keepCase) headword = LowerAZ(headword);
    // An article whose headword cleans to nothing adds no English line and no inverted entry.
    if (headword.empty()) continue;
    const std::string meaning = FormatEnglishMeaning(article);
    // emplace reports true only for a new pair, so only an exact repeat of headword and meaning is
    // skipped.
    if (!meaning.empty() && englishSeen.emplace(headword, meaning).second) {
      english.headwords.push_back(headword);
      english.meanings.push_back(meaning);
    }

    // The English side of an inverted entry keeps the article's own spelling.
    const std::string englishWord = CleanField(article.headword);
    const std::string label(EnglishLabel(article.partOfSpeech));
    for (const auto& sense : article.senses) {
      std::vector<std::string> glosses;
      for (const auto& g : sense.glosses) {
        if (auto c = CleanField(g); !c.empty()) glosses.push_back(std::move(c));
      }
      for (const auto& t : sense.translations) {
        const std::string word = IndonesianHeadword(t, options.keepCase);
        if (word.empty()) continue;
        indonesian.Add(word, label, englishWord, glosses);
        // The phrase key keeps the translation's parenthesised text and case, and takes an empty
        // label.
        if (IsPhrase(t)) phrases.Add(CleanField(t), "", englishWord, glosses);
      }
    }
  }

  ConvertedDictionary out;
  out.english = std::move(english);
  out.indonesian = indonesian.Finish();
  out.phrases = phrases.Finish();
  // The inverted lists are sorted only after Finish, so an Inverter's first-appearance order
  // decides only the order among equal keys.
  SortDictionaryLines(out.english);
  SortDictionaryLines(out.indonesian);
  SortDictionaryLines(out.phrases);
  return out;
}

ConvertedDictionary ConvertFreedict(const DictdDictionary& dict, const ConvertOptions& options) {
  std::vector<FreedictArticle> articles;
  articles.reserve(dict.entries.size());
  for (const auto& entry : dict.entries) {
    articles.push_back(ArticleToCp1252(ParseFreedictArticle(entry.text, entry.headword)));
  }
  return ConvertArticles(articles, options);
}

}  // namespace lexra::pack
