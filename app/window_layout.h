// The places of the main window's controls in its two layouts, full and
// compact, computed without any widget: the window applies the places this
// model holds to its widgets after each routine.
//
// Positions are (left, top) inside the parent: ToolPanel for the tool-row
// buttons and EditPanel, the window for everything else. Every rule reads
// fixed numbers and the places of neighbouring controls, never the screen
// or the font; the window's width never changes.
#pragma once

#include <functional>
#include <string_view>

namespace lexra {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  constexpr int right() const noexcept { return left + width; }
  constexpr int bottom() const noexcept { return top + height; }
  bool operator==(const Rect&) const = default;
};

inline constexpr int kMainWindowWidth = 354;
inline constexpr int kMainWindowCreatedHeight = 432;
inline constexpr int kFullHeight = 435;
inline constexpr int kCompactHeight = 118;

inline constexpr std::string_view kFullTranslationHint = "The translation";
inline constexpr std::string_view kCompactTranslationHint =
    "Double click to switch between full and normal compact mode";

// Every place and visibility the layout routines change, starting as the
// window creates its controls.
struct LayoutPlaces {
  int windowHeight = kMainWindowCreatedHeight;  // the width is always kMainWindowWidth
  Rect TitlePanel{0, 0, kMainWindowWidth, 29};
  Rect LanguagePanel{0, 32, 353, 33};
  Rect ToolPanel{1, 64, 353, 28};
  // In ToolPanel:
  Rect EditPanel{8, 2, 121, 22};
  Rect FindButton{132, 2, 48, 22};
  Rect ContainButton{181, 2, 22, 22};
  Rect PhraseButton{204, 2, 22, 22};
  Rect ClipboardButton{227, 2, 22, 22};
  Rect AddWordButton{248, 2, 22, 22};
  Rect OptionsButton{272, 2, 22, 22};
  Rect HelpButton{296, 2, 22, 22};
  Rect AboutButton{319, 2, 22, 22};
  // In the window:
  Rect WordsPanel{5, 91, 345, 102};
  Rect RelatedPanel{5, 194, 345, 102};
  Rect PhrasePanel{5, 297, 343, 100};
  Rect StatusLabel{3, 400, 345, 20};

  bool LanguagePanelVisible = true;
  bool WordListPanelVisible = true;
  bool WordsSplitterVisible = true;
  bool RelatedPanelVisible = true;
  bool PhrasePanelVisible = true;
  bool ContainButtonVisible = true;
  bool PhraseButtonVisible = true;
  bool StatusLabelVisible = true;
  int ModeButtonImage = 1;  // 1 in full mode, 0 in compact mode

  bool operator==(const LayoutPlaces&) const = default;
};

// The layout state of the main window and its routines. The window calls a
// routine, then puts its widgets where Places() says.
class WindowLayout {
 public:
  // `saveMode` is called with the new mode each time the mode is set (the
  // window writes "CompactMode" there), even when it does not change.
  explicit WindowLayout(std::function<void(bool compact)> saveMode = {});

  const LayoutPlaces& Places() const noexcept { return places_; }
  bool CompactMode() const noexcept { return compact_; }
  bool TranslationExpanded() const noexcept { return expanded_; }

  // Puts every control into its full-mode place; changes no visibility.
  void LayoutFull();
  // Sizes the word, related and phrase panes for the pane buttons' states,
  // then shows the related pane exactly when ContainButton is down and the
  // phrase pane exactly when PhraseButton is down.
  void LayoutPanels(bool containDown, bool phraseDown);
  // Switches to compact or full mode and saves the mode.
  void SetLayoutMode(bool compact);
  // Widens (or restores) the translation pane in compact mode; in full mode
  // only shows the status line.
  void SetTranslationExpanded(bool expanded);
  // The hint of TranslationView for the current mode.
  std::string_view TranslationHint() const noexcept;
  // The user's mode switch (title double-click, ModeButton).
  void SwitchLayoutMode(bool containDown, bool phraseDown);

 private:
  std::function<void(bool)> saveMode_;
  LayoutPlaces places_;
  bool compact_ = false;
  bool expanded_ = false;
};

}  // namespace lexra
