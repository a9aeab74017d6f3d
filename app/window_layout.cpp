/*
 * Computes control rectangles and visibility flags into places_, which the window then applies.
 * LayoutFull chains the full-mode places left to right from EditPanel and top to bottom from
 * TitlePanel. LayoutPanels resizes the three panes for the two pane buttons, and SetLayoutMode
 * hides the full-only controls and moves the rest into the short compact window.
 * SetTranslationExpanded widens the pane in compact mode. SwitchLayoutMode runs mode, expansion
 * and panes in that order, each building on the last.
 */
#include "app/window_layout.h"

#include <utility>

namespace lexra {

WindowLayout::WindowLayout(std::function<void(bool)> saveMode) : saveMode_(std::move(saveMode)) {}

void WindowLayout::LayoutFull() {
  LayoutPlaces& p = places_;
  const int width = kMainWindowWidth;
  p.windowHeight = kFullHeight;
  // LanguagePanel starts 4 above TitlePanel's bottom (29 - 4 = 25), overlapping the title band;
  // its width is 354 - 6 = 348.
  p.LanguagePanel = {3, p.TitlePanel.bottom() - 4, width - 6, 32};
  p.ToolPanel = {p.LanguagePanel.left, p.LanguagePanel.bottom(), p.LanguagePanel.width, 32};
  // EditPanel keeps its height; left 5 plus width 109 puts its right edge at 114, so FindButton
  // starts at 116 and ContainButton at 116 + 48 + 10 = 174.
  p.EditPanel = {5, 6, 109, p.EditPanel.height};
  p.FindButton = {p.EditPanel.right() + 2, p.EditPanel.top, p.FindButton.width, 22};
  p.ContainButton = {p.FindButton.right() + 10, p.FindButton.top, p.ContainButton.width, p.FindButton.height};
  p.PhraseButton = {p.ContainButton.right() + 1, p.FindButton.top, p.PhraseButton.width, p.FindButton.height};
  p.ClipboardButton = {p.PhraseButton.right() + 1, p.FindButton.top, p.ClipboardButton.width,
                       p.FindButton.height};
  p.AddWordButton = {p.ClipboardButton.right() + 10, p.FindButton.top, p.AddWordButton.width,
                     p.FindButton.height};
  p.OptionsButton = {p.AddWordButton.right() + 1, p.EditPanel.top, p.OptionsButton.width,
                     p.FindButton.height};
  p.HelpButton = {p.OptionsButton.right() + 1, p.EditPanel.top, p.HelpButton.width, p.FindButton.height};
  p.AboutButton = {p.HelpButton.right() + 1, p.FindButton.top, p.AboutButton.width, p.FindButton.height};
  // The panes stack down from ToolPanel's bottom at 25 + 32 + 32 = 89: words 95 to 197, related
  // 199 to 301, phrase 303 to 403, status from 407, inside the 435 height.
  p.WordsPanel = {8, p.ToolPanel.bottom() + 6, width - 16, 102};
  p.RelatedPanel = {p.WordsPanel.left, p.WordsPanel.bottom() + 2, p.WordsPanel.width, p.WordsPanel.height};
  p.PhrasePanel = {p.WordsPanel.left, p.RelatedPanel.bottom() + 2, p.WordsPanel.width, 100};
  p.StatusLabel = {p.WordsPanel.left, p.PhrasePanel.bottom() + 4, p.WordsPanel.width, p.StatusLabel.height};
}

void WindowLayout::LayoutPanels(bool containDown, bool phraseDown) {
  LayoutPlaces& p = places_;
  // Two passes, one keyed on each button; the second repeats what the first
  // settled where both agree, which keeps every combination's outcome the
  // same whatever the panes' places were before.
  if (containDown) {
    if (phraseDown) {
      LayoutFull();
    } else {
      // Contain only: the words and related panes split the column as 153 + 2 + 153 = 308.
      p.WordsPanel.height = 153;
      p.RelatedPanel.top = p.WordsPanel.bottom() + 2;
      p.RelatedPanel.height = 153;
    }
  } else if (phraseDown) {
    p.PhrasePanel.top = p.WordsPanel.bottom() + 2;
    // Phrase only: the phrase pane is placed after the words pane at whatever height that pane has
    // now; the second pass first sets it to 102, giving 102 + 2 + 204 = 308.
    p.PhrasePanel.height = 204;
  } else {
    // Neither button: the words pane alone fills 308 = 102 + 2 + 102 + 2 + 100, the height of all
    // three full-mode panes and their gaps.
    p.WordsPanel.height = 308;
  }

  if (phraseDown) {
    if (containDown) {
      LayoutFull();
    } else {
      // The words pane is reset here because the first pass left it at its earlier height; without
      // this, phrase-only after neither-button would keep 308 and push the phrase pane below the
      // window.
      p.WordsPanel.height = 102;
      p.PhrasePanel.top = p.WordsPanel.bottom() + 2;
      p.PhrasePanel.height = 204;
    }
  } else if (containDown) {
    p.WordsPanel.height = 153;
    p.RelatedPanel.top = p.WordsPanel.bottom() + 2;
    p.RelatedPanel.height = 153;
  } else {
    p.WordsPanel.height = 308;
  }

  // The visibility flags are set after both passes, so they follow the buttons even when
  // LayoutFull ran.
  p.RelatedPanelVisible = containDown;
  p.PhrasePanelVisible = phraseDown;
}

void WindowLayout::SetLayoutMode(bool compact) {
  LayoutPlaces& p = places_;
  compact_ = compact;
  const bool full = !compact;
  p.LanguagePanelVisible = full;
  p.WordListPanelVisible = full;
  p.RelatedPanelVisible = full;
  p.PhrasePanelVisible = full;
  p.ContainButtonVisible = full;
  p.PhraseButtonVisible = full;
  p.WordsSplitterVisible = full;
  // saveMode_ is called before any place changes, and also when the mode is unchanged.
  if (saveMode_) saveMode_(compact);
  if (full) {
    p.ModeButtonImage = 1;
    LayoutFull();
    return;
  }
  // In compact mode ToolPanel becomes 118 - 35 = 83 high at top 32, a column beside the
  // translation pane.
  p.windowHeight = kCompactHeight;
  p.ToolPanel.height = p.windowHeight - 35;
  p.ToolPanel.top = 32;
  p.ModeButtonImage = 0;
  p.EditPanel.top = 3;
  p.EditPanel.width = 90;
  p.ClipboardButton.left = p.EditPanel.left;
  // With EditPanel's height of 22, the button row goes to 3 + 22 + 4 = 29.
  p.ClipboardButton.top = p.EditPanel.bottom() + 4;
  p.OptionsButton.top = p.ClipboardButton.top;
  p.OptionsButton.left = p.ClipboardButton.right() + 1;
  p.HelpButton.top = p.ClipboardButton.top;
  p.HelpButton.left = p.OptionsButton.right();
  p.AboutButton.top = p.ClipboardButton.top;
  p.AboutButton.left = p.HelpButton.right();
  // The words pane moves right of the tool column: from 102 to 347 across, and 34 to 111 down.
  p.WordsPanel = {102, 34, 245, 77};
  p.StatusLabel.width = p.EditPanel.width;
  p.StatusLabel.top = 90;
}

void WindowLayout::SetTranslationExpanded(bool expanded) {
  LayoutPlaces& p = places_;
  // In full mode expanded_ is not touched, so a compact expansion is still there when compact mode
  // returns.
  if (!compact_) {
    p.StatusLabelVisible = true;
    return;
  }
  if (expanded) {
    p.WordsPanel.left = 7;
    // Expanded, the pane spans 7 to 347, 354 - 14 wide, and covers the status line, which is
    // therefore hidden.
    p.WordsPanel.width = kMainWindowWidth - 14;
    p.StatusLabelVisible = false;
  } else {
    p.WordsPanel = {102, 34, 245, 77};
    p.StatusLabelVisible = true;
  }
  expanded_ = expanded;
}

std::string_view WindowLayout::TranslationHint() const noexcept {
  return compact_ ? kCompactTranslationHint : kFullTranslationHint;
}

void WindowLayout::SwitchLayoutMode(bool containDown, bool phraseDown) {
  // The mode toggles first, then the stored expansion is reapplied; in full mode the panes are
  // then resized for the buttons, because LayoutFull inside SetLayoutMode reset all three panes to
  // 102, 102 and 100.
  SetLayoutMode(!compact_);
  SetTranslationExpanded(expanded_);
  if (!compact_) LayoutPanels(containDown, phraseDown);
}

}  // namespace lexra
