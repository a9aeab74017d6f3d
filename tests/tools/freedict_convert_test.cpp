/*
 * Checks how FreeDict articles become the three packed word lists. ParseFreedictArticle splits an
 * article into headword, part of speech and senses of translations and glosses, and the label,
 * splitting, headword and ordering helpers shape each field. ConvertArticles builds sorted English
 * entries, an inverted Indonesian list and a list of multi-word phrases, and ConvertFreedict does
 * the same from a loaded dictd dictionary. The three ConvertArticles tests share SampleArticles,
 * which holds a repeated article, one without a headword and one without senses.
 */
#include "tools/pack/freedict_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/pack_test_util.h"

namespace lexra::pack {
namespace {

using Strings = std::vector<std::string>;

TEST(ParseFreedictArticle, HeaderWithPronunciationsAndPartOfSpeech) {
  // Slash-delimited pronunciations stay out of the headword, the part of speech comes from the
  // angle brackets, the first body line holds translations and the next a gloss.
  const auto a = ParseFreedictArticle(
      "ness //n\xC9\x99s// //n\xC9\x9Bs// /[n\xC9\x98s]/ <suffix>\ne- -an\nappended to adjectives\n");
  EXPECT_EQ(a.headword, "ness");
  EXPECT_EQ(a.partOfSpeech, "suffix");
  ASSERT_EQ(a.senses.size(), 1u);
  EXPECT_EQ(a.senses[0].translations, Strings{"e- -an"});
  EXPECT_EQ(a.senses[0].glosses, Strings{"appended to adjectives"});
}

TEST(ParseFreedictArticle, HeaderVariants) {
  struct Case {
    const char* text;
    const char* headword;
    const char* pos;
  } cases[] = {
      {"Abu Dhabi //\xCB\x88\xC9\x91.bu \xCB\x88\x64\xC3\xA6.bi// <pn>\nAbu Dhabi\n", "Abu Dhabi", "pn"},
      {"at least /at l\xCB\x88i\xCB\x90st/\nminimal\n", "at least", ""},  // no part of speech
      {"AC/DC <n>\nAC/DC\n", "AC/DC", "n"},                               // slash inside the word
      {"plain\nkata\n", "plain", ""},
      {"\n\nlate <adj>\nterlambat\n", "late", "adj"},  // leading blank lines
  };
  for (const auto& c : cases) {
    const auto a = ParseFreedictArticle(c.text);
    EXPECT_EQ(a.headword, c.headword) << c.text;
    EXPECT_EQ(a.partOfSpeech, c.pos) << c.text;
    EXPECT_EQ(a.senses.size(), 1u) << c.text;
  }
  // A header holding only a pronunciation and a part of speech has no headword, so the second
  // argument is used.
  EXPECT_EQ(ParseFreedictArticle("/\xC9\x99/ <n>\nx\n", "fallback").headword, "fallback");
}

TEST(ParseFreedictArticle, NumberedSensesAndGlossMarkers) {
  // A line opening with "N. " starts a new sense; a bare number ending a translation line or
  // standing alone only separates glosses, so sense 1 gets two glosses and the third sense's line
  // splits at its comma.
  const auto a = ParseFreedictArticle(
      "run //\xC9\xB9\xCA\x8Cn// <v>\n"
      "1. menjalankan 2.\n"
      "to be in charge of\n"
      " 3.\n"
      "to execute a plan\n"
      "2. berlari\n"
      "to move quickly\n"
      "3. lari, jalan\n");
  ASSERT_EQ(a.senses.size(), 3u);
  EXPECT_EQ(a.senses[0].translations, Strings{"menjalankan"});
  EXPECT_EQ(a.senses[0].glosses, (Strings{"to be in charge of", "to execute a plan"}));
  EXPECT_EQ(a.senses[1].translations, Strings{"berlari"});
  EXPECT_EQ(a.senses[1].glosses, Strings{"to move quickly"});
  EXPECT_EQ(a.senses[2].translations, (Strings{"lari", "jalan"}));
  EXPECT_TRUE(a.senses[2].glosses.empty());
}

TEST(ParseFreedictArticle, UnnumberedSenseWithSeveralGlosses) {
  // Without a leading number the article is one sense, and the bare "2." and " 3." markers again
  // only separate its two glosses.
  const auto a = ParseFreedictArticle("centric <suffix>\nsentris 2.\nhaving centres\n 3.\nhaving a centre\n");
  ASSERT_EQ(a.senses.size(), 1u);
  EXPECT_EQ(a.senses[0].translations, Strings{"sentris"});
  EXPECT_EQ(a.senses[0].glosses, (Strings{"having centres", "having a centre"}));
}

TEST(SplitTranslations, CommasOutsideBracketsAndWikiMarkup) {
  // Pieces are trimmed, empty ones between doubled commas are dropped, and a comma inside
  // parentheses does not split.
  EXPECT_EQ(SplitTranslations("a, b,c ,, d"), (Strings{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTranslations("kependekan (dari, untuk), x"), (Strings{"kependekan (dari, untuk)", "x"}));
  EXPECT_EQ(SplitTranslations(""), Strings{});
  // [[x]] becomes x and [[target|text]] keeps the part after the bar; an unclosed [[ stays as
  // written.
  EXPECT_EQ(CleanWikiMarkup("abang, [[adik laki-laki]], [[kemudi|mengemudi(kan)]]"),
            "abang, adik laki-laki, mengemudi(kan)");
  EXPECT_EQ(CleanWikiMarkup("open [[ only"), "open [[ only");
  const auto a = ParseFreedictArticle("brother <n>\nabang, [[adik laki-laki]]\nsee [[sibling]]\n");
  EXPECT_EQ(a.senses[0].translations, (Strings{"abang", "adik laki-laki"}));
  EXPECT_EQ(a.senses[0].glosses, Strings{"see sibling"});
}

TEST(GrammarLabel, PartsOfSpeech) {
  struct Case {
    const char* pos;
    const char* label;
    const char* english;
  } cases[] = {
      {"n", "kb", "n."},
      {"adj", "ks", "adj."},
      {"adv", "kk", "adv."},
      {"preposition", "kd", "prep."},
      {"conjunction", "ksam", "conj."},
      {"v", "kkt", "v."},
      {"vi", "kki", "v."},
      {"pn", "", ""},
      {"interjection", "", "interj."},
      {"pronoun", "", "pron."},
      {"suffix", "", ""},
      {"", "", ""},
      {"N", "", ""},  // labels are matched as written
  };
  // v and vi share the English label "v." but differ in Indonesian; pn, suffix and the empty
  // string have neither label, interjection and pronoun only an English one.
  for (const auto& c : cases) {
    EXPECT_EQ(GrammarLabel(c.pos), c.label) << c.pos;
    EXPECT_EQ(EnglishLabel(c.pos), c.english) << c.pos;
  }
}

TEST(FormatEnglishMeaning, LabelTranslationsGlossesAndNumbering) {
  FreedictArticle umra{"'umra", "n", {{{"umrah"}, {"a lesser pilgrimage"}}}};
  EXPECT_EQ(FormatEnglishMeaning(umra), "kb umrah (a lesser pilgrimage)");

  // With two or more senses each is numbered "1 ", "2 ", translations are joined by ", " and
  // several glosses by "; " inside one pair of parentheses.
  FreedictArticle ruler{"ruler", "n", {{{"pembaris"}, {}}, {{"penggaris", "mistar"}, {"measuring device"}}}};
  EXPECT_EQ(FormatEnglishMeaning(ruler), "kb 1 pembaris 2 penggaris, mistar (measuring device)");

  FreedictArticle run{"run", "v", {{{"menjalankan"}, {"to be in charge of", "to execute"}}}};
  EXPECT_EQ(FormatEnglishMeaning(run), "kkt menjalankan (to be in charge of; to execute)");

  // A part of speech without a label gives no leading space, a sense without translations keeps
  // label and glosses, and an article without senses formats to "".
  FreedictArticle name{"Wales", "pn", {{{"Wales"}, {"country"}}}};
  EXPECT_EQ(FormatEnglishMeaning(name), "Wales (country)");

  FreedictArticle glossOnly{"x", "adj", {{{}, {"only a gloss"}}}};
  EXPECT_EQ(FormatEnglishMeaning(glossOnly), "ks (only a gloss)");

  EXPECT_EQ(FormatEnglishMeaning(FreedictArticle{"x", "n", {}}), "");
}

TEST(FormatEnglishMeaning, LabelStandsAsAWholeWord) {
  // The formatter colours a label only between word boundaries, so the
  // label must be followed by a space, never glued to the text.
  FreedictArticle a{"quick", "adj", {{{"cepat"}, {}}}};
  const std::string m = FormatEnglishMeaning(a);
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m.substr(0, 3), "ks ");
}

TEST(IndonesianHeadword, Table) {
  struct Case {
    const char* translation;
    bool keepCase;
    const char* headword;
  } cases[] = {
      {"makan", false, "makan"},
      {"Masehi", false, "masehi"},
      {"Masehi", true, "Masehi"},
      {"(orang) brengsek", false, "brengsek"},
      {"mengemudi(kan)", false, "mengemudi"},
      {"kependekan (dari)", false, "kependekan"},
      {"bangsat!", false, "bangsat"},
      {"apa kabar?", false, "apa kabar"},
      {"  landas   pacu ", false, "landas pacu"},
      {"\xC9"
       "LAN",
       false, "\xC9lan"},  // only A-Z fold
      {"(semua)", false, ""},
      {"?!", false, ""},
      {"-", false, ""},
  };
  // Parenthesised words and trailing ! and ? are dropped, a bracketed ending is cut off, spaces
  // are collapsed and trimmed, and A-Z fold unless keepCase; when nothing is left, as for
  // "(semua)", "?!" or "-", the result is empty.
  for (const auto& c : cases)
    EXPECT_EQ(IndonesianHeadword(c.translation, c.keepCase), c.headword) << c.translation;
}

TEST(IsPhrase, Table) {
  struct Case {
    const char* text;
    bool phrase;
  } cases[] = {
      {"landas pacu", true}, {"apa kabar?", true}, {"(tempat) penyeberangan", true},
      {"makan", false},      {"e- -an", false},    {"ke- an", false},
      {"abad 21", false},    {"", false},          {"  kamar   makan ", true},
  };
  // Two or more words make a phrase even with parentheses or extra spaces, but "e- -an", "ke- an",
  // a word followed by a number and the empty string do not.
  for (const auto& c : cases) EXPECT_EQ(IsPhrase(c.text), c.phrase) << c.text;
}

TEST(HeadwordLess, FoldsAToZThenByteOrder) {
  Strings words = {"apples",
                   "Apple",
                   "b",
                   "apple",
                   "\xC9"
                   "clair",
                   "APPLE",
                   "Zebra",
                   "a",
                   "'umra",
                   "10th"};
  // A-Z are folded first, so Zebra follows b; words equal when folded fall back to byte order,
  // giving APPLE, Apple, apple, and the apostrophe and digits sort before all letters and the byte
  // 0xC9 after them.
  std::sort(words.begin(), words.end(),
            [](const std::string& a, const std::string& b) { return HeadwordLess(a, b); });
  EXPECT_EQ(words, (Strings{"'umra", "10th", "a", "APPLE", "Apple", "apple", "apples", "b", "Zebra",
                            "\xC9"
                            "clair"}));
  EXPECT_FALSE(HeadwordLess("same", "same"));
}

TEST(SortDictionaryLines, KeepsMeaningsWithTheirHeadwords) {
  DictionaryLines lines{{"kucing", "Anjing", "burung", "anjing"}, {"cat", "Dog", "bird", "dog"}};
  // Pairs are sorted by headword with HeadwordLess and each meaning moves with its headword, so
  // Anjing keeps Dog and anjing keeps dog.
  SortDictionaryLines(lines);
  EXPECT_EQ(lines.headwords, (Strings{"Anjing", "anjing", "burung", "kucing"}));
  EXPECT_EQ(lines.meanings, (Strings{"Dog", "dog", "bird", "cat"}));
}

std::vector<FreedictArticle> SampleArticles() {
  return {
      {"eat", "v", {{{"santap", "makan"}, {"eat a meal"}}, {{"makan", "memakan"}, {"to ingest"}}}},
      {"dish", "n", {{{"hidang", "makan"}, {}}}},
      {"dining room", "n", {{{"kamar makan"}, {"room where meals are eaten"}}}},
      {"diner", "n", {{{"kedai makan", "warung makan"}, {"a small restaurant"}}}},
      {"eatery", "n", {{{"kedai makan"}, {"a restaurant"}}}},
      {"Jakarta", "pn", {{{"Jakarta"}, {"capital of Indonesia"}}}},
      {"go", "n", {{{"igo"}, {"board game"}}}},
      {"go", "v", {{{"pergi"}, {"to move"}}}},
      {"go", "v", {{{"pergi"}, {"to move"}}}},  // an exact repeat
      {"", "n", {{{"kosong"}, {}}}},            // no headword
      {"nothing", "n", {}},                     // no senses
  };
}

TEST(ConvertArticles, EnglishEntriesKeepHomographsAndSkipEmptyOnes) {
  // Headwords are lowercased and sorted; the two go articles of different part of speech both
  // stay, while the exact repeat, the empty headword and the article without senses give nothing.
  const auto out = ConvertArticles(SampleArticles());
  EXPECT_EQ(out.english.headwords,
            (Strings{"diner", "dining room", "dish", "eat", "eatery", "go", "go", "jakarta"}));
  ASSERT_EQ(out.english.meanings.size(), out.english.headwords.size());
  EXPECT_EQ(out.english.meanings[3], "kkt 1 santap, makan (eat a meal) 2 makan, memakan (to ingest)");
  EXPECT_EQ(out.english.meanings[5], "kb igo (board game)");
  EXPECT_EQ(out.english.meanings[6], "kkt pergi (to move)");
  EXPECT_EQ(out.english.meanings[7], "Jakarta (capital of Indonesia)");
}

TEST(ConvertArticles, InversionMergesTheMeaningsOfOneIndonesianWord) {
  const auto out = ConvertArticles(SampleArticles());
  const auto& id = out.indonesian;
  ASSERT_EQ(id.headwords.size(), id.meanings.size());
  // Finds `w` in the Indonesian list, requiring exactly one occurrence, and gives its meaning or
  // an empty string.
  const auto find = [&](const std::string& w) {
    const auto it = std::find(id.headwords.begin(), id.headwords.end(), w);
    EXPECT_NE(it, id.headwords.end()) << w;
    EXPECT_EQ(std::count(id.headwords.begin(), id.headwords.end(), w), 1) << w;
    return it == id.headwords.end() ? std::string() : id.meanings[it - id.headwords.begin()];
  };
  // Two senses of "eat" merge their glosses; "dish" follows in source order.
  EXPECT_EQ(find("makan"), "v. eat (eat a meal; to ingest); n. dish");
  // Each English source adds its English label, headword and glosses, and the sources of one
  // Indonesian word are joined by "; ".
  EXPECT_EQ(find("kedai makan"), "n. diner (a small restaurant); n. eatery (a restaurant)");
  EXPECT_EQ(find("jakarta"), "Jakarta (capital of Indonesia)");
  EXPECT_EQ(find("pergi"), "v. go (to move)");
  // Translations arrive in article order, yet the inverted list must be in HeadwordLess order.
  EXPECT_TRUE(std::is_sorted(id.headwords.begin(), id.headwords.end(),
                             [](const std::string& a, const std::string& b) { return HeadwordLess(a, b); }));
}

TEST(ConvertArticles, PhrasesAreMultiWordTranslationsWithEnglishMeanings) {
  const auto out = ConvertArticles(SampleArticles());
  // Only multi-word translations become phrases; their meanings carry no part-of-speech label, and
  // kedai makan merges its diner and eatery sources.
  EXPECT_EQ(out.phrases.headwords, (Strings{"kamar makan", "kedai makan", "warung makan"}));
  EXPECT_EQ(out.phrases.meanings,
            (Strings{"dining room (room where meals are eaten)",
                     "diner (a small restaurant); eatery (a restaurant)", "diner (a small restaurant)"}));
}

TEST(ConvertArticles, KeepCaseKeepsCapitals) {
  ConvertOptions options;
  options.keepCase = true;
  // With keepCase Jakarta keeps its capital in both lists and still sorts last among the English
  // headwords.
  const auto out = ConvertArticles(SampleArticles(), options);
  EXPECT_EQ(out.english.headwords.back(), "Jakarta");
  EXPECT_NE(std::find(out.indonesian.headwords.begin(), out.indonesian.headwords.end(), "Jakarta"),
            out.indonesian.headwords.end());
}

TEST(ConvertFreedict, OutputHoldsNoLineBreaksOrZeroBytes) {
  // Line breaks, tabs and NUL can reach a field through the index headword,
  // the header line or odd characters in the text.
  DictdDictionary dict;
  using namespace std::string_literals;
  // The index headword holds a tab; the text holds a multi-byte sequence in the header, a carriage
  // return, another multi-byte sequence, a NUL in a translation and a tab in the gloss.
  dict.entries.push_back({"a\tb",
                          "bad\xE2\x80\xA8word <n>\nter\rjemah\xC2\x85"
                          "an, ka\0ta\ngl\tos\n"s});
  dict.entries.push_back({"line\nbreak", "/\xC9\x99/ <n>\nkata\n"});
  const auto out = ConvertFreedict(dict);
  for (const auto* list : {&out.english, &out.indonesian, &out.phrases}) {
    ASSERT_EQ(list->headwords.size(), list->meanings.size());
    for (const auto* side : {&list->headwords, &list->meanings}) {
      for (const auto& s : *side) {
        EXPECT_EQ(s.find_first_of(std::string("\r\n\0\t", 4)), std::string::npos) << s;
        for (const char c : s) EXPECT_GE(static_cast<unsigned char>(c), 32u) << s;
      }
    }
    for (const auto& h : list->headwords) EXPECT_FALSE(h.empty());
  }
  // The header's headword wins over the index's, and the three bytes between bad and word become
  // one space; the second header has only a pronunciation, so the index headword is used with its
  // line break turned into a space.
  ASSERT_EQ(out.english.headwords.size(), 2u);
  EXPECT_EQ(out.english.headwords[0], "bad word");
  EXPECT_EQ(out.english.headwords[1], "line break");  // from the index, the header had none
}

}  // namespace
}  // namespace lexra::pack
