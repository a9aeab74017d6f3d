#include "lookup/english_inflections.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>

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

}  // namespace

EnglishLexicon EnglishLexicon::Parse(std::string_view text) {
  EnglishLexicon out;
  // Each irregular form with the entry of one of its bases, in file order.
  std::vector<std::pair<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>>> irregular;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    if (line.empty() || line.front() == '#') continue;
    // Offsets are 32 bits: a text that large is cut short (no real file comes near).
    if (out.words_.size() + line.size() >= UINT32_MAX || out.forms_.size() + line.size() >= UINT32_MAX) break;

    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
      // "form TAB base [TAB base]...": file the form under each of its bases.
      const std::string_view form = line.substr(0, tab);
      if (form.empty()) continue;
      std::vector<std::string_view> bases;
      std::string_view rest = line.substr(tab + 1);
      while (true) {
        const std::size_t next = rest.find('\t');
        const std::string_view base = rest.substr(0, next);
        if (!base.empty() && base != form && std::find(bases.begin(), bases.end(), base) == bases.end()) {
          bases.push_back(base);
        }
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
      }
      if (bases.empty()) continue;
      const auto formAt = static_cast<std::uint32_t>(out.forms_.size());
      out.forms_.append(form);
      for (const std::string_view base : bases) {
        const auto entry = static_cast<std::uint32_t>(out.FindOrAdd(base, Hash(base)));
        irregular.push_back({entry, {formAt, static_cast<std::uint32_t>(form.size())}});
      }
      continue;
    }

    // "word SPACE n7 a2": a lemma line.
    const std::size_t space = line.find(' ');
    if (space == 0 || space == std::string_view::npos) continue;
    const std::string_view word = line.substr(0, space);
    WordSenses senses{};
    bool any = false;
    std::string_view rest = line.substr(space + 1);
    while (!rest.empty()) {
      const std::size_t next = rest.find(' ');
      const std::string_view field = rest.substr(0, next);
      rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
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
    if (!any) continue;
    Entry& e = out.entries_[out.FindOrAdd(word, Hash(word))];
    e.lemma = true;
    for (std::size_t c = 0; c < kWordClasses; ++c) e.senses[c] = std::max(e.senses[c], senses[c]);
  }

  // Group the irregular forms by entry, keeping the file order in each group.
  std::vector<std::uint32_t> count(out.entries_.size() + 1, 0);
  for (const auto& [entry, form] : irregular) ++count[entry + 1];
  for (std::size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
  out.irregular_.resize(irregular.size());
  for (std::size_t i = 0; i < out.entries_.size(); ++i) {
    out.entries_[i].irregular = count[i];
    out.entries_[i].irregulars = count[i + 1] - count[i];
  }
  for (const auto& [entry, form] : irregular) out.irregular_[count[entry]++] = form;
  for (const Entry& e : out.entries_) out.irregularOnly_ += e.lemma ? 0 : 1;
  // About sixteen bits per entry: one word in twenty or so that is no entry gets past it.
  std::size_t words = 1024;
  while (words * 4 < out.entries_.size()) words *= 2;
  out.filter_.assign(words, 0);
  for (const Entry& e : out.entries_) {
    const std::uint64_t bit = Hash(out.WordOf(e)) >> 40;
    out.filter_[(bit / 64) & (words - 1)] |= std::uint64_t{1} << (bit % 64);
  }
  return out;
}

std::size_t EnglishLexicon::FindOrAdd(std::string_view word, std::uint64_t hash) {
  if (slots_.empty() || (entries_.size() + 1) * 2 > slots_.size()) {
    // Grow to keep the table at most half full.
    std::vector<std::uint64_t> slots(std::max<std::size_t>(1024, slots_.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t s : slots_) {
      if (s == 0) continue;
      std::size_t at = static_cast<std::size_t>(s >> 32) & mask;
      while (slots[at] != 0) at = (at + 1) & mask;
      slots[at] = s;
    }
    slots_ = std::move(slots);
  }
  const std::size_t mask = slots_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash);
  for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
    const std::uint64_t s = slots_[at];
    if (s == 0) {
      Entry e;
      e.word = static_cast<std::uint32_t>(words_.size());
      e.length = static_cast<std::uint32_t>(word.size());
      words_.append(word);
      entries_.push_back(e);
      slots_[at] = (std::uint64_t{tag} << 32) | entries_.size();
      return entries_.size() - 1;
    }
    const std::size_t index = static_cast<std::size_t>(s & 0xFFFFFFFFu) - 1;
    if (static_cast<std::uint32_t>(s >> 32) == tag && WordOf(entries_[index]) == word) return index;
  }
}

const EnglishLexicon::Entry* EnglishLexicon::Find(std::string_view word) const noexcept {
  if (slots_.empty()) return nullptr;
  const std::uint64_t hash = Hash(word);
  const std::uint64_t bit = hash >> 40;
  if ((filter_[(bit / 64) & (filter_.size() - 1)] & (std::uint64_t{1} << (bit % 64))) == 0) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash);
  for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
    const std::uint64_t s = slots_[at];
    if (s == 0) return nullptr;
    const Entry& e = entries_[static_cast<std::size_t>(s & 0xFFFFFFFFu) - 1];
    if (static_cast<std::uint32_t>(s >> 32) == tag && WordOf(e) == word) return &e;
  }
}

WordSenses EnglishLexicon::Senses(std::string_view word) const noexcept {
  const Entry* e = Find(word);
  return e == nullptr ? WordSenses{} : e->senses;
}

std::vector<std::string_view> EnglishLexicon::IrregularForms(std::string_view base) const {
  const Entry* e = Find(base);
  return e == nullptr ? std::vector<std::string_view>{} : IrregularFormsOf(*e);
}

std::vector<std::string_view> EnglishLexicon::IrregularFormsOf(const Entry& e) const {
  std::vector<std::string_view> out;
  for (std::uint32_t k = 0; k < e.irregulars; ++k) {
    const auto [at, length] = irregular_[e.irregular + k];
    const std::string_view form(forms_.data() + at, length);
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
      consider(std::string(stem) + std::string(rule.replacement));
      const std::size_t n = stem.size();
      if (rule.undouble && n >= 2 && stem[n - 1] == stem[n - 2] && DoublesBeforeEnding(stem.back())) {
        consider(std::string(stem.substr(0, n - 1)));
      }
    }
  }
  return out;
}

namespace {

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

}  // namespace

bool TakesComparisonEndings(std::string_view adjective) noexcept {
  const int syllables = Syllables(adjective);
  if (syllables == 1) return true;
  return syllables == 2 && (adjective.ends_with("y") || adjective.ends_with("le") || adjective.ends_with("ow") ||
                            adjective.ends_with("er"));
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
  const EnglishLexicon::Entry* entry = lexicon.Find(base);
  if (entry == nullptr) return;
  const std::vector<std::string_view> irregular = lexicon.IrregularFormsOf(*entry);
  for (const std::string_view form : irregular) add(std::string(form));
  // The regular rules never lead to a base shorter than three letters.
  if (base.size() < 3) return;
  const auto anyIrregular = [&irregular](auto&& test) { return std::any_of(irregular.begin(), irregular.end(), test); };

  const WordSenses senses = entry->senses;
  const unsigned noun = senses[static_cast<std::size_t>(WordClass::Noun)];
  const unsigned verb = senses[static_cast<std::size_t>(WordClass::Verb)];
  const unsigned adjective = senses[static_cast<std::size_t>(WordClass::Adjective)];
  const unsigned adverb = senses[static_cast<std::size_t>(WordClass::Adverb)];
  // A short word ending consonant-vowel-consonant doubles its last letter
  // before "-ed", "-ing", "-er" and "-est" ("stopped", "bigger"), and WordNet
  // lists those forms; one it lists none for has no such form ("cut", "set").
  const std::size_t n = base.size();
  const bool doubles = Syllables(base) == 1 && !IsVowel(base[n - 3]) && IsVowel(base[n - 2]) &&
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
    const std::string doubled = std::string(base) + base.back();
    const std::string_view stem = base.substr(0, n - 1);
    if (!doubles && !anyIrregular([&](std::string_view f) {
          return f.starts_with(doubled) || (!endsInAny(f, {"s", "ing"}) && !f.starts_with(stem));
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
    if (TakesComparisonEndings(base) && !doubles && 2 * adjective >= noun &&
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
