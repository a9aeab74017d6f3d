#include "tools/pack/triangulate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lookup/inferred_meaning.h"
#include "tools/pack_test_util.h"

namespace lexra::pack {
namespace {

using Strings = std::vector<std::string>;

std::vector<Strings> Translations(const FreedictArticle& a) {
  std::vector<Strings> out;
  for (const auto& s : a.senses) out.push_back(s.translations);
  return out;
}

// Entries as the pivot dictionaries write them (UTF-8, the dictd entry text).
TEST(ParsePivotArticle, EachDictionaryLayout) {
  struct Case {
    const char* layout;
    const char* text;
    const char* headword;
    std::vector<Strings> senses;
  };
  const std::vector<Case> cases = {
      // eng-fin: one sense has no number, its gloss follows.
      {"eng-fin single",
       "Arabian Sea /\xC9\x99\xC9\xB9\xCB\x88\x65\xC9\xAA\x62i\xC9\x99n/ <pn>\nArabianmeri\npart of the "
       "Indian Ocean\n",
       "Arabian Sea",
       {{"Arabianmeri"}}},
      // WikDict numbering: " 2." at the end of a sense line numbers its
      // first gloss, " 3." alone the next one.
      {"WikDict numbered",
       "bank /b\xC3\xA6\xC5\x8Bk/ <n>\n1. pankki 2.\nfinancial institution\n 3.\nbuilding\n2. penger, "
       "vallitus\nslope\n",
       "bank",
       {{"pankki"}, {"penger", "vallitus"}}},
      // fin-eng: the translation is the English side; wiki links reduced.
      {"fin-eng",
       "pelko /\xCB\x88pelko/ <n>\n[[fear]], [[dread|dread]]\ntunne\n",
       "pelko",
       {{"fear", "dread"}}},
      // nld-ind: glosses carry their own "N. " numbers at column 0.
      {"nld-ind glosses numbered",
       "Arabisch //\xC9\x91'rabis// <n>\n1. bahasa Arab, arab\n1. een taal van het "
       "Arabisch schiereiland\n2. arab, huruf\n2. een alfabet\n",
       "Arabisch",
       {{"bahasa Arab", "arab"}, {"arab", "huruf"}}},
      {"nld-ind single sense, numbered gloss",
       "Amerikaan /x/ <n>\norang\n2. een inwoner van Amerika\n",
       "Amerikaan",
       {{"orang"}}},
      // A numbered gloss that skips a number is a gloss, not a sense.
      {"sense numbers out of order",
       "huis <n>\n1. rumah\n3. 3 is no next sense\n2. wisma\n",
       "huis",
       {{"rumah"}, {"wisma"}}},
      {"head only", "kosong <adj>\n", "kosong", {}},
      {"fallback headword", "\n\n", "index key", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const auto a = ParsePivotArticle(c.text, "index key");
    EXPECT_EQ(a.headword, c.headword);
    EXPECT_EQ(Translations(a), c.senses);
  }
}

TEST(TermKey, KeepsWordsDropsNoise) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Arabian Sea", "arabian sea"},
      {"(orang) brengsek", "brengsek"},
      {"\xC4"
       "iti!",
       "\xE4iti"},  // accented capitals fold too (Windows-1252)
      {"#Englanti", ""},
      {"-ness", ""},
      {"ku-", ""},
      {"42", ""},
      {std::string(61, 'a'), ""},
  };
  for (const auto& [term, key] : cases) EXPECT_EQ(TermKey(term), key) << term;
}

TEST(EnglishInflectionBases, InflectionsNotDerivations) {
  const std::vector<std::pair<std::string, Strings>> cases = {
      {"books", {"book"}},
      {"boxes", {"box", "boxe"}},
      {"berries", {"berry", "berri", "berrie"}},
      {"loved", {"love", "lov"}},
      {"stopped", {"stop", "stoppe", "stopp"}},
      {"making", {"make", "mak"}},
      {"running", {"run", "runne", "runn"}},
      {"happier", {"happy"}},
      {"happiest", {"happy"}},
      {"bother", {}},  // not "both": "-er" makes new words
      {"quickly", {}},
      {"government", {}},
      {"class", {}},
      {"was", {}},  // too short to guess
  };
  for (const auto& [word, bases] : cases) EXPECT_EQ(EnglishInflectionBases(word), bases) << word;
}

// Three pivot languages over a tiny vocabulary.
std::vector<PivotLanguage> Pivots() {
  std::vector<PivotLanguage> p(3);
  p[0].code = "fi";
  p[1].code = "pl";
  p[2].code = "el";
  // fear: fi has two synonyms that both lead to "takut"; pl and el agree on
  // "takut", pl alone says "khawatir", fi and el say "ngeri".
  p[0].english.Add("fear", "pelko");
  p[0].english.Add("fear", "kauhu");
  p[0].indonesian.Add("pelko", "takut");
  p[0].indonesian.Add("kauhu", "takut");
  p[0].indonesian.Add("kauhu", "ngeri");
  p[1].english.Add("fear", "strach");
  p[1].indonesian.Add("strach", "takut");
  p[1].indonesian.Add("strach", "khawatir");
  p[2].english.Add("fear", "fovos");
  p[2].indonesian.Add("fovos", "takut");
  p[2].indonesian.Add("fovos", "ngeri");
  // house: only fi and pl, each one path.
  p[0].english.Add("house", "talo");
  p[0].indonesian.Add("talo", "rumah");
  p[1].english.Add("house", "dom");
  p[1].indonesian.Add("dom", "rumah");
  // lonely: one language only.
  p[1].english.Add("lonely", "samotny");
  p[1].indonesian.Add("samotny", "sepi");
  return p;
}

TEST(FindCandidates, CountsLanguagesNotPaths) {
  const auto c = FindCandidates(Pivots(), "fear", InferDirection::EnglishToIndonesian);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].word, "takut");
  EXPECT_EQ(c[0].languages, 3u);
  EXPECT_EQ(c[0].paths.size(), 4u);  // fi twice, pl, el
  EXPECT_EQ(c[1].word, "ngeri");
  EXPECT_EQ(c[1].languages, 2u);
  EXPECT_EQ(c[2].word, "khawatir");
  EXPECT_EQ(c[2].languages, 1u);

  // Two Finnish paths are one language: without pl and el, "takut" has 1.
  auto finnishOnly = Pivots();
  finnishOnly.resize(1);
  const auto f = FindCandidates(finnishOnly, "fear", InferDirection::EnglishToIndonesian);
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f[0].word, "takut");
  EXPECT_EQ(f[0].languages, 1u);

  // Backwards: Indonesian to English through the same links.
  const auto back = FindCandidates(Pivots(), "takut", InferDirection::IndonesianToEnglish);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].word, "fear");
  EXPECT_EQ(back[0].languages, 3u);
}

TEST(ApplyRule, Thresholds) {
  const auto pivots = Pivots();
  struct Case {
    const char* word;
    InferenceRule rule;
    Strings kept;
  };
  const std::vector<Case> cases = {
      {"fear", {2, 3, 3, 1, false}, {"takut", "ngeri"}},
      {"fear", {2, 3, 3, 1, true}, {"takut"}},  // a weak one only without a strong one
      {"fear", {1, 3, 3, 5, false}, {"takut", "ngeri", "khawatir"}},
      {"fear", {3, 3, 3, 0, false}, {"takut"}},
      {"house", {2, 3, 3, 1, true}, {"rumah"}},  // two languages, no strong candidate
      {"house", {3, 3, 3, 1, true}, {}},
      {"lonely", {2, 3, 3, 1, true}, {}},  // one language is never enough at 2
      {"unknown", {1, 3, 3, 1, false}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Strings kept;
    for (const auto& k :
         ApplyRule(FindCandidates(pivots, c.word, InferDirection::EnglishToIndonesian), c.rule)) {
      kept.push_back(k.word);
    }
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(FormatInferredMeaning, MarksTheMeaningWithEvidenceAndConfidence) {
  const auto pivots = Pivots();
  const auto kept = ApplyRule(FindCandidates(pivots, "fear", InferDirection::EnglishToIndonesian),
                              InferenceRule{2, 3, 3, 1, false});
  const std::string meaning = FormatInferredMeaning(pivots, kept);
  EXPECT_EQ(meaning,
            "~ takut, ngeri [inferred via fi pelko, fi kauhu, pl strach, el fovos; 3 languages agree]");
  EXPECT_TRUE(IsInferredMeaning(meaning));
  EXPECT_EQ(FormatInferredMeaning(pivots, {}), "");
}

TEST(AddInferredEntries, OnlyForMissingHeadwordsAndNeverReorders) {
  DictionaryLines lines;
  // The dictionary's own order (already sorted) and meanings.
  lines.headwords = {"apple", "house", "zebra"};
  lines.meanings = {"kb apel", "kb rumah, wisma", "kb zebra"};
  const std::size_t added = AddInferredEntries(lines, Pivots(), InferDirection::EnglishToIndonesian,
                                               InferenceRule{2, 3, 3, 1, true});
  EXPECT_EQ(added, 1u);  // fear; house is the dictionary's own, lonely has one language
  EXPECT_EQ(lines.headwords, (Strings{"apple", "fear", "house", "zebra"}));
  EXPECT_EQ(lines.meanings[0], "kb apel");
  EXPECT_TRUE(IsInferredMeaning(lines.meanings[1]));
  EXPECT_EQ(lines.meanings[2], "kb rumah, wisma");
  EXPECT_EQ(lines.meanings[3], "kb zebra");

  // A word the lookup already leads to one of the dictionary's entries
  // (an inflected form) gets none.
  DictionaryLines served;
  served.headwords = {"apple"};
  served.meanings = {"kb apel"};
  EXPECT_EQ(
      AddInferredEntries(served, Pivots(), InferDirection::EnglishToIndonesian,
                         InferenceRule{2, 3, 3, 1, true}, [](const std::string& w) { return w == "fear"; }),
      1u);
  EXPECT_EQ(served.headwords, (Strings{"apple", "house"}));

  // A headword the dictionary has in capitals counts as present.
  DictionaryLines upper;
  upper.headwords = {"Fear"};
  upper.meanings = {"kb takut"};
  EXPECT_EQ(AddInferredEntries(upper, Pivots(), InferDirection::EnglishToIndonesian, InferenceRule{}), 1u);
  EXPECT_EQ(upper.headwords, (Strings{"Fear", "house"}));
  EXPECT_EQ(upper.meanings[0], "kb takut");

  // Indonesian side: "takut" and "rumah" get English entries, "ngeri" too.
  DictionaryLines indonesian;
  indonesian.headwords = {"rumah"};
  indonesian.meanings = {"n. house"};
  AddInferredEntries(indonesian, Pivots(), InferDirection::IndonesianToEnglish,
                     InferenceRule{2, 3, 3, 1, true});
  EXPECT_EQ(indonesian.headwords, (Strings{"ngeri", "rumah", "takut"}));
  EXPECT_EQ(indonesian.meanings[1], "n. house");
  EXPECT_EQ(indonesian.meanings[2],
            "~ fear [inferred via fi pelko, fi kauhu, pl strach, el fovos; 3 languages agree]");
}

TEST(MeasureAgreement, TopAndPairs) {
  const std::unordered_map<std::string, Strings> reference = {
      {"fear", {"takut"}}, {"house", {"wisma"}}, {"lonely", {"sepi"}}};
  const Agreement a = MeasureAgreement(Pivots(), reference, InferDirection::EnglishToIndonesian,
                                       InferenceRule{2, 3, 3, 1, false});
  EXPECT_EQ(a.words, 2u);       // fear, house (lonely has no candidate at 2)
  EXPECT_EQ(a.topMatches, 1u);  // takut
  EXPECT_EQ(a.pairs, 3u);       // takut, ngeri, rumah
  EXPECT_EQ(a.pairMatches, 1u);
}

// The pivot dictionaries read from a directory; a missing one is skipped
// with a message, and a language left without links is no pivot.
TEST(LoadPivotLanguages, SkipsMissingDictionaries) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("lexra_pivots_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto write = [&dir](const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
    const auto f = testing::MakeDictd(entries);
    std::ofstream(dir / ("freedict-" + name + ".index"), std::ios::binary) << f.index;
    std::ofstream(dir / ("freedict-" + name + ".dict.dz"), std::ios::binary) << testing::Gzip(f.data);
  };
  write("eng-fin", {{"fear", "fear /f\xC9\xAA\xC9\x99/ <n>\npelko\nemotion\n"}});
  write("fin-ind", {{"pelko", "pelko <n>\ntakut\ntunne\n"}});
  write("pol-eng", {{"strach", "strach <n>\nfear\n"}});
  // pol-ind missing; ell-* missing.
  const std::vector<PivotSource> sources = {
      {"fi", {{"eng-fin", true}, {"fin-eng", false}}, "fin-ind"},
      {"pl", {{"pol-eng", false}}, "pol-ind"},
  };
  std::vector<std::string> messages;
  const auto pivots = LoadPivotLanguages(dir, sources, messages);
  ASSERT_EQ(pivots.size(), 1u);
  EXPECT_EQ(pivots[0].code, "fi");
  EXPECT_EQ(pivots[0].english.Right("fear"), Strings{"pelko"});
  EXPECT_EQ(pivots[0].indonesian.Right("pelko"), Strings{"takut"});
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_NE(messages[0].find("freedict-fin-eng left out"), std::string::npos) << messages[0];
  EXPECT_NE(messages[1].find("freedict-pol-ind left out"), std::string::npos) << messages[1];
  EXPECT_NE(messages[2].find("pivot language pl skipped"), std::string::npos) << messages[2];
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lexra::pack
