// The written vocabulary's sources: what a line may hold, how entries are
// shown in the two packed lists, and how they join the dictionary's own.
#include "tools/pack/written_vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/pack_test_util.h"

namespace lexra::pack {
namespace {

using testing::ScratchDirTest;
using testing::WriteFile;

TEST(ParseWrittenVocabulary, BadLinesNameTheLineAndTheReason) {
  struct Case {
    const char* line;
    const char* reason;  // a part of the message
  };
  // A line has three fields split by "|": headword, a known part-of-speech code, and senses split
  // by ";". Each sense is renderings split by "," with an optional bracketed gloss. A character
  // with no Windows-1252 byte is rejected and named by its code point.
  const std::vector<Case> cases = {
      {"matter | hal, masalah", "2 fields"},
      {"matter | kb | hal | masalah", "4 fields"},
      {" | kb | hal", "no headword"},
      {"matter |  | hal", "no part of speech"},
      {"matter | noun | hal", "unknown part of speech \"noun\""},
      {"matter | kb | ", "an empty sense"},
      {"matter | kb | hal ;  ; materi", "an empty sense"},
      {"matter | kb | hal, , perkara", "an empty rendering"},
      {"matter | kb | hal,", "an empty rendering"},
      {"matter | kb | (a subject)", "a gloss but no rendering"},
      {"matter | kb | hal ()", "an empty gloss"},
      {"matter | kb | hal (a subject", "a bracket left open"},
      {"matter | kb | hal) (a subject)", "closed twice"},
      {"matter | kb | hal\x01", "a control character"},
      {"matter | kb | hal \xC3", "malformed UTF-8"},
      {"matter | kb | hal \xC0\xAF", "malformed UTF-8"},  // an overlong '/'
      {"matter | kb | \xE6\xB0\xB4 (water)", "U+6C34"},  // CJK: no Windows-1252 byte
  };
  for (const Case& c : cases) {
    const std::string text = "# a comment\n\nfirst | kb | pertama\n" + std::string(c.line) + "\nlast | ks | terakhir\n";
    std::vector<WrittenEntry> entries;
    VocabularyError error;
    EXPECT_FALSE(ParseWrittenVocabulary(text, "en/x.txt", entries, error)) << c.line;
    EXPECT_TRUE(entries.empty()) << "a bad file adds nothing: " << c.line;
    EXPECT_EQ(error.file, "en/x.txt");
    EXPECT_EQ(error.line, 4u) << c.line;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.line << " -> " << error.reason;
  }
}

TEST(ParseWrittenVocabulary, ReadsSensesRenderingsAndGlosses) {
  // A byte-order mark, CR LF endings and tabs around the fields must all be accepted. Spaces
  // around renderings are trimmed, including the doubled one before perkara.
  const std::string text =
      "\xEF\xBB\xBF# byte-order mark, comment, CR LF and tabs\r\n"
      "matter | kb | hal, masalah,  perkara (a subject (or issue)) ; materi, zat\r\n"
      "\tcaf\xC3\xA9\t|\tkb\t|\twarung kopi, (ke)dai (a small restaurant)\n";
  std::vector<WrittenEntry> entries;
  VocabularyError error;
  ASSERT_TRUE(ParseWrittenVocabulary(text, "f", entries, error)) << error.Describe();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].line, 2u);
  ASSERT_EQ(entries[0].senses.size(), 2u);
  EXPECT_EQ(entries[0].senses[0].renderings, (std::vector<std::string>{"hal", "masalah", "perkara"}));
  // The gloss keeps its nested brackets, and a bracket at the start of a rendering, as in (ke)dai,
  // stays part of that rendering.
  EXPECT_EQ(entries[0].senses[0].gloss, "a subject (or issue)");
  EXPECT_EQ(entries[0].senses[1].renderings, (std::vector<std::string>{"materi", "zat"}));
  EXPECT_EQ(entries[0].senses[1].gloss, "");
  // Text is converted from UTF-8 to the Windows-1252 byte.
  EXPECT_EQ(entries[1].headword, "caf\xE9");  // Windows-1252
  EXPECT_EQ(entries[1].senses[0].renderings, (std::vector<std::string>{"warung kopi", "(ke)dai"}));
}

class WrittenVocabularyDirTest : public ScratchDirTest {};

TEST_F(WrittenVocabularyDirTest, DuplicatesAcrossFilesStopTheLoadAndNameBothPlaces) {
  // matter kb in a.txt and Matter kb in b.txt clash though they differ in case. The kki line in
  // a.txt, with the same headword, raises no error.
  WriteFile(dir_ / "a.txt", "matter | kb | hal\nmatter | kki | penting\n");
  WriteFile(dir_ / "b.txt", "# more\nMatter | kb | perkara\n");
  WriteFile(dir_ / "notes.md", "matter | kb | not a source\n");
  std::vector<WrittenEntry> entries;
  VocabularyError error;
  EXPECT_FALSE(LoadWrittenVocabulary(dir_, entries, error));
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(error.line, 2u);
  EXPECT_NE(error.Describe().find("b.txt:2: duplicate headword \"Matter\" (kb), first written at "),
            std::string::npos)
      << error.Describe();
  EXPECT_NE(error.reason.find("a.txt:1"), std::string::npos) << error.reason;

  // A missing folder is an empty vocabulary, not an error.
  EXPECT_TRUE(LoadWrittenVocabulary(dir_ / "none", entries, error));
  EXPECT_TRUE(entries.empty());
}

TEST(WrittenLines, EnglishEntriesPerLineIndonesianEntriesPerHeadword) {
  std::vector<WrittenEntry> entries;
  VocabularyError error;
  ASSERT_TRUE(ParseWrittenVocabulary("Water | kkt | menyiram (plants) ; memberi minum\n"
                                     "matter | kb | hal, masalah (a subject)\n"
                                     "water | kb | air\n",
                                     "en", entries, error));
  // English lines have one line per entry, sorted. The headword is folded to lower case unless the
  // flag is true. Senses are numbered "1 ... 2 ..." only when an entry has more than one, and the
  // two water entries keep their file order.
  const DictionaryLines en = WrittenEnglishLines(entries, false);
  EXPECT_EQ(en.headwords, (std::vector<std::string>{"matter", "water", "water"}));
  EXPECT_EQ(en.meanings, (std::vector<std::string>{"kb hal, masalah (a subject)",
                                                   "kkt 1 menyiram (plants) 2 memberi minum", "kb air"}));
  EXPECT_EQ(WrittenEnglishLines(entries, true).headwords[1], "Water");

  entries.clear();
  ASSERT_TRUE(ParseWrittenVocabulary("depan | ks | next (minggu depan: next week)\n"
                                     "saja | kk | only, just ; anything (apa saja)\n"
                                     "depan | kb | front\n",
                                     "id", entries, error));
  // Indonesian lines have one line per headword. Its entries are joined with "; ", and each part
  // of speech is spelled out: ks as adj., kb as n., kk as adv.
  const DictionaryLines id = WrittenIndonesianLines(entries, false);
  EXPECT_EQ(id.headwords, (std::vector<std::string>{"depan", "saja"}));
  EXPECT_EQ(id.meanings, (std::vector<std::string>{"adj. next (minggu depan: next week); n. front",
                                                   "adv. 1 only, just 2 anything (apa saja)"}));
}

// The dictionary's entries keep their text and order; a written entry
// takes its sorted place, after the dictionary's entries of its headword;
// the source bytes tell the three kinds apart.
TEST(AddWrittenEntries, DictionaryFirstWrittenInItsPlace) {
  // Headwords and meanings are parallel vectors, index for index.
  DictionaryLines lines{{"apple", "kayak", "zebra"}, {"kb apel", "kb kayak", "kb zebra"}};
  const DictionaryLines written{{"any", "kayak", "matter"}, {"kst apa saja", "kd seperti", "kb hal"}};
  // The call returns 1 although all three written lines are placed in the list.
  EXPECT_EQ(AddWrittenEntries(lines, written), 1u);
  // The written kayak comes after the dictionary's own kayak.
  EXPECT_EQ(lines.headwords, (std::vector<std::string>{"any", "apple", "kayak", "kayak", "matter", "zebra"}));
  EXPECT_EQ(lines.meanings,
            (std::vector<std::string>{"kst apa saja", "kb apel", "kb kayak", "kd seperti", "kb hal", "kb zebra"}));

  lines.headwords.push_back("zoo");
  lines.meanings.push_back("~ kebun binatang [inferred via fi x, pl y; 2 languages agree]");
  // One letter per line: w for written, d for the dictionary's own, i for an inferred meaning
  // starting with "~". Traced: any w, apple d, kayak d, kayak w, matter w, zebra d, zoo i.
  EXPECT_EQ(EntrySources(lines, written), "wddwwdi");
}

}  // namespace
}  // namespace lexra::pack
