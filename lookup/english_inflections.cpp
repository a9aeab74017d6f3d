#include "lookup/english_inflections.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <utility>

#include "lookup/text_line_ends.h"

namespace lexra {
namespace {

constexpr std::string_view kClassLetters = "nvar";

std::uint64_t Hash(std::string_view word) noexcept {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const char c : word) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h ^ (h >> 29);
}

bool IsVowel(char c) noexcept { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// A consonant English doubles before an ending ("stopped", "biggest").
bool DoublesBeforeEnding(char c) noexcept { return std::string_view("bdfgklmnprstvz").find(c) != std::string_view::npos; }

// "y" after a consonant: "carry", "happy", not "play".
bool EndsInConsonantY(std::string_view w) noexcept {
  return w.size() >= 2 && w.back() == 'y' && !IsVowel(w[w.size() - 2]);
}

std::string Cut(std::string_view w, std::size_t k) { return std::string(w.substr(0, w.size() - k)); }

// The syllables of a word, counted by its groups of vowels ("y" after a
// consonant is one); a final "e" after a consonant is silent ("large",
// "nice"), but not in "-le" ("simple").
int Syllables(std::string_view w) noexcept {
  int syllables = 0;
  bool inVowels = false;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const bool vowel = IsVowel(w[i]) || (w[i] == 'y' && i > 0 && !IsVowel(w[i - 1]));
    if (vowel && !inVowels) ++syllables;
    inVowels = vowel;
  }
  const std::size_t n = w.size();
  if (n >= 3 && w[n - 1] == 'e' && !IsVowel(w[n - 2]) && w[n - 2] != 'l' && syllables > 1) --syllables;
  return syllables;
}

// TakesComparisonEndings of a word of `syllables` syllables.
bool TakesComparisonEndings(std::string_view w, int syllables) noexcept {
  return syllables == 1 ||
         (syllables == 2 && (w.ends_with("y") || w.ends_with("le") || w.ends_with("ow") || w.ends_with("er")));
}

// The senses a lemma line gives after its word ("n7 a2"); `any` tells
// whether one field was well formed.
WordSenses ParseSenses(std::string_view fields, bool& any) noexcept {
  WordSenses senses{};
  any = false;
  while (!fields.empty()) {
    const std::size_t next = fields.find(' ');
    const std::string_view field = fields.substr(0, next);
    fields = next == std::string_view::npos ? std::string_view() : fields.substr(next + 1);
    const std::size_t c = field.empty() ? std::string_view::npos : kClassLetters.find(field.front());
    if (c == std::string_view::npos || field.size() < 2) continue;
    unsigned count = 0;
    bool digits = true;
    for (const char d : field.substr(1)) {
      if (d < '0' || d > '9') {
        digits = false;
        break;
      }
      count = std::min(255u, count * 10 + static_cast<unsigned>(d - '0'));
    }
    if (!digits) continue;
    senses[c] = std::max(senses[c], static_cast<std::uint8_t>(count));
    any = true;
  }
  return senses;
}

// The first eight bytes of a word as a big-endian number, zero padded.
std::uint64_t KeyOf(std::string_view w) noexcept {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i) key = (key << 8) | (i < w.size() ? static_cast<unsigned char>(w[i]) : 0u);
  return key;
}

// The bucket of a word: its first two bytes, the second 0 for a word of one.
constexpr std::size_t kBuckets = 65536;
std::size_t BucketOf(std::string_view w) noexcept {
  const auto byte = [&w](std::size_t i) { return i < w.size() ? static_cast<unsigned char>(w[i]) : 0u; };
  return byte(0) * 256u + byte(1);
}

// The word of a table of `words` 64-bit words a hash falls in, and the
// three bits it sets there: one memory access answers MayKnow.
std::pair<std::size_t, std::uint64_t> FilterBits(std::uint64_t hash, std::size_t words) noexcept {
  const std::uint64_t bits = (std::uint64_t{1} << ((hash >> 40) & 63)) | (std::uint64_t{1} << ((hash >> 46) & 63)) |
                             (std::uint64_t{1} << ((hash >> 52) & 63));
  return {static_cast<std::size_t>(hash) & (words - 1), bits};
}

}  // namespace

EnglishLexicon EnglishLexicon::Parse(std::string text) {
  EnglishLexicon out;
  // Offsets are 32 bits: a text that large gives nothing (no real file comes near).
  if (text.size() >= UINT32_MAX) return out;
  out.text_ = std::move(text);
  const std::string_view all = out.text_;
  out.lemmas_.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
  const auto spanOf = [&all](std::string_view part) {
    return Span{static_cast<std::uint32_t>(part.data() - all.data()), static_cast<std::uint32_t>(part.size())};
  };
  bool sorted = true;
  ForEachLine(all, [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
      // "form TAB base [TAB base]...": file the form under each of its bases.
      const std::string_view form = line.substr(0, tab);
      if (form.empty()) return;
      const std::size_t first = out.irregular_.size();
      std::string_view rest = line.substr(tab + 1);
      while (true) {
        const std::size_t next = rest.find('\t');
        const std::string_view base = rest.substr(0, next);
        const bool seen = std::any_of(out.irregular_.begin() + static_cast<std::ptrdiff_t>(first),
                                      out.irregular_.end(),
                                      [&](const auto& pair) { return out.View(pair.first) == base; });
        if (!base.empty() && base != form && !seen) out.irregular_.push_back({spanOf(base), spanOf(form)});
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
      }
      return;
    }
    // "word SPACE n7 a2": a lemma line.
    const std::size_t space = line.find(' ');
    if (space == 0 || space == std::string_view::npos) return;
    bool any = false;
    ParseSenses(line.substr(space + 1), any);
    if (!any) return;
    const std::string_view word = line.substr(0, space);
    if (!out.lemmas_.empty() && out.View(out.lemmas_.back()) > word) sorted = false;
    out.lemmas_.push_back(spanOf(word));
  });
  const auto byWord = [&out](Span a, Span b) { return out.View(a) < out.View(b); };
  if (!sorted) std::stable_sort(out.lemmas_.begin(), out.lemmas_.end(), byWord);
  out.keys_.reserve(out.lemmas_.size());
  for (const Span lemma : out.lemmas_) out.keys_.push_back(KeyOf(out.View(lemma)));
  // Buckets pay for themselves only in a large lexicon; a small one is searched whole.
  if (out.lemmas_.size() >= kBuckets / 4) {
    out.buckets_.assign(kBuckets + 1, 0);
    std::size_t next = 0;  // the first lemma not yet past its bucket
    for (std::size_t b = 0; b <= kBuckets; ++b) {
      while (next < out.lemmas_.size() && BucketOf(out.View(out.lemmas_[next])) < b) ++next;
      out.buckets_[b] = static_cast<std::uint32_t>(next);
    }
  }
  std::stable_sort(out.irregular_.begin(), out.irregular_.end(),
                   [&](const auto& a, const auto& b) { return byWord(a.first, b.first); });

  // About sixteen bits a word, three of them set: one word in fifty or so
  // that is neither a lemma nor a base gets past it.
  const std::size_t known = out.lemmas_.size() + out.irregular_.size();
  std::size_t words = 64;
  while (words * 4 < known) words *= 2;
  out.filter_.assign(words, 0);
  const auto mark = [&](std::string_view w) {
    const auto [at, bits] = FilterBits(Hash(w), words);
    out.filter_[at] |= bits;
  };
  for (std::size_t i = 0; i < out.lemmas_.size(); ++i) {
    const std::string_view w = out.View(out.lemmas_[i]);
    if (i == 0 || out.View(out.lemmas_[i - 1]) != w) {
      ++out.lemmaCount_;
      mark(w);
    }
  }
  std::size_t irregularWords = 64;
  while (irregularWords * 4 < out.irregular_.size()) irregularWords *= 2;
  out.irregularFilter_.assign(irregularWords, 0);
  for (const auto& [base, form] : out.irregular_) {
    mark(out.View(base));
    const auto [at, bits] = FilterBits(Hash(out.View(base)), irregularWords);
    out.irregularFilter_[at] |= bits;
  }
  return out;
}

bool EnglishLexicon::MayKnow(std::string_view word) const noexcept {
  if (filter_.empty()) return false;
  const auto [at, bits] = FilterBits(Hash(word), filter_.size());
  return (filter_[at] & bits) == bits;
}

WordSenses EnglishLexicon::Senses(std::string_view word) const noexcept {
  WordSenses senses{};
  if (word.empty() || !MayKnow(word)) return senses;
  std::size_t lo = 0;
  std::size_t hi = lemmas_.size();
  if (!buckets_.empty()) {
    const std::size_t bucket = BucketOf(word);
    lo = buckets_[bucket];
    hi = buckets_[bucket + 1];
  }
  // The first lemma whose key is not below the word's, found without
  // branches to mispredict; then past those of the same key that sort
  // before the word.
  const std::uint64_t key = KeyOf(word);
  const std::size_t end = hi;
  const std::uint64_t* first = keys_.data() + lo;
  std::size_t count = hi - lo;
  while (count > 1) {
    const std::size_t half = count / 2;
    first = first[half - 1] < key ? first + half : first;
    count -= half;
  }
  lo = static_cast<std::size_t>(first - keys_.data());
  if (count == 1 && *first < key) ++lo;
  while (lo < end && keys_[lo] == key && View(lemmas_[lo]) < word) ++lo;
  for (auto it = lemmas_.begin() + static_cast<std::ptrdiff_t>(lo);
       it != lemmas_.begin() + static_cast<std::ptrdiff_t>(end) && View(*it) == word; ++it) {
    // The fields run from after the space to the end of the line.
    const std::size_t from = it->at + it->length + 1;
    std::size_t to = from;
    while (to < text_.size() && text_[to] != '\r' && text_[to] != '\n') ++to;
    bool any = false;
    const WordSenses line = ParseSenses(std::string_view(text_).substr(from, to - from), any);
    for (std::size_t c = 0; c < kWordClasses; ++c) senses[c] = std::max(senses[c], line[c]);
  }
  return senses;
}

std::vector<std::string_view> EnglishLexicon::IrregularForms(std::string_view base) const {
  std::vector<std::string_view> out;
  if (irregularFilter_.empty()) return out;
  const auto [at, bits] = FilterBits(Hash(base), irregularFilter_.size());
  if ((irregularFilter_[at] & bits) != bits) return out;
  auto it = std::lower_bound(irregular_.begin(), irregular_.end(), base,
                             [this](const auto& pair, std::string_view b) { return View(pair.first) < b; });
  for (; it != irregular_.end() && View(it->first) == base; ++it) {
    const std::string_view form = View(it->second);
    if (std::find(out.begin(), out.end(), form) == out.end()) out.push_back(form);
  }
  return out;
}

std::vector<std::string> EnglishLexicon::BaseForms(std::string_view word) { return RegularBaseForms(word, *this); }

std::vector<std::string> RegularBaseForms(std::string_view word, const EnglishLexicon& lexicon) {
  std::vector<std::string> out;
  if (lexicon.size() == 0 || word.size() < 4) return out;
  struct Rule {
    std::string_view ending;
    std::string_view replacement;
    bool undouble = false;  // the stem's doubled final consonant is tried single too
  };
  static constexpr Rule kNoun[] = {{"s", ""},     {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
                                   {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
  static constexpr Rule kVerb[] = {{"s", ""},  {"ies", "y"},     {"es", "e"},   {"es", ""},
                                   {"ed", "e"}, {"ed", "", true}, {"ing", "e"}, {"ing", "", true}};
  static constexpr Rule kAdjective[] = {{"er", "", true}, {"est", "", true}, {"er", "e"}, {"est", "e"}};
  static constexpr std::span<const Rule> kRules[] = {kNoun, kVerb, kAdjective};

  const WordSenses own = lexicon.Senses(word);
  for (std::size_t c = 0; c < std::size(kRules); ++c) {
    const auto consider = [&](std::string base) {
      if (base.size() < 3 || base == word) return;
      const unsigned senses = lexicon.Senses(base)[c];
      // A word that is a lemma of its own is no form of a base with fewer senses.
      if (senses == 0 || senses < own[c]) return;
      if (std::find(out.begin(), out.end(), base) == out.end()) out.push_back(std::move(base));
    };
    for (const Rule& rule : kRules[c]) {
      // "-s" is no ending of "glass" or "kiss".
      if (!word.ends_with(rule.ending) || (rule.ending == "s" && word.ends_with("ss"))) continue;
      const std::string_view stem = word.substr(0, word.size() - rule.ending.size());
      const std::size_t before = out.size();
      consider(std::string(stem) + std::string(rule.replacement));
      const std::size_t n = stem.size();
      if (rule.undouble && n >= 2 && stem[n - 1] == stem[n - 2] && DoublesBeforeEnding(stem.back())) {
        consider(std::string(stem.substr(0, n - 1)));
        // Both are bases ("putting": "putt", "put"): the commoner first.
        if (out.size() == before + 2 && lexicon.Senses(out[before + 1])[c] > lexicon.Senses(out[before])[c]) {
          std::swap(out[before], out[before + 1]);
        }
      }
    }
  }
  return out;
}

bool TakesComparisonEndings(std::string_view adjective) noexcept {
  return TakesComparisonEndings(adjective, Syllables(adjective));
}

void InflectedForms(std::string_view base, const EnglishLexicon& lexicon, std::vector<std::string>& out) {
  if (lexicon.size() == 0 || base.size() < 2 ||
      !std::all_of(base.begin(), base.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return;
  }
  const std::size_t first = out.size();
  const auto add = [&](std::string form) {
    if (form == base || std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), form) != out.end()) {
      return;
    }
    out.push_back(std::move(form));
  };
  const auto endsInAny = [](std::string_view f, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(), [f](std::string_view e) { return f.ends_with(e); });
  };
  if (!lexicon.MayKnow(base)) return;
  const std::vector<std::string_view> irregular = lexicon.IrregularForms(base);
  for (const std::string_view form : irregular) add(std::string(form));
  // The regular rules never lead to a base shorter than three letters.
  if (base.size() < 3) return;
  const auto anyIrregular = [&irregular](auto&& test) { return std::any_of(irregular.begin(), irregular.end(), test); };

  const WordSenses senses = lexicon.Senses(base);
  const unsigned noun = senses[static_cast<std::size_t>(WordClass::Noun)];
  const unsigned verb = senses[static_cast<std::size_t>(WordClass::Verb)];
  const unsigned adjective = senses[static_cast<std::size_t>(WordClass::Adjective)];
  const unsigned adverb = senses[static_cast<std::size_t>(WordClass::Adverb)];
  if (noun == 0 && verb == 0 && adjective == 0) return;
  // A short word ending consonant-vowel-consonant doubles its last letter
  // before "-ed", "-ing", "-er" and "-est" ("stopped", "bigger"), and WordNet
  // lists those forms; one it lists none for has no such form ("cut", "set").
  const std::size_t n = base.size();
  const int syllables = Syllables(base);
  const bool doubles = syllables == 1 && !IsVowel(base[n - 3]) && IsVowel(base[n - 2]) &&
                       !IsVowel(base[n - 1]) && std::string_view("wxy").find(base[n - 1]) == std::string_view::npos;

  // The "-s" form: "boxes", "bodies", "echoes" (a verb), "cats".
  const auto sForm = [&](bool isNoun) {
    if (endsInAny(base, {"s", "x", "z", "ch", "sh"})) return std::string(base) + "es";
    if (EndsInConsonantY(base)) return Cut(base, 1) + "ies";
    if (!isNoun && base.back() == 'o' && !IsVowel(base[n - 2])) return std::string(base) + "es";
    return std::string(base) + "s";
  };
  // The plural of a noun, unless an irregular one takes its place ("children")
  // or the word is rather an adverb ("then", "now").
  if (noun > 0 && noun >= adverb &&
      !anyIrregular([&](std::string_view f) { return !endsInAny(f, {"ed", "ing", "er", "est"}); })) {
    // "-man" makes "-men" where the word is a compound of "man" ("fireman", "woman"), not in "human".
    const std::string_view head = base.substr(0, n - 3);
    if (base.ends_with("man") && (head == "wo" || (head.size() >= 3 && lexicon.Senses(head) != WordSenses{}))) {
      add(std::string(head) + "men");
    } else {
      add(sForm(true));
    }
  }
  if (verb > 0) {
    if (!anyIrregular([](std::string_view f) { return f.ends_with("s"); })) add(sForm(false));
    // An irregular past replaces "-ed": a doubled one ("occurred") or one
    // of another stem ("went", "came"), but not a variant in "-t" beside
    // the regular one ("addrest", "dreamt").
    const std::string_view stem = base.substr(0, n - 1);
    if (!doubles && !anyIrregular([&](std::string_view f) {
          const bool doubled = f.size() > n && f.starts_with(base) && f[n] == base.back();
          return doubled || (!endsInAny(f, {"s", "ing"}) && !f.starts_with(stem));
        })) {
      if (base.back() == 'e') {
        add(std::string(base) + "d");
      } else if (EndsInConsonantY(base)) {
        add(Cut(base, 1) + "ied");
      } else {
        add(std::string(base) + "ed");
      }
    }
    if (!doubles && !base.ends_with("ie") && !anyIrregular([](std::string_view f) { return f.ends_with("ing"); })) {
      if (base.back() == 'e' && !endsInAny(base, {"ee", "ye", "oe"})) {
        add(Cut(base, 1) + "ing");
      } else {
        add(std::string(base) + "ing");
      }
    }
  }
  if (adjective > 0) {
    // Compared with "-er" and "-est": a short word that is rather an
    // adjective than a noun ("large", not "chance"), and has no irregular
    // comparative ("better").
    if (TakesComparisonEndings(base, syllables) && !doubles && 2 * adjective >= noun &&
        !anyIrregular([&](std::string_view f) { return endsInAny(f, {"er", "est"}); })) {
      if (base.back() == 'e') {
        add(std::string(base) + "r");
        add(std::string(base) + "st");
      } else if (EndsInConsonantY(base)) {
        add(Cut(base, 1) + "ier");
        add(Cut(base, 1) + "iest");
      } else {
        add(std::string(base) + "er");
        add(std::string(base) + "est");
      }
    }
    // The adverb, when WordNet has it: "definitely", "happily" (found by the fallback's "-ly" rules).
    std::string adverbForm = EndsInConsonantY(base) ? Cut(base, 1) + "ily" : std::string(base) + "ly";
    if (lexicon.Senses(adverbForm)[static_cast<std::size_t>(WordClass::Adverb)] > 0) add(std::move(adverbForm));
  }
}

}  // namespace lexra
