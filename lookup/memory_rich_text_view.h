// A rich-text view held in memory: the tests' and the command-line tools'
// stand-in for the window's rich-text controls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/color.h"
#include "lookup/rich_text_view.h"

namespace lexra {

// The attributes of one character. nullopt stands for the view's default:
// the default text colour, or the view's own background colour.
struct CharAttributes {
  bool bold = false;
  std::optional<Color> color;
  std::optional<Color> background;

  bool operator==(const CharAttributes&) const = default;
};

// A maximal run of characters that share the same attributes.
struct Mark {
  std::size_t start = 0;
  std::size_t length = 0;
  bool bold = false;
  std::optional<Color> color;
  std::optional<Color> background;

  bool operator==(const Mark&) const = default;
};

// Keeps the text with one CharAttributes per character and a selection.
// A selection background equal to the view's own BackgroundColor() is
// recorded as nullopt, so a label drawn on the view's background reads the
// same as an unmarked character there (and reports a null background).
// Find is the default one: the whole-word rule on Text().
class MemoryRichTextView : public RichTextView {
 public:
  explicit MemoryRichTextView(Color background = kWhite) : background_(background) {}

  std::string Text() const override { return text_; }
  // Replaces the text with plain characters and selects nothing at its start.
  void SetText(std::string_view text) override;
  void Clear() override { SetText({}); }
  Color BackgroundColor() const override { return background_; }
  // Changes the view's own background; characters recorded with the default
  // background (nullopt) follow it.
  void SetBackgroundColor(Color color) noexcept { background_ = color; }

  void SelectAll() override;
  // Selects `length` characters from `start`, both cut to the text's end.
  void Select(std::size_t start, std::size_t length) override;
  void SetSelectionBold(bool bold) override;
  void SetSelectionTextColor(Color color) override;
  void SetSelectionBackground(Color color) override;

  std::size_t SelectionStart() const noexcept { return selStart_; }
  std::size_t SelectionLength() const noexcept { return selLength_; }

  // One entry per character of Text().
  const std::vector<CharAttributes>& Attributes() const noexcept { return attributes_; }

  // The maximal runs of equal attributes in text order, plain runs (not
  // bold, default colour, default background) left out.
  std::vector<Mark> Runs() const;

 private:
  template <typename Apply>
  void ForSelection(Apply apply);

  std::string text_;
  std::vector<CharAttributes> attributes_;
  Color background_;
  std::size_t selStart_ = 0;
  std::size_t selLength_ = 0;
};

}  // namespace lexra
