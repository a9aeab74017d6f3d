/*
 * Checks WindowLayout's rectangles and visibility flags for full mode, for each combination of the
 * two pane buttons, for compact mode and for the widened translation, reading everything back
 * through Places(). The fixture gives the layout a callback that appends each saved compact flag
 * to saved_, so tests can see which calls save the mode and with what value. Full-mode tests call
 * LayoutFull before LayoutPanels, and the mode switches start from that state.
 */
#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace lexra {

// Lets gtest print a Rect in failure messages as its top-left corner and size; it sits in
// namespace lexra so argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << "), " << r.width << " x " << r.height;
}

namespace {

class WindowLayoutTest : public ::testing::Test {
 protected:
  // Each call of the save callback leaves its compact value in saved_, in call order.
  WindowLayout layout_{[this](bool compact) { saved_.push_back(compact); }};
  std::vector<bool> saved_;
};

TEST_F(WindowLayoutTest, LayoutFull_PutsEveryControlInItsFullModePlace) {
  layout_.LayoutFull();
  const LayoutPlaces& p = layout_.Places();
  EXPECT_EQ(p.windowHeight, 435);
  // Rects read left, top, width, height; below the tool panel the panes stack with 2-pixel gaps:
  // words 95 + 102 = 197, related from 199 to 301, phrases from 303 to 403, then the status line
  // at 407.
  EXPECT_EQ(p.TitlePanel, (Rect{0, 0, 354, 29}));
  EXPECT_EQ(p.LanguagePanel, (Rect{3, 25, 348, 32}));
  EXPECT_EQ(p.ToolPanel, (Rect{3, 57, 348, 32}));
  EXPECT_EQ(p.EditPanel, (Rect{5, 6, 109, 22}));
  EXPECT_EQ(p.FindButton, (Rect{116, 6, 48, 22}));
  EXPECT_EQ(p.ContainButton, (Rect{174, 6, 22, 22}));
  EXPECT_EQ(p.PhraseButton, (Rect{197, 6, 22, 22}));
  EXPECT_EQ(p.ClipboardButton, (Rect{220, 6, 22, 22}));
  EXPECT_EQ(p.AddWordButton, (Rect{252, 6, 22, 22}));
  EXPECT_EQ(p.OptionsButton, (Rect{275, 6, 22, 22}));
  EXPECT_EQ(p.HelpButton, (Rect{298, 6, 22, 22}));
  EXPECT_EQ(p.AboutButton, (Rect{321, 6, 22, 22}));
  EXPECT_EQ(p.WordsPanel, (Rect{8, 95, 338, 102}));
  EXPECT_EQ(p.RelatedPanel, (Rect{8, 199, 338, 102}));
  EXPECT_EQ(p.PhrasePanel, (Rect{8, 303, 338, 100}));
  EXPECT_EQ(p.StatusLabel, (Rect{8, 407, 338, 20}));
  // Visibility is not LayoutFull's business.
  EXPECT_TRUE(p.RelatedPanelVisible);
  EXPECT_TRUE(p.PhrasePanelVisible);
  // LayoutFull alone saves nothing.
  EXPECT_TRUE(saved_.empty());
}

// One row per pane-button combination: the words panel height and where the related and phrase
// panels go when shown.
struct PanesCase {
  bool contain;
  bool phrase;
  int wordsHeight;
  Rect related;  // meaningful only when shown
  Rect phrasePanel;
};

TEST_F(WindowLayoutTest, LayoutPanels_EveryButtonCombination_MatchesItsTable) {
  // Hidden panes give their room to those above: with only the related pane, words 153 and related
  // 250 + 153 = 403; with only phrases, 199 + 204 = 403; with neither, 95 + 308 = 403.
  const PanesCase cases[] = {
      {true, true, 102, {8, 199, 338, 102}, {8, 303, 338, 100}},
      {true, false, 153, {8, 250, 338, 153}, {}},
      {false, true, 102, {}, {8, 199, 338, 204}},
      {false, false, 308, {}, {}},
  };
  // Each combination reached from each other one (and from the start) ends
  // in the same places.
  for (const PanesCase& from : cases) {
    for (const PanesCase& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "from " << from.contain << from.phrase << " to " << c.contain << c.phrase);
      // LayoutFull resets the places, then two LayoutPanels calls show that the result depends
      // only on the last combination, not on the one before it.
      layout_.LayoutFull();
      layout_.LayoutPanels(from.contain, from.phrase);
      layout_.LayoutPanels(c.contain, c.phrase);
      const LayoutPlaces& p = layout_.Places();
      EXPECT_EQ(p.windowHeight, 435);
      EXPECT_EQ(p.WordsPanel, (Rect{8, 95, 338, c.wordsHeight}));
      EXPECT_EQ(p.RelatedPanelVisible, c.contain);
      EXPECT_EQ(p.PhrasePanelVisible, c.phrase);
      if (c.contain) {
        EXPECT_EQ(p.RelatedPanel, c.related);
      }
      if (c.phrase) {
        EXPECT_EQ(p.PhrasePanel, c.phrasePanel);
      }
      // Every combination ends 4 pixels above the status line.
      const int bottom = c.phrase    ? p.PhrasePanel.bottom()
                         : c.contain ? p.RelatedPanel.bottom()
                                     : p.WordsPanel.bottom();
      // The test takes bottom() as top plus height, so every row must end at 403, for example 303
      // + 100 for the phrase panel.
      EXPECT_EQ(bottom, 403);
      EXPECT_EQ(p.StatusLabel, (Rect{8, 407, 338, 20}));
    }
  }
}

TEST_F(WindowLayoutTest, SetLayoutMode_Compact_ShrinksAndHidesAndSaves) {
  layout_.LayoutFull();
  layout_.LayoutPanels(true, true);
  // Compact mode brings the window to 118 pixels and puts the clipboard, options, help and about
  // buttons in one row under the edit panel, while FindButton and AddWordButton stay where full
  // mode put them.
  layout_.SetLayoutMode(true);
  const LayoutPlaces& p = layout_.Places();
  EXPECT_TRUE(layout_.CompactMode());
  EXPECT_EQ(p.windowHeight, 118);
  EXPECT_EQ(p.ToolPanel, (Rect{3, 32, 348, 83}));
  EXPECT_EQ(p.ModeButtonImage, 0);
  EXPECT_EQ(p.EditPanel, (Rect{5, 3, 90, 22}));
  EXPECT_EQ(p.ClipboardButton, (Rect{5, 29, 22, 22}));
  EXPECT_EQ(p.OptionsButton, (Rect{28, 29, 22, 22}));
  EXPECT_EQ(p.HelpButton, (Rect{50, 29, 22, 22}));
  EXPECT_EQ(p.AboutButton, (Rect{72, 29, 22, 22}));
  EXPECT_EQ(p.WordsPanel, (Rect{102, 34, 245, 77}));
  EXPECT_EQ(p.StatusLabel, (Rect{8, 90, 90, 20}));
  // FindButton and AddWordButton keep their full-mode places.
  EXPECT_EQ(p.FindButton, (Rect{116, 6, 48, 22}));
  EXPECT_EQ(p.AddWordButton, (Rect{252, 6, 22, 22}));
  for (bool visible :
       {p.LanguagePanelVisible, p.WordListPanelVisible, p.RelatedPanelVisible, p.PhrasePanelVisible,
        p.ContainButtonVisible, p.PhraseButtonVisible, p.WordsSplitterVisible}) {
    EXPECT_FALSE(visible);
  }
  EXPECT_TRUE(p.StatusLabelVisible);
  EXPECT_EQ(layout_.TranslationHint(), kCompactTranslationHint);
  // One SetLayoutMode call saves once, with the new mode.
  EXPECT_EQ(saved_, std::vector<bool>{true});
}

TEST_F(WindowLayoutTest, SetLayoutMode_EverySwitch_SavesTheModeEvenWhenUnchanged) {
  // Each call saves, repeats included; SwitchLayoutMode toggles from compact back to full here and
  // so saves false.
  layout_.SetLayoutMode(false);
  layout_.SetLayoutMode(true);
  layout_.SetLayoutMode(true);
  layout_.SwitchLayoutMode(false, false);
  EXPECT_EQ(saved_, (std::vector<bool>{false, true, true, false}));
}

TEST_F(WindowLayoutTest, SwitchLayoutMode_FullCompactFull_RestoresEveryPlaceAndPane) {
  for (const auto& [contain, phrase] :
       {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
    // reference never leaves full mode, so its places are what a full-compact-full round trip must
    // restore, pane flags included.
    WindowLayout reference;
    reference.LayoutFull();
    reference.LayoutPanels(contain, phrase);

    layout_.LayoutFull();
    layout_.LayoutPanels(contain, phrase);
    layout_.SwitchLayoutMode(contain, phrase);
    EXPECT_TRUE(layout_.CompactMode());
    layout_.SwitchLayoutMode(contain, phrase);
    EXPECT_FALSE(layout_.CompactMode());
    LayoutPlaces expected = reference.Places();
    EXPECT_EQ(layout_.Places(), expected) << contain << phrase;
    EXPECT_EQ(layout_.TranslationHint(), kFullTranslationHint);
  }
}

// Widening moves the words panel from x 102 to 7 and from 245 to 340 wide, keeping its right edge
// at 347, and hides the status line; turning it off restores both.
TEST_F(WindowLayoutTest, SetTranslationExpanded_InCompactMode_WidensAndHidesTheStatusLine) {
  layout_.LayoutFull();
  layout_.SetLayoutMode(true);
  layout_.SetTranslationExpanded(true);
  EXPECT_EQ(layout_.Places().WordsPanel, (Rect{7, 34, 340, 77}));
  EXPECT_FALSE(layout_.Places().StatusLabelVisible);
  EXPECT_TRUE(layout_.TranslationExpanded());
  layout_.SetTranslationExpanded(false);
  EXPECT_EQ(layout_.Places().WordsPanel, (Rect{102, 34, 245, 77}));
  EXPECT_TRUE(layout_.Places().StatusLabelVisible);
  EXPECT_FALSE(layout_.TranslationExpanded());
}

// In full mode every place stays as it was and the widened flag is not set.
TEST_F(WindowLayoutTest, SetTranslationExpanded_InFullMode_ChangesNothingButTheStatusLine) {
  layout_.LayoutFull();
  layout_.LayoutPanels(true, true);
  const LayoutPlaces before = layout_.Places();
  layout_.SetTranslationExpanded(true);
  EXPECT_EQ(layout_.Places(), before);
  EXPECT_FALSE(layout_.TranslationExpanded());
}

TEST_F(WindowLayoutTest, SwitchLayoutMode_WidenedTranslation_ComesBackWidened) {
  layout_.LayoutFull();
  layout_.LayoutPanels(false, true);
  // The widened flag survives a switch to full mode, where the words panel and status line take
  // their full places, and is applied again on the way back to compact.
  layout_.SwitchLayoutMode(false, true);
  layout_.SetTranslationExpanded(true);
  layout_.SwitchLayoutMode(false, true);  // to full: status line shown again
  EXPECT_TRUE(layout_.Places().StatusLabelVisible);
  EXPECT_EQ(layout_.Places().WordsPanel, (Rect{8, 95, 338, 102}));
  EXPECT_TRUE(layout_.TranslationExpanded());
  layout_.SwitchLayoutMode(false, true);  // back to compact
  EXPECT_EQ(layout_.Places().WordsPanel, (Rect{7, 34, 340, 77}));
  EXPECT_FALSE(layout_.Places().StatusLabelVisible);
}

}  // namespace
}  // namespace lexra
