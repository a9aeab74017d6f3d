// The regular English inflections: WordNet's detachment rules with their
// guards, the inflected forms made for the suggestions, and both at work in
// a lookup, on a small lexicon of real WordNet lines.
#include "lookup/english_inflections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lookup/inflection_fallback.h"
#include "lookup/memory_rich_text_view.h"
#include "lookup/memory_views.h"
#include "lookup/suggestions.h"
#include "lookup/word_lookup.h"
#include "support/dictionary_entries.h"
#include "support/scratch_dir.h"

namespace lexra {
namespace {

using Rows = std::vector<std::string>;
using testing::PublishSet;

// Lines of "BaseEn.dat" as lexra-pack writes them from WordNet 3.0: the
// exception lines the cases need, then lemma lines with WordNet's own
// senses ("be" and "re" are shorter than any base the regular rules keep,
// to show the three-letter guard).
constexpr std::string_view kBaseEn =
    "# WordNet 3.0, a few lines\r\n"
    "came\tcome\r\nmen\tman\r\noccurred\toccur\r\noccurring\toccur\r\nstopped\tstop\r\nstopping\tstop\r\n"
    "cutting\tcut\r\nfatter\tfat\r\nfattest\tfat\r\nwent\tgo\r\n"
    "always r5\r\nbe v13\r\nbed n8 v5\r\nbelieve v5\r\nbeliever n2\r\nbody n11 v1\r\nbox n10 v3\r\n"
    "bus n4 v3\r\ncall n13 v28\r\nchance n5 v3 a1\r\nchurch n4 v1\r\nclose n3 v17 a15 r2\r\n"
    "comb n5 v3\r\ncome n1 v21\r\ncopy n4 v4\r\ncut n20 v41 a9\r\ndefinite a2\r\ndefinitely r1\r\ndish n6 v2\r\n"
    "fat n3 v1 a5\r\nfee n2 v1\r\nfeed n1 v11\r\nfew n1 a1\r\nfewest a1\r\nfin n5 v3\r\nfine n1 v2 a10 r1\r\nfire n9 v9\r\nfireman n4\r\ngas n6 v2\r\n"
    "high n7 a7 r4\r\nhuman n1 a3\r\nidea n5\r\nkill n2 v15\r\nlarge n1 a7 r3\r\nlarger a1\r\n"
    "late a7 r4\r\nlatest n1 a2\r\nlong v1 a9 r2\r\nlove n6 v4\r\nnew a11 r1\r\nnews n5\r\n"
    "occupy v8\r\noccur v3\r\npass n16 v25 a1\r\nphysic n1\r\nphysics n2\r\nput n3 v15\r\nputt n1 v1\r\nre n1\r\nreceive v13\r\n"
    "red n4 a3\r\nring n9 v6\r\nseries n7\r\nspecie n1\r\nspecies n2\r\nstop n11 v11\r\n"
    "then n1 a1 r3\r\nthing n12\r\nwalk n7 v10\r\nwaltz n3 v1\r\nwoman n4\r\n";

const EnglishLexicon& Lexicon() {
  static const EnglishLexicon lexicon = EnglishLexicon::Parse(std::string(kBaseEn));
  return lexicon;
}

TEST(EnglishLexiconTest, Parse_ReadsLemmaLinesAndFilesIrregularFormsUnderTheirBases) {
  const EnglishLexicon lexicon = EnglishLexicon::Parse(
      "# a comment\nlong v1 a9 r2\r\nlong n3 a2\rwent\tgo\twend\nwent\tgo\n"
      "bad x2 n y3\nbadly\nnoclass q1\n\tgo\nbroke\tbreak\tbroke\n");
  EXPECT_EQ(lexicon.size(), 1u);  // "bad", "badly" and "noclass" have no valid part of speech
  EXPECT_EQ(lexicon.Senses("long"), (WordSenses{3, 1, 9, 2}));  // the larger count of each
  EXPECT_EQ(lexicon.Senses("longer"), WordSenses{});
  EXPECT_EQ(lexicon.Senses("bad"), WordSenses{});
  EXPECT_EQ(lexicon.IrregularForms("go"), (std::vector<std::string_view>{"went"}));
  EXPECT_EQ(lexicon.IrregularForms("wend"), (std::vector<std::string_view>{"went"}));
  EXPECT_EQ(lexicon.IrregularForms("break"), (std::vector<std::string_view>{"broke"}));
  EXPECT_TRUE(lexicon.IrregularForms("broke").empty());  // a base equal to its form is dropped

  // A file written before it held lemma lines: no regular step, no forms.
  const EnglishLexicon old = EnglishLexicon::Parse("# old\r\nwent\tgo\r\nlarger\tlarge\r\n");
  EXPECT_EQ(old.size(), 0u);
  EXPECT_TRUE(RegularBaseForms("walked", old).empty());
  Rows forms;
  InflectedForms("go", old, forms);
  EXPECT_TRUE(forms.empty());
}

TEST(RegularBaseFormsTest, OneRowPerRule) {
  struct Case {
    const char* word;
    Rows bases;
  } const cases[] = {
      // Nouns.
      {"ideas", {"idea"}},
      {"buses", {"bus"}},  // -ses, and the verb's -es
      {"boxes", {"box"}},
      {"waltzes", {"waltz"}},
      {"churches", {"church"}},
      {"dishes", {"dish"}},
      {"firemen", {"fireman"}},
      {"bodies", {"body"}},
      // Verbs.
      {"kills", {"kill"}},
      {"occupies", {"occupy"}},
      {"closes", {"close"}},  // the noun, then the verb's -es + e
      {"passes", {"pass"}},
      {"loved", {"love"}},
      {"called", {"call"}},
      {"coming", {"come"}},
      {"killing", {"kill"}},
      {"stopping", {"stop"}},  // a doubled consonant, when the exception lines lack the form
      {"putting", {"put", "putt"}},  // both bases: the one with more senses first
      // Adjectives.
      {"longer", {"long"}},
      {"highest", {"high"}},
      {"larger", {"large"}},  // "larger" is WordNet's lemma too, with fewer senses
      {"latest", {"late"}},
      {"fattest", {"fat"}},
      {"fewest", {"few"}},  // as many senses: the base wins
      // Only a base of the rule's part of speech: "believe" is no adjective.
      {"believer", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RegularBaseForms(c.word, Lexicon()), c.bases) << c.word;
}

TEST(RegularBaseFormsTest, WordsThatMustNotLandOnAFalseBase) {
  // Each false base is in the lexicon with WordNet's parts of speech.
  for (const char* word :
       {"news", "series", "species", "physics", "bus", "gas", "always", "perhaps", "during", "thing", "ring", "bed",
        "red", "feed"}) {
    EXPECT_EQ(RegularBaseForms(word, Lexicon()), Rows{}) << word;
  }
}

TEST(InflectedFormsTest, SpeltAsEnglishSpellsThemAndLeadingBackToTheBase) {
  struct Case {
    const char* base;
    Rows forms;
  } const cases[] = {
      {"body", {"bodies", "bodied", "bodying"}},  // a noun and a verb (to give form)
      {"box", {"boxes", "boxed", "boxing"}},
      {"come", {"came", "comes", "coming"}},  // no "comed"
      {"stop", {"stopped", "stopping", "stops"}},
      {"occur", {"occurred", "occurring", "occurs"}},  // no "occured"
      {"cut", {"cutting", "cuts"}},                   // no "cuted"
      {"fat", {"fatter", "fattest", "fats"}},
      {"large", {"larger", "largest"}},
      {"definite", {"definitely"}},
      {"woman", {"women"}},
      {"fireman", {"firemen"}},
      {"human", {"humans"}},
      {"then", {}},                  // rather an adverb than a noun
      {"chance", {"chances", "chanced", "chancing"}},  // rather a noun than an adjective
      {"go", {"went"}},  // irregular forms only: no regular rule leads to a base of two letters
      {"Large", {}},
  };
  for (const Case& c : cases) {
    Rows forms;
    InflectedForms(c.base, Lexicon(), forms);
    EXPECT_EQ(forms, c.forms) << c.base;
    for (const std::string& form : forms) {
      // Through the exception lines, the regular rules or the fallback's.
      const std::vector<std::string_view> irregular = Lexicon().IrregularForms(c.base);
      bool back = std::find(irregular.begin(), irregular.end(), form) != irregular.end();
      const Rows regular = RegularBaseForms(form, Lexicon());
      back = back || std::find(regular.begin(), regular.end(), c.base) != regular.end();
      MemoryStatusLine status;
      InflectionFallback(form, [&](std::string_view w) { return back = back || w == c.base; }, status);
      EXPECT_TRUE(back) << form << " does not lead back to " << c.base;
    }
  }
}

// A lookup whose dictionary holds bases and whose base-form sources are
// read from the lines above.
class RegularStepTest : public lexra::testing::ScratchDirTest {
 protected:
  void SetUp() override {
    PublishSet(sets_.EnglishSet, {{"believe", "kkt percaya"},
                                  {"body", "kb badan, tubuh"},
                                  {"call", "kkt memanggil, menelepon"},
                                  {"comb", "kb sisir"},
                                  {"come", "kkt datang"},
                                  {"copy", "kb salinan"},
                                  {"definite", "ks pasti"},
                                  {"fin", "kb sirip"},
                                  {"fine", "ks bagus, halus"},
                                  {"high", "ks tinggi"},
                                  {"large", "ks besar"},
                                  {"long", "ks panjang"},
                                  {"new", "ks baru"},
                                  {"news", "kb berita"},
                                  {"occur", "kki terjadi"},
                                  {"put", "kkt menaruh"},
                                  {"putt", "kkt memukul bola golf"},
                                  {"receive", "kkt menerima"},
                                  {"the", "kst itu"},
                                  {"thing", "kb barang"}});
    UseBaseForms(kBaseEn);
  }
  void UseBaseForms(std::string_view text) {
    sources_ = std::make_unique<BaseFormSources>();
    sources_->PublishEnglish(std::make_unique<EnglishExceptions>(EnglishExceptions::Parse(text)));
    auto lexicon = std::make_unique<EnglishLexicon>(EnglishLexicon::Parse(std::string(text)));
    if (lexicon->size() > 0) sources_->PublishEnglishLexicon(std::move(lexicon));
    lookup_ = std::make_unique<WordLookup>(
        sets_, inputs_, LookupOutputs{wordList_, translation_, relatedList_, relatedView_, phraseList_, status_},
        dir_);
    lookup_->SetBaseForms(sources_.get());
    lookup_->EnableSuggestions(true);
  }
  bool Find(const std::string& text) {
    inputs_.wordEditText = text;
    return lookup_->FindFromEdit();
  }

  DictionarySets sets_;
  MemoryLookupInputs inputs_;
  MemoryListView wordList_, relatedList_, phraseList_;
  MemoryRichTextView translation_, relatedView_;
  MemoryStatusLine status_;
  std::unique_ptr<BaseFormSources> sources_;
  std::unique_ptr<WordLookup> lookup_;
};

TEST_F(RegularStepTest, FindFromEdit_FindsTheBaseTheTenRulesMiss) {
  struct Case {
    const char* typed;
    const char* shown;  // the headword shown, or nullptr: not found
  } const cases[] = {
      {"called", "call"},   // the doubled-letter rule, mended
      {"larger", "large"},  // the regular step from here on
      {"highest", "high"},
      {"bodies", "body"},
      {"copies", "copy"},
      {"longer", "long"},
      {"believer", nullptr},  // "believe" is no adjective
      {"news", "news"},       // a headword is found as itself, though "new" is one too
      // WordNet's rules come before the plain cuts of the ten, which then
      // want a base of the right part of speech.
      {"finer", "fine"},      // not the noun and verb "fin"
      {"putting", "put"},     // before "putt", which has fewer senses
      {"things", "thing"},    // not "the", which WordNet lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Find(c.typed), c.shown != nullptr);
    if (c.shown == nullptr) continue;
    EXPECT_EQ(status_.Text(), " English word");
    EXPECT_EQ(wordList_.Rows(), Rows{c.shown});
    EXPECT_EQ(translation_.Text().substr(0, translation_.Text().find(' ')), c.shown);
  }

  // Switched off with the other base-form steps; a file without lemma lines has no regular step.
  inputs_.settings.BaseForms = false;
  EXPECT_FALSE(Find("larger"));
  inputs_.settings.BaseForms = true;
  UseBaseForms("larger\tlarge\r\n");
  EXPECT_TRUE(Find("larger"));
  EXPECT_FALSE(Find("highest"));
}

TEST_F(RegularStepTest, AMissSuggestsTheInflectedFormsOfTheHeadwords) {
  struct Case {
    const char* typed;
    Rows suggestions;
  } const cases[] = {
      // A form ranks by its base: "come" has the longer entry than "comb".
      {"comming", {"coming", "combing", "copying"}},
      {"definately", {"definitely"}},
      // At one distance the headwords come first, then the forms.
      {"recieved", {"received", "receive", "receives", "believed"}},
      {"ocurred", {"occurred"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_FALSE(Find(c.typed));
    EXPECT_EQ(lookup_->Suggestions(), c.suggestions);
  }
  // "occured" needs no suggestion: the ten rules find "occur".
  EXPECT_TRUE(Find("occured"));
  // Choosing a suggestion looks it up as typed, which finds its base.
  EXPECT_TRUE(Find("coming"));
  EXPECT_EQ(wordList_.Rows(), Rows{"come"});
  EXPECT_TRUE(Find("definitely"));
  EXPECT_EQ(wordList_.Rows(), Rows{"definite"});

  // Without lemma lines, only the headwords are suggested.
  UseBaseForms("# old\r\n");
  EXPECT_FALSE(Find("recieved"));
  EXPECT_EQ(lookup_->Suggestions(), Rows{"receive"});
}

TEST(InflectedFormTableTest, FollowsTheSetAsItIsPublished) {
  DictionarySet set;
  PublishSet(set, {{"come", "kkt datang"}, {"come", "kb -"}, {"large", "ks besar"}});
  set.count.store(2);  // as if still loading
  InflectedFormTable table = InflectedFormTable::Build(set, Lexicon());
  EXPECT_TRUE(table.BuiltFrom(set, &Lexicon()));
  ASSERT_EQ(table.size(), 3u);  // came, comes, coming
  EXPECT_EQ(table.Weight(0), std::string("kkt datang").size() + std::string("kb -").size());
  set.count.store(3);
  EXPECT_FALSE(table.BuiltFrom(set, &Lexicon()));
  table = InflectedFormTable::Build(set, Lexicon());
  EXPECT_EQ(table.size(), 5u);  // and larger, largest
  EXPECT_EQ(table.Form(4), "largest");
}

}  // namespace
}  // namespace lexra
