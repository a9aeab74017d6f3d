/*
 * Checks FormatTranslation against an in-memory rich text view. Each case loads the headword, a
 * space and the meaning into the view, formats it, and compares the view's merged runs with a
 * table of expected marks. ToMarks first checks that each expected piece really stands at its
 * stated start, so a miscounted table fails on its own. Further tests check that a second pass
 * changes nothing, that earlier bold is cleared, that labels follow the view's own background,
 * that empty text stays unmarked, and that inferred meanings turn grey.
 */
#include "lookup/format_translation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/mark_printing.h"
#include "lookup/memory_rich_text_view.h"

namespace lexra {
namespace {

// Colours the expected runs use; the table checks each label against exactly one of these, for
// example "kb" blue and "ks" red.
constexpr Color kBlue = ColorFromRgbHex(0x0000FF);
constexpr Color kMaroon = ColorFromRgbHex(0x800000);
constexpr Color kGreen = ColorFromRgbHex(0x008000);
constexpr Color kRed = ColorFromRgbHex(0xFF0000);
constexpr Color kMagenta = ColorFromRgbHex(0xFF00FF);
constexpr Color kTeal = ColorFromRgbHex(0x008080);
constexpr Color kSkyBlue = ColorFromRgbHex(0xA6CAF0);
constexpr Color kSilver = ColorFromRgbHex(0xC0C0C0);

// One expected run: `piece` must stand at `start` in the formatted text
// (checked, so a miscounted position fails loudly instead of silently).
struct Expected {
  std::size_t start;
  std::string_view piece;
  // Empty means the run keeps the view's default colour. ToMarks copies both optionals into the
  // Mark unchanged, so a case must name every colour that FormatTranslation sets.
  std::optional<Color> color = std::nullopt;
  std::optional<Color> background = std::nullopt;
};

struct FormatCase {
  std::string_view name;
  std::string_view headword;
  std::string_view meaning;
  FoundLanguage foundLanguage;
  std::vector<Expected> runs;  // every one bold
};

// The view's text as the lookup places it: headword, one space, meaning.
std::string ShownText(std::string_view headword, std::string_view meaning) {
  // For headword "eat" and meaning "kkt makan; kk x" this gives "eat kkt makan; kk x". The meaning
  // therefore starts at the headword's length plus one, 4, which is where the table's offsets
  // count from.
  return std::string(headword) + " " + std::string(meaning);
}

std::vector<Mark> ToMarks(const std::string& text, const std::vector<Expected>& expected) {
  std::vector<Mark> marks;
  for (const Expected& e : expected) {
    // A wrong start or piece in the table is reported here as its own failure. The Mark is still
    // added, so the run comparison runs as well.
    EXPECT_EQ(text.substr(e.start, e.piece.size()), e.piece) << "test table: bad start " << e.start;
    // Every expected run is bold. EXPECT_EQ compares the vectors in order, so the rows must follow
    // the order in which Runs() lists them.
    marks.push_back(Mark{e.start, e.piece.size(), true, e.color, e.background});
  }
  return marks;
}

const std::vector<FormatCase>& FormatCases() {
  // Built once and shared by the parameterised suite and by the twice-formatted test. In "eat kkt
  // makan; kk x" the label "kkt" sits at 4 and the lone "kk" at 15, while the "kk" inside "kkt" is
  // not marked. With an empty headword the text begins with the separating space, so "kb" sits at
  // 1.
  static const std::vector<FormatCase> cases = {
      {"LabelInsideLongerLabelIsNotMarked",
       "eat",
       "kkt makan; kk x",
       FoundLanguage::English,
       {{0, "eat"}, {4, "kkt", kMaroon}, {15, "kk", kTeal}}},
      {"EveryLabelInItsColours",
       "ambil",
       "(Sl) Inf RR ksam ksamb kd ks kki kb",
       FoundLanguage::English,
       {{0, "ambil"},
        {7, "Sl", kMaroon, kSkyBlue},
        {11, "Inf", kBlue, kSilver},
        {15, "RR", kBlue, kSilver},
        {18, "ksam", kGreen, kSilver},
        {23, "ksamb", kGreen, kSilver},
        {29, "kd", kMagenta},
        {32, "ks", kRed},
        {35, "kki", kGreen},
        {39, "kb", kBlue}}},
      {"CapitalLabelsStayPlain", "go", "KB KKT Kb SL inf pergi", FoundLanguage::English, {{0, "go"}}},
      {"DoubledLastLetterFormsAndFirstLetter",
       "run",
       "running runs r ran rung runner",
       FoundLanguage::English,
       {{0, "run"}, {4, "running"}, {12, "runs"}, {17, "r"}}},
      {"PlainSuffixForms",
       "walk",
       "walks walked walking walkings walkly walker",
       FoundLanguage::English,
       {{0, "walk"}, {5, "walks"}, {11, "walked"}, {18, "walking"}, {26, "walkings"}, {35, "walkly"}}},
      {"FormsWithoutTheLastLetter",
       "happy",
       "happier happiest happily happiness happied",
       FoundLanguage::English,
       {{0, "happy"}, {6, "happier"}, {14, "happiest"}, {23, "happily"}, {41, "happied"}}},
      {"Forms_dAndLastLetterDroppedPlusIng",
       "make",
       "made maked making",
       FoundLanguage::English,
       {{0, "make"}, {10, "maked"}, {16, "making"}}},
      {"HeadwordInsideALongerWordIsNotMarked",
       "cat",
       "catalog; cats, bobcat cat.",
       FoundLanguage::English,
       {{0, "cat"}, {13, "cats"}, {26, "cat"}}},
      {"NotesAndKseru",
       "buku",
       "j. -nies a-kseru j. -men xj. -ries j. -ries",
       FoundLanguage::English,
       {{0, "buku"}, {5, "j. -nies"}, {15, "-kseru"}, {22, "j. -men"}, {40, "j. -ries"}}},
      {"AllNotes",
       "x",
       "j. -ries j. -cies j. -ties j. -bies j. -fies j. -lies",
       FoundLanguage::English,
       {{0, "x"},
        {2, "j. -ries"},
        {11, "j. -cies"},
        {20, "j. -ties"},
        {29, "j. -bies"},
        {38, "j. -fies"},
        {47, "j. -lies"}}},
      {"BoldOverALabelKeepsItsColours",
       "kb",
       "kbs kb",
       FoundLanguage::English,
       {{0, "kb", kBlue}, {3, "kbs"}, {7, "kb", kBlue}}},
      {"IndonesianHeadwordOnlyBold",
       "makan",
       "kb eat; makanan, makan makans kkt j. -ries m",
       FoundLanguage::Indonesian,
       {{0, "makan"}, {23, "makan"}}},
      {"EmptyHeadwordHasNoFormsOnlyLabelsAndNotes",
       "",
       "kb ly ing s d ed ied ier iest ily j. -ries",
       FoundLanguage::English,
       {{1, "kb", kBlue}, {35, "j. -ries"}}},
      {"EmptyHeadwordIndonesianMarksNothing", "", "kb j. -ries x", FoundLanguage::Indonesian, {}},
      {"OneLetterHeadwordFormsFromTheEmptyStem",
       "a",
       "ied aing aaing b",
       FoundLanguage::English,
       {{0, "a"}, {2, "ied"}, {6, "aing"}, {11, "aaing"}}},
      {"HeadwordWithSpaceRepeated",
       "a lot",
       "banyak; a lot, a lots",
       FoundLanguage::English,
       {{0, "a lot"}, {14, "a lot"}, {21, "a lots"}}},
  };
  return cases;
}

// Lets a failing parameter print as its case name rather than as the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTranslationTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTranslationTest, MarksAsExpected) {
  const FormatCase& c = GetParam();
  const std::string text = ShownText(c.headword, c.meaning);
  MemoryRichTextView view;
  view.SetText(text);
  FormatTranslation(view, c.headword, c.foundLanguage);
  EXPECT_EQ(view.Text(), text);
  EXPECT_EQ(view.Runs(), ToMarks(text, c.runs));
}

// Each case's name becomes its test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTranslationTest, testing::ValuesIn(FormatCases()),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(FormatTranslation, Twice_GivesTheSameResult) {
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(std::string(c.name));
    MemoryRichTextView view;
    view.SetText(ShownText(c.headword, c.meaning));
    FormatTranslation(view, c.headword, c.foundLanguage);
    // Compares per-character attributes, not merged runs, so the second pass must reproduce every
    // byte's state exactly.
    const std::vector<CharAttributes> once = view.Attributes();
    FormatTranslation(view, c.headword, c.foundLanguage);
    EXPECT_EQ(view.Attributes(), once);
  }
}

TEST(FormatTranslation, ClearsEarlierBoldEverywhere) {
  MemoryRichTextView view;
  view.SetText("makan eat kb");
  view.SelectAll();
  view.SetSelectionBold(true);
  // "minum" does not occur, and Indonesian marks only the headword, so nothing may stay marked.
  // The bold set over the whole text beforehand must therefore be gone.
  FormatTranslation(view, "minum", FoundLanguage::Indonesian);
  EXPECT_TRUE(view.Runs().empty());
}

TEST(FormatTranslation, LabelsUseTheViewsOwnBackground) {
  // A view whose background is not white: a label must be drawn on that
  // colour, which the in-memory view records as its default.
  const Color cream = ColorFromRgbHex(0xFFFFE0);
  MemoryRichTextView view(cream);
  view.SetText("x kb (Sl)");
  FormatTranslation(view, "x", FoundLanguage::English);
  // In "x kb (Sl)" the headword is at 0, "kb" at 2, and "Sl" inside its brackets at 6. "kb"
  // carries no background, and "Sl" keeps sky blue.
  EXPECT_EQ(view.Runs(), (std::vector<Mark>{{0, 1, true, std::nullopt, std::nullopt},
                                            {2, 2, true, kBlue, std::nullopt},
                                            {6, 2, true, kMaroon, kSkyBlue}}));
}

TEST(FormatTranslation, LeavesTheTextAndUnmatchedTextAlone) {
  MemoryRichTextView view;
  view.SetText("");
  // Both an empty and a non-empty headword must leave empty text empty and unmarked.
  FormatTranslation(view, "", FoundLanguage::English);
  FormatTranslation(view, "word", FoundLanguage::English);
  EXPECT_EQ(view.Text(), "");
  EXPECT_TRUE(view.Runs().empty());
}

// An inferred meaning is grey from its "~" to the end, in either language;
// a meaning of the dictionary's own is never grey, whatever it holds.
TEST(FormatTranslation, InferredMeaningsAreGrey) {
  const Color grey = ColorFromRgbHex(0x808080);
  struct Case {
    const char* text;
    const char* headword;
    FoundLanguage language;
    std::vector<Mark> runs;
  };
  // In the first case the "~" is at 7, right after "across ", and the grey run covers the 60 bytes
  // from there to the end, unbold, while the space at 6 stays plain. In the second case the
  // trailing "takut" at 67 is split off as its own bold grey run.
  const std::vector<Case> cases = {
      {"across ~ melalui [inferred via fi yli, pl przez; 2 languages agree]",
       "across",
       FoundLanguage::English,
       {{0, 6, true, std::nullopt, std::nullopt}, {7, 60, false, grey, std::nullopt}}},
      // The headword stays bold inside the grey part.
      {"takut ~ fear [inferred via fi pelko, pl strach; 2 languages agree] takut",
       "takut",
       FoundLanguage::Indonesian,
       {{0, 5, true, std::nullopt, std::nullopt},
        {6, 61, false, grey, std::nullopt},
        {67, 5, true, grey, std::nullopt}}},
      // No evidence bracket, or the "~" not first: the dictionary's own text.
      {"x ~ takut", "x", FoundLanguage::English, {{0, 1, true, std::nullopt, std::nullopt}}},
      {"x kb takut ~ [inferred via fi a]",
       "x",
       FoundLanguage::English,
       {{0, 1, true, std::nullopt, std::nullopt}, {2, 2, true, kBlue, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MemoryRichTextView view;
    view.SetText(c.text);
    FormatTranslation(view, c.headword, c.language);
    EXPECT_EQ(view.Runs(), c.runs);
  }
}

}  // namespace
}  // namespace lexra
