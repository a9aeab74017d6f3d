#include "lookup/format_translation.h"

#include <array>
#include <optional>
#include <string>

#include "data/color.h"
#include "lookup/formatting_whole_word.h"
#include "lookup/inferred_meaning.h"

namespace lexra {

namespace {

struct Label {
  std::string_view text;
  Color color;
  std::optional<Color> background;  // nullopt: the view's own background
};

// In the order they are applied.
const std::array<Label, 11> kLabels = {{
    {"kb", ColorFromRgbHex(0x0000FF), std::nullopt},
    {"kkt", ColorFromRgbHex(0x800000), std::nullopt},
    {"kki", ColorFromRgbHex(0x008000), std::nullopt},
    {"ks", ColorFromRgbHex(0xFF0000), std::nullopt},
    {"kd", ColorFromRgbHex(0xFF00FF), std::nullopt},
    {"kk", ColorFromRgbHex(0x008080), std::nullopt},
    {"Sl", ColorFromRgbHex(0x800000), ColorFromRgbHex(0xA6CAF0)},
    {"Inf", ColorFromRgbHex(0x0000FF), ColorFromRgbHex(0xC0C0C0)},
    {"RR", ColorFromRgbHex(0x0000FF), ColorFromRgbHex(0xC0C0C0)},
    {"ksam", ColorFromRgbHex(0x008000), ColorFromRgbHex(0xC0C0C0)},
    {"ksamb", ColorFromRgbHex(0x008000), ColorFromRgbHex(0xC0C0C0)},
}};

// An inferred meaning ("~ takut [inferred via ...]") is shown in grey, so it
// reads as quieter than the dictionary's own meanings.
constexpr Color kInferredColor = ColorFromRgbHex(0x808080);

// The notes marked bold after the headword's own forms.
constexpr std::array<std::string_view, 9> kNotes = {
    "j. -ries", "j. -nies", "j. -cies", "j. -ties", "j. -bies", "j. -fies", "j. -lies", "j. -men", "-kseru",
};

// Selects each whole-word occurrence of `what` in `text` (the view's text,
// fetched once) and hands it to `apply`. The search goes on one character
// after each match start, so overlapping occurrences are all found.
template <typename Apply>
void MarkEvery(RichTextView& view, std::string_view text, std::string_view what, Apply apply) {
  std::size_t from = 0;
  for (long pos = FindFormattingWholeWord(text, what, from); pos >= 0;
       pos = FindFormattingWholeWord(text, what, from)) {
    view.Select(static_cast<std::size_t>(pos), what.size());
    apply();
    from = static_cast<std::size_t>(pos) + 1;
  }
}

void MarkEveryBold(RichTextView& view, std::string_view text, std::string_view what) {
  MarkEvery(view, text, what, [&view] { view.SetSelectionBold(true); });
}

// The bold-only forms of a non-empty headword w, in the order applied;
// w- is w without its last character, w+ is w with its last character again.
std::array<std::string, 14> HeadwordForms(std::string_view w) {
  const std::string word(w);
  const std::string shorter(w.substr(0, w.size() - 1));
  const std::string longer = word + w.back();
  return {word + "ly",      std::string(1, w.front()),
          word + "ing",     word + "ings",
          word + "ed",      word + "d",
          word + "s",       longer + "ings",
          longer + "ing",   shorter + "ing",
          shorter + "ied",  shorter + "ier",
          shorter + "iest", shorter + "ily"};
}

}  // namespace

void FormatTranslation(RichTextView& view, std::string_view headword, FoundLanguage foundLanguage) {
  // The text never changes while formatting, so it is fetched once and
  // searched here; only the attributes go through the view.
  const std::string text = view.Text();

  struct Pass {
    RichTextView& view;
    explicit Pass(RichTextView& v) : view(v) { view.BeginFormatting(); }
    ~Pass() { view.EndFormatting(); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
  } pass(view);

  view.SelectAll();
  view.SetSelectionBold(false);

  if (foundLanguage == FoundLanguage::English) {
    const Color ownBackground = view.BackgroundColor();
    for (const Label& label : kLabels) {
      const Color background = label.background.value_or(ownBackground);
      MarkEvery(view, text, label.text, [&] {
        view.SetSelectionBold(true);
        view.SetSelectionTextColor(label.color);
        view.SetSelectionBackground(background);
      });
    }
    if (!headword.empty()) {
      for (const std::string& form : HeadwordForms(headword)) MarkEveryBold(view, text, form);
    }
    for (const std::string_view note : kNotes) MarkEveryBold(view, text, note);
  }

  // After the labels and forms, so no label colour shows through; before
  // the headword, which stays bold where it recurs.
  if (const std::size_t start = InferredPartStart(text, headword); start != std::string::npos) {
    view.Select(start, text.size() - start);
    view.SetSelectionTextColor(kInferredColor);
  }

  if (!headword.empty()) MarkEveryBold(view, text, headword);
}

}  // namespace lexra
