// Turning a FreeDict English-Indonesian dictionary (dictd format) into the
// three lists Lexra packs: English headwords with Indonesian meanings,
// Indonesian headwords with English meanings (the translations inverted),
// and Indonesian phrases with their English meanings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/dictd.h"

namespace lexra::pack {

// One sense of an entry: the Indonesian translations and the English
// glosses that explain it.
struct FreedictSense {
  std::vector<std::string> translations;
  std::vector<std::string> glosses;
};

// One dictd entry of a FreeDict dictionary. Its text reads
//   headword /IPA/ /IPA/ <pos>
//   1. translation, translation 2.
//   gloss
//    3.
//   gloss
//   2. translation
// The pronunciations and the part of speech are optional; an entry with one
// sense leaves out the "1." numbering, and " N." markers that only number
// the glosses of a sense are dropped.
struct FreedictArticle {
  std::string headword;
  std::string partOfSpeech;  // as written between < and >, e.g. "n", "adj"; may be empty
  std::vector<FreedictSense> senses;
};

// `s` without the spaces, tabs and carriage returns at its ends.
std::string_view TrimSpaces(std::string_view s);

// The lines of an entry's text, split at '\n' (a final '\n' opens no line).
std::vector<std::string_view> SplitLines(std::string_view text);

// The translations on a line that opens a sense: trimmed, a trailing " 2."
// that numbers the first gloss dropped, wiki link markup reduced, then
// split as SplitTranslations does.
std::vector<std::string> SenseTranslations(std::string_view line);

// Parses the text of one entry. Pronunciations are dropped; wiki link
// markup ("[[a|b]]", "[[a]]") is reduced to its text. The
// text stays in the encoding it came in (FreeDict's UTF-8). An entry
// whose first line holds no headword gets `fallbackHeadword`.
FreedictArticle ParseFreedictArticle(std::string_view text, std::string_view fallbackHeadword = {});

// Splits a line of translations at the commas that stand outside
// parentheses and brackets, trims each piece and drops empty ones.
std::vector<std::string> SplitTranslations(std::string_view line);

// Reduces "[[target|shown]]" to "shown" and "[[word]]" to "word".
std::string CleanWikiMarkup(std::string_view text);

// Converts every text of an article to Windows-1252 (TransliterateToCp1252)
// and collapses its spaces; translations and glosses that end up empty are
// dropped.
FreedictArticle ArticleToCp1252(const FreedictArticle& article);

// The grammar label the translation formatter colours, for a part of
// speech: noun "kb", adjective "ks", adverb "kk", preposition "kd",
// conjunction "ksam", verb "kkt" (an explicitly intransitive one "kki").
// Empty when none corresponds (proper nouns, interjections, affixes...).
std::string_view GrammarLabel(std::string_view partOfSpeech);

// The English abbreviation for a part of speech, for English meanings
// ("n.", "v.", "adj.", "adv.", "prep.", "conj.", "pron.", "num.",
// "interj."); empty when there is none.
std::string_view EnglishLabel(std::string_view partOfSpeech);

// The meaning of an English headword: its grammar label, then each sense's
// translations (", ") followed by its glosses in parentheses ("; "), senses
// numbered "1 ... 2 ..." when there are several. Example:
// "kb umrah (a lesser pilgrimage)". Empty for an article without senses.
std::string FormatEnglishMeaning(const FreedictArticle& article);

// The Indonesian headword a translation stands for: parenthesised optional
// parts removed ("(orang) brengsek" -> "brengsek"), trailing ! ? . ; :
// dropped, spaces collapsed, A-Z folded to lower case unless `keepCase`.
// Empty when nothing with a letter or digit is left.
std::string IndonesianHeadword(std::string_view translation, bool keepCase);

// True when a translation is a phrase: at least two words, each holding a
// letter, and none an affix (a word starting or ending with '-').
bool IsPhrase(std::string_view translation);

// Headword order: A-Z folded to lower case first, then plain byte order,
// so "apple", "Apple" and "apples" stay neighbours.
bool HeadwordLess(std::string_view a, std::string_view b);

// A list of entries ready for packing: parallel headwords and meanings.
struct DictionaryLines {
  std::vector<std::string> headwords;
  std::vector<std::string> meanings;
};

// Sorts both lists together by HeadwordLess (stable, so equal headwords
// keep their order).
void SortDictionaryLines(DictionaryLines& lines);

struct ConvertOptions {
  // Word lookup lower-cases what the user types and matches headwords
  // exactly, so headwords are folded to lower case (A-Z) by default, or a
  // proper noun like "Jakarta" could never be found. Phrases keep their case.
  bool keepCase = false;
};

struct ConvertedDictionary {
  DictionaryLines english;     // "DataEn.dat"
  DictionaryLines indonesian;  // "DataId.dat"
  DictionaryLines phrases;     // "DataPr.dat"
};

// Builds the three lists from articles already in Windows-1252:
// - english: one entry per article, so homographs (a noun and a verb of
//   one spelling) stay separate entries, neighbours after sorting; an exact
//   repeat of headword and meaning is dropped;
// - indonesian: every translation inverted, the meanings of one
//   Indonesian word merged into one entry ("v. eat (to ingest); n. dish");
// - phrases: the translations that are phrases (IsPhrase), their meaning
//   the English headword with the sense's glosses.
// Every list is sorted with HeadwordLess; no headword is empty and no text
// holds a byte below 32.
ConvertedDictionary ConvertArticles(const std::vector<FreedictArticle>& articles,
                                    const ConvertOptions& options = {});

// Parses, converts to Windows-1252 and builds the three lists from a dictd
// dictionary in FreeDict's format.
ConvertedDictionary ConvertFreedict(const DictdDictionary& dict, const ConvertOptions& options = {});

}  // namespace lexra::pack
