/*
 * Finds Indonesian translations for English words, or English translations for Indonesian words,
 * by walking through third languages. LoadPivotLanguages reads FreeDict dictionaries in parallel
 * and parses their entries with ParsePivotArticle. Every term is reduced to a TermKey, and each
 * language gets two LinkTables: English to X, and X to Indonesian. FindCandidates walks word, then
 * pivot word, then target, and ranks the targets by how many languages agree. ApplyRule trims that
 * list, and FormatInferredMeaning renders it. AddInferredEntries merges the new entries into
 * sorted dictionary lines, and MeasureAgreement scores a rule against a reference map built by
 * ReferenceTranslations.
 */
#include "tools/pack/triangulate.h"

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

#include "data/charset.h"
#include "lookup/inferred_meaning.h"

namespace lexra::pack {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "N. text" at the very start of a line: N and the text; 0 when the line is
// not one.
std::size_t SenseNumber(std::string_view line, std::string_view& rest) {
  // Reads at most six digits. For "12. foo", i ends at 2 with n = 12, and rest becomes "foo".
  // "1234567. x" stops before its seventh digit, then fails the '.' test and returns 0. A line "0.
  // x" also returns 0, the same as a line with no number.
  std::size_t i = 0;
  std::size_t n = 0;
  while (i < line.size() && IsDigit(line[i]) && i < 6) n = n * 10 + static_cast<std::size_t>(line[i++] - '0');
  // The dot must be followed by a space, so "1.5 kg" and a bare "3." are not sense numbers.
  if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return 0;
  rest = line.substr(i + 2);
  return n;
}

// A-Z and the accented capitals of Windows-1252 (C0-DE but D7) to lower case.
unsigned char FoldLatin1(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // Adding 32 moves each capital to its small letter at E0-FE. D7 is left alone because it is not
  // a letter.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

// An empty list with static lifetime, so that Right and Left can return a reference even for an
// unknown word.
const std::vector<std::string> kNoWords;

// Calls `pair(headword, translation)` for every translation of every
// article, both as lookup forms; terms with no lookup form are skipped.
template <typename Pair>
void ForEachTermPair(const std::vector<FreedictArticle>& articles, Pair pair) {
  for (const auto& article : articles) {
    // The headword key is computed once per article, and an article whose headword has no key
    // yields no pairs at all.
    const std::string head = TermKey(article.headword);
    if (head.empty()) continue;
    for (const auto& sense : article.senses) {
      for (const auto& t : sense.translations) {
        if (const std::string other = TermKey(t); !other.empty()) pair(head, other);
      }
    }
  }
}

}  // namespace

FreedictArticle ParsePivotArticle(std::string_view text, std::string_view fallbackHeadword) {
  const std::vector<std::string_view> lines = SplitLines(text);
  std::size_t i = 0;
  while (i < lines.size() && TrimSpaces(lines[i]).empty()) ++i;
  // The head line alone goes through the general parser: headword, the
  // pronunciations dropped, the part of speech.
  FreedictArticle article =
      ParseFreedictArticle(i < lines.size() ? lines[i] : std::string_view(), fallbackHeadword);
  // Only the head line was passed to the general parser, so any senses it produced are discarded;
  // senses come solely from the lines below.
  article.senses.clear();
  ++i;
  while (i < lines.size() && TrimSpaces(lines[i]).empty()) ++i;
  // An entry made of a head line alone comes back with no senses.
  if (i >= lines.size()) return ArticleToCp1252(article);

  const auto openSense = [&article](std::string_view translations) {
    FreedictSense sense;
    sense.translations = SenseTranslations(translations);
    article.senses.push_back(std::move(sense));
  };
  std::string_view rest;
  // Numbering is decided once, by whether the first body line reads "1. ...". In that case "2.
  // khawatir" opens a second sense, but a later "1. een taal" becomes a gloss, because 3 is the
  // number expected next.
  const bool numbered = SenseNumber(lines[i], rest) == 1;
  openSense(numbered ? rest : lines[i]);
  for (++i; i < lines.size(); ++i) {
    const std::string_view line = TrimSpaces(lines[i]);
    if (line.empty()) continue;
    // The untrimmed line is tested, so an indented "  2. x" stays a gloss. Without numbering,
    // every line after the first is a gloss.
    if (numbered && SenseNumber(lines[i], rest) == article.senses.size() + 1) {
      openSense(rest);
      continue;
    }
    // senses.back() always exists here, because a sense was opened before the loop.
    article.senses.back().glosses.push_back(CleanWikiMarkup(line));
  }
  return ArticleToCp1252(article);
}

std::string TermKey(std::string_view term) {
  // A '#' is tested on the raw term, before IndonesianHeadword rewrites it.
  if (term.find('#') != std::string_view::npos) return {};
  std::string key = IndonesianHeadword(term, true);
  // The 60 limit counts bytes of the converted key. A leading or trailing '-' marks an affix such
  // as "-an", which is rejected.
  if (key.empty() || key.size() > 60 || key.front() == '-' || key.back() == '-') return {};
  bool letter = false;
  for (char& c : key) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(FoldLatin1(u));
    // The letter test uses the byte before folding. A key like "123" or "..." has no letter and
    // returns empty.
    letter = letter || IsLetter(u);
  }
  return letter ? key : std::string();
}

// Several rules can fire for one word, so the list holds every candidate and some of them are not
// words. "boxes" yields "box" then "boxe"; "carries" yields "carry", "carri", "carrie". Callers
// try the bases in order.
std::vector<std::string> EnglishInflectionBases(std::string_view w) {
  std::vector<std::string> out;
  const auto cut = [&w](std::size_t k) { return std::string(w.substr(0, w.size() - k)); };
  const auto doubled = [&w](std::size_t k) {  // "stopped": the letter before the ending twice
    // For "stopped" with k = 2, w[4] and w[3] are both 'p', so "stop" is offered first. For
    // "running" with k = 3, the two n's give "run".
    return w.size() >= k + 3 && w[w.size() - k - 1] == w[w.size() - k - 2];
  };
  // Words under four letters yield nothing, so "bed" and "is" are never cut.
  if (w.size() < 4) return out;
  if (w.ends_with("ies")) out.push_back(cut(3) + "y");
  if (w.ends_with("es")) out.push_back(cut(2));
  // A double s is kept whole, so "glass" does not yield "glas".
  if (w.ends_with("s") && !w.ends_with("ss")) out.push_back(cut(1));
  if (w.ends_with("ied")) out.push_back(cut(3) + "y");
  if (w.ends_with("ed")) {
    if (doubled(2)) out.push_back(cut(3));
    out.push_back(cut(1));
    out.push_back(cut(2));
  }
  // The length check keeps "sing" and "ring" from being cut to "s" or "r".
  if (w.ends_with("ing") && w.size() >= 5) {
    if (doubled(3)) out.push_back(cut(4));
    out.push_back(cut(3) + "e");
    out.push_back(cut(3));
  }
  if (w.ends_with("ier")) out.push_back(cut(3) + "y");
  if (w.ends_with("iest")) out.push_back(cut(4) + "y");
  return out;
}

void LinkTable::Add(const std::string& left, const std::string& right) {
  // try_emplace adds an empty list for a new left word. A duplicate pair can only occur when the
  // left word already existed, so returning early never leaves an empty entry behind.
  auto [l, newLeft] = byLeft_.try_emplace(left);
  // A linear search of this word's links keeps each pair unique, and pairs_ counts only distinct
  // pairs.
  if (std::find(l->second.begin(), l->second.end(), right) != l->second.end()) return;
  if (newLeft) leftOrder_.push_back(left);
  l->second.push_back(right);
  auto [r, newRight] = byRight_.try_emplace(right);
  if (newRight) rightOrder_.push_back(right);
  r->second.push_back(left);
  ++pairs_;
}

const std::vector<std::string>& LinkTable::Right(const std::string& left) const {
  const auto it = byLeft_.find(left);
  // The returned reference stays valid through rehashing, since the map's nodes do not move. It
  // can be invalidated when a later Add appends to the same word.
  return it == byLeft_.end() ? kNoWords : it->second;
}

const std::vector<std::string>& LinkTable::Left(const std::string& right) const {
  const auto it = byRight_.find(right);
  return it == byRight_.end() ? kNoWords : it->second;
}

void AddDictionaryLinks(LinkTable& table, const std::vector<FreedictArticle>& articles, bool headwordLeft) {
  ForEachTermPair(articles, [&](const std::string& head, const std::string& other) {
    if (headwordLeft) {
      table.Add(head, other);
    } else {
      // For fin-eng, the headword "pelko" with translation "fear" is stored as ("fear", "pelko"),
      // which keeps English on the left.
      table.Add(other, head);
    }
  });
}

std::vector<FreedictArticle> ParsePivotDictionary(const DictdDictionary& dict) {
  std::vector<FreedictArticle> articles;
  articles.reserve(dict.entries.size());
  // Articles keep the order of the dictionary's entries, and the entry's headword is the fallback
  // for a head line the parser cannot name.
  for (const auto& entry : dict.entries) articles.push_back(ParsePivotArticle(entry.text, entry.headword));
  return articles;
}

std::vector<Candidate> FindCandidates(const std::vector<PivotLanguage>& pivots, const std::string& word,
                                      InferDirection direction) {
  std::vector<Candidate> found;
  // Maps each target to its index in `found`. firstSeen is that index, so every candidate has a
  // distinct firstSeen and the sort below is total and deterministic.
  std::unordered_map<std::string, std::size_t> slot;
  for (std::size_t lang = 0; lang < pivots.size(); ++lang) {
    const PivotLanguage& pivot = pivots[lang];
    const bool forward = direction == InferDirection::EnglishToIndonesian;
    const auto& pivotWords = forward ? pivot.english.Right(word) : pivot.indonesian.Left(word);
    for (const std::string& p : pivotWords) {
      const auto& targets = forward ? pivot.indonesian.Right(p) : pivot.english.Left(p);
      for (const std::string& target : targets) {
        // A target spelled like the word itself is skipped, so a word never counts as its own
        // translation.
        if (target == word) continue;
        auto [it, inserted] = slot.try_emplace(target, found.size());
        if (inserted) found.push_back(Candidate{target, 0, {}, found.size()});
        Candidate& c = found[it->second];
        // Languages are walked in order, so a candidate's paths are grouped by language, and a
        // language is new exactly when it differs from the last path. Finnish "pelko" and "kauhu"
        // both reaching "takut" count as one language; Polish "strach" makes two.
        if (c.paths.empty() || c.paths.back().language != lang) ++c.languages;
        c.paths.push_back(PivotPath{lang, p});
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.languages != b.languages) return a.languages > b.languages;
    if (a.paths.size() != b.paths.size()) return a.paths.size() > b.paths.size();
    return a.firstSeen < b.firstSeen;
  });
  return found;
}

std::vector<Candidate> ApplyRule(const std::vector<Candidate>& ranked, const InferenceRule& rule) {
  std::vector<Candidate> kept;
  std::size_t strong = 0;
  std::size_t weak = 0;
  for (const Candidate& c : ranked) {
    // Candidates at or above strongLanguages all sort before the weak ones. So strong is final by
    // the time any weak candidate is considered, and every skip is decided in a single pass.
    if (c.languages < rule.minLanguages) break;  // ranked: the rest have fewer
    if (c.languages >= rule.strongLanguages) {
      if (strong < rule.keepStrong) {
        kept.push_back(c);
        ++strong;
      }
    } else if (weak < rule.keepWeak && !(rule.weakOnlyAlone && strong > 0)) {
      kept.push_back(c);
      ++weak;
    }
  }
  return kept;
}

std::string FormatInferredMeaning(const std::vector<PivotLanguage>& pivots,
                                  const std::vector<Candidate>& kept) {
  // With nothing kept, the result is empty and no entry is written.
  if (kept.empty()) return {};
  std::string out(kInferredPrefix);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i) out += ", ";
    out += kept[i].word;
  }
  // The evidence: each pivot word that reaches a kept candidate, grouped by
  // language in pivot order.
  std::vector<PivotPath> evidence;
  for (std::size_t lang = 0; lang < pivots.size(); ++lang) {
    for (const Candidate& c : kept) {
      for (const PivotPath& p : c.paths) {
        if (p.language != lang) continue;
        // A linear duplicate check is used, so two kept candidates that share the pivot word
        // "pelko" list it once.
        const bool seen = std::any_of(evidence.begin(), evidence.end(), [&](const PivotPath& e) {
          return e.language == p.language && e.word == p.word;
        });
        if (!seen) evidence.push_back(p);
      }
    }
  }
  constexpr std::size_t kMaxEvidence = 8;
  out += ' ';
  out += kInferredEvidenceOpen;
  for (std::size_t i = 0; i < evidence.size() && i < kMaxEvidence; ++i) {
    if (i) out += ", ";
    out += pivots[evidence[i].language].code + " " + evidence[i].word;
  }
  if (evidence.size() > kMaxEvidence) out += ", ...";
  // kept is ranked, so its first candidate has the highest language count.
  out += "; " + std::to_string(kept.front().languages) + " languages agree]";
  return out;
}

std::size_t AddInferredEntries(DictionaryLines& lines, const std::vector<PivotLanguage>& pivots,
                               InferDirection direction, const InferenceRule& rule,
                               const std::function<bool(const std::string&)>& served) {
  std::unordered_set<std::string> known;
  known.reserve(lines.headwords.size() * 2);
  // Existing headwords are compared by LowerAZ, so "Book" in the dictionary blocks an inferred
  // "book".
  for (const auto& h : lines.headwords) known.insert(LowerAZ(h));

  DictionaryLines added;
  std::unordered_set<std::string> done;
  for (const PivotLanguage& pivot : pivots) {
    const auto& words = direction == InferDirection::EnglishToIndonesian ? pivot.english.LeftWords()
                                                                         : pivot.indonesian.RightWords();
    for (const std::string& word : words) {
      // A word known through several pivots is inferred once, at its first sighting.
      // FindCandidates already consults every pivot, so later sightings would give the same
      // result.
      if (known.contains(LowerAZ(word)) || !done.insert(word).second || (served && served(word))) continue;
      const auto kept = ApplyRule(FindCandidates(pivots, word, direction), rule);
      if (kept.empty()) continue;
      added.headwords.push_back(word);
      added.meanings.push_back(FormatInferredMeaning(pivots, kept));
    }
  }
  if (added.headwords.empty()) return 0;
  // The merge below needs both lists sorted by HeadwordLess. `lines` is expected to be sorted
  // already.
  SortDictionaryLines(added);

  // Merge: an existing entry goes first on a tie, so the dictionary's own
  // entries keep their order among themselves.
  DictionaryLines merged;
  merged.headwords.reserve(lines.headwords.size() + added.headwords.size());
  merged.meanings.reserve(merged.headwords.capacity());
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < lines.headwords.size() || b < added.headwords.size()) {
    const bool takeOld =
        b >= added.headwords.size() ||
        (a < lines.headwords.size() && !HeadwordLess(added.headwords[b], lines.headwords[a]));
    DictionaryLines& from = takeOld ? lines : added;
    std::size_t& k = takeOld ? a : b;
    merged.headwords.push_back(std::move(from.headwords[k]));
    // A meanings list shorter than its headwords is padded with empty strings, so the merged lists
    // stay the same length.
    merged.meanings.push_back(k < from.meanings.size() ? std::move(from.meanings[k]) : std::string());
    ++k;
  }
  // The moves emptied the strings but not the vector, so its size is still the number of entries
  // added.
  const std::size_t count = added.headwords.size();
  lines = std::move(merged);
  return count;
}

Agreement MeasureAgreement(const std::vector<PivotLanguage>& pivots,
                           const std::unordered_map<std::string, std::vector<std::string>>& reference,
                           InferDirection direction, const InferenceRule& rule) {
  Agreement result;
  for (const auto& entry : reference) {
    const auto kept = ApplyRule(FindCandidates(pivots, entry.first, direction), rule);
    // Words for which the rule keeps nothing do not enter the counts. With kept [takut, khawatir]
    // and a reference of ["takut"], words, topMatches and pairMatches each rise by 1, and pairs by
    // 2.
    if (kept.empty()) continue;
    const std::vector<std::string>& translations = entry.second;
    const auto held = [&translations](const Candidate& c) {
      return std::find(translations.begin(), translations.end(), c.word) != translations.end();
    };
    ++result.words;
    if (held(kept.front())) ++result.topMatches;
    result.pairs += kept.size();
    result.pairMatches += static_cast<std::size_t>(std::count_if(kept.begin(), kept.end(), held));
  }
  return result;
}

std::unordered_map<std::string, std::vector<std::string>> ReferenceTranslations(
    const std::vector<FreedictArticle>& articles, bool inverse) {
  std::unordered_map<std::string, std::vector<std::string>> out;
  ForEachTermPair(articles, [&out, inverse](const std::string& english, const std::string& indonesian) {
    // The articles are eng-ind, so the headword is the English side. inverse swaps which side
    // becomes the key, and each translation is listed once per key.
    auto& list = out[inverse ? indonesian : english];
    const std::string& to = inverse ? english : indonesian;
    if (std::find(list.begin(), list.end(), to) == list.end()) list.push_back(to);
  });
  return out;
}

const std::vector<PivotSource>& DefaultPivotSources() {
  // A function-local static is built once, on first call. Its string_views point at literals,
  // which live for the whole program.
  static const std::vector<PivotSource> kSources = {
      {"fi", {{"eng-fin", true}, {"fin-eng", false}}, "fin-ind"},
      {"pl", {{"pol-eng", false}}, "pol-ind"},
      {"el", {{"ell-eng", false}}, "ell-ind"},
  };
  return kSources;
}

std::vector<PivotLanguage> LoadPivotLanguages(const std::filesystem::path& dictdDir,
                                              const std::vector<PivotSource>& sources,
                                              std::vector<std::string>& messages) {
  // Every dictionary is read and parsed on its own; the two cores share
  // the work, the links are then added in a fixed order.
  struct Job {
    std::string name;
    // Each Job sits behind a unique_ptr, so its address stays fixed while `jobs` grows. The
    // loading thread writes through &job->error, and that error is read only after get() has
    // returned in `take`.
    std::future<std::optional<std::vector<FreedictArticle>>> articles;
    std::string error;
  };
  const auto load = [&dictdDir](std::string name,
                                std::string* error) -> std::optional<std::vector<FreedictArticle>> {
    // For "fin-ind", this reads dictdDir/freedict-fin-ind.index and
    // dictdDir/freedict-fin-ind.dict.dz.
    const auto base = dictdDir / ("freedict-" + name);
    auto dict = LoadDictd(base.string() + ".index", base.string() + ".dict.dz", *error);
    if (!dict) return std::nullopt;
    return ParsePivotDictionary(*dict);
  };
  std::vector<std::unique_ptr<Job>> jobs;
  const auto start = [&](std::string_view name) {
    auto job = std::make_unique<Job>();
    job->name = std::string(name);
    job->articles = std::async(std::launch::async, load, job->name, &job->error);
    jobs.push_back(std::move(job));
    return jobs.back().get();
  };
  struct Planned {
    const PivotSource* source;
    std::vector<std::pair<Job*, bool>> english;
    Job* indonesian;
  };
  std::vector<Planned> plan;
  for (const PivotSource& source : sources) {
    Planned p{&source, {}, nullptr};
    for (const PivotDictionary& d : source.english) p.english.emplace_back(start(d.name), d.englishHeadwords);
    p.indonesian = start(source.indonesian);
    plan.push_back(std::move(p));
  }

  const auto take = [&messages](Job& job) -> std::optional<std::vector<FreedictArticle>> {
    auto articles = job.articles.get();
    if (!articles) {
      messages.push_back("freedict-" + job.name + " left out (package dict-freedict-" + job.name +
                         "): " + job.error);
    }
    return articles;
  };
  std::vector<PivotLanguage> pivots;
  // Every started job belongs to the plan and is collected here, so every thread has finished
  // before the function returns. The position of each kept language in `pivots` becomes
  // PivotPath::language.
  for (Planned& p : plan) {
    PivotLanguage language;
    language.code = std::string(p.source->code);
    for (auto& [job, englishHeadwords] : p.english) {
      if (const auto articles = take(*job)) AddDictionaryLinks(language.english, *articles, englishHeadwords);
    }
    // X-Indonesian dictionaries always have X headwords, so X goes on the left.
    if (const auto articles = take(*p.indonesian)) AddDictionaryLinks(language.indonesian, *articles, true);
    // A dictionary that loads but yields no usable pairs also empties its table. When both tables
    // are empty, the message names English.
    if (language.english.size() == 0 || language.indonesian.size() == 0) {
      messages.push_back("pivot language " + language.code + " skipped: it lacks " +
                         (language.english.size() == 0 ? "English" : "Indonesian") + " links");
      continue;
    }
    pivots.push_back(std::move(language));
  }
  return pivots;
}

}  // namespace lexra::pack
