// The Qt views of the lookup against the same checks as the in-memory ones.
#include "app/qt_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <cstdlib>

#include "lookup/format_translation.h"
#include "lookup/memory_rich_text_view.h"
#include "lookup/view_conformance.h"

namespace lexra {
namespace {

// The Qt rich-text view over a QTextEdit must pass the same shared conformance checks as the
// in-memory view.
TEST(QtRichTextViewTest, Conforms) {
  QTextEdit edit;
  QtRichTextView view(edit);
  test::ExpectViewConforms(view);
}

// The attributes of each character as the document holds them, in the
// in-memory view's terms.
std::vector<CharAttributes> DocumentAttributes(QTextEdit& edit, Color ownBackground) {
  // Walks every block and every fragment in document order. Each fragment has a single character
  // format, so its attributes are pushed once for each of its characters, which gives one entry
  // per character.
  std::vector<CharAttributes> out;
  QTextDocument* doc = edit.document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      CharAttributes a;
      // Any weight at or above QFont::Bold counts as bold; lighter weights stay plain.
      a.bold = format.fontWeight() >= QFont::Bold;
      // A colour is recorded only when the format sets its own foreground; otherwise the attribute
      // keeps its default.
      if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = format.foreground().color();
        a.color = MakeColor(c.red(), c.green(), c.blue());
      }
      if (format.hasProperty(QTextFormat::BackgroundBrush)) {
        const QColor c = format.background().color();
        const Color bg = MakeColor(c.red(), c.green(), c.blue());
        // A background equal to the view's own background counts as no background. This lets the
        // result match a MemoryRichTextView built with the same BackgroundColor().
        if (bg != ownBackground) a.background = bg;
      }
      for (int i = 0; i < fragment.length(); ++i) out.push_back(a);
    }
  }
  return out;
}

TEST(QtRichTextViewTest, FormatTranslation_MarksTheSameCharactersAsTheMemoryView) {
  const std::string texts[] = {
      "run kkt 1 berlari (to move fast) 2 menjalankan; runs, running kb lari r",
      "happy ks bahagia; happier happiest happily j. -ries Sl Inf",
      "kk kkt kki ks kd ksam ksamb RR -kseru caf\xE9 \xA0kb",
  };
  const char* headwords[] = {"run", "happy", "kb"};
  QTextEdit edit;
  QtRichTextView view(edit);
  // Covers three texts, each under both languages. Each time, a fresh memory view and the reused
  // Qt view get the same text, headword and language, so earlier formatting must not leak into the
  // next case.
  for (int i = 0; i < 3; ++i) {
    for (FoundLanguage language : {FoundLanguage::English, FoundLanguage::Indonesian}) {
      MemoryRichTextView memory(view.BackgroundColor());
      memory.SetText(texts[i]);
      FormatTranslation(memory, headwords[i], language);
      view.SetText(texts[i]);
      FormatTranslation(view, headwords[i], language);
      EXPECT_EQ(DocumentAttributes(edit, view.BackgroundColor()), memory.Attributes()) << texts[i];
      // Formatting changes only attributes: the text, non-ASCII bytes included, comes back byte
      // for byte.
      EXPECT_EQ(view.Text(), texts[i]);
    }
  }
  // A new text is plain again.
  view.SetText("plain kb");
  // Setting new text after formatting clears it, so every character has default attributes again.
  for (const CharAttributes& a : DocumentAttributes(edit, view.BackgroundColor()))
    EXPECT_EQ(a, CharAttributes{});
}

// Row gives back the added bytes unchanged, while the widget item holds them converted to the
// QString built from the UTF-8 literal.
TEST(QtListViewTest, RowsRoundTripAndClearEmitsNoSelectionChange) {
  QListWidget list;
  QtListView view(list);
  view.Add("walk");
  view.Add("caf\xE9 \x80");
  EXPECT_EQ(view.Count(), 2u);
  EXPECT_EQ(view.Row(1), "caf\xE9 \x80");
  EXPECT_EQ(list.item(1)->text(), QString::fromUtf8("caf\u00E9 \u20AC"));
  // A current row exists before Clear. The counter, connected afterwards, shows that Clear removes
  // the rows without emitting itemSelectionChanged.
  list.setCurrentRow(1);
  int changes = 0;
  QObject::connect(&list, &QListWidget::itemSelectionChanged, [&] { ++changes; });
  view.Clear();
  EXPECT_EQ(view.Count(), 0u);
  EXPECT_EQ(changes, 0);
}

TEST(QtStatusLineTest, TextRoundTrips) {
  QLabel label;
  int changed = 0;
  // The callback counts changes; a single SetText must fire it exactly once.
  QtStatusLine status(label, [&] { ++changed; });
  status.SetText(" English word (2 Phrase)");
  EXPECT_EQ(status.Text(), " English word (2 Phrase)");
  EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace lexra

int main(int argc, char** argv) {
  // Uses the offscreen platform so the tests need no display, unless the environment already picks
  // a platform. QApplication must exist before any widget is made.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
