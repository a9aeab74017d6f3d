// Plain in-memory stand-ins for the main window's widgets, for the tests,
// the command-line tool and the benchmarks. (The in-memory rich-text view
// lives in lookup/memory_rich_text_view.h.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookup/lookup_views.h"

namespace lexra {

// A list that keeps its rows in a vector.
class MemoryListView final : public ListView {
 public:
  void Clear() override { rows_.clear(); }
  void Add(std::string_view row) override { rows_.emplace_back(row); }
  std::size_t Count() const override { return rows_.size(); }
  std::string Row(std::size_t i) const override { return rows_.at(i); }
  const std::vector<std::string>& Rows() const noexcept { return rows_; }

 private:
  std::vector<std::string> rows_;
};

// A list that forgets what it is given; for benchmarks, where widget work
// must not hide the lookup's own cost.
class NullListView final : public ListView {
 public:
  void Clear() override {}
  void Add(std::string_view) override {}
  std::size_t Count() const override { return 0; }
  std::string Row(std::size_t) const override { return {}; }
};

// A rich-text view that keeps nothing (benchmarks).
class NullRichTextView final : public RichTextView {
 public:
  std::string Text() const override { return {}; }
  void SetText(std::string_view) override {}
  void Clear() override {}
  Color BackgroundColor() const override { return kWhite; }
  void SelectAll() override {}
  void Select(std::size_t, std::size_t) override {}
  void SetSelectionBold(bool) override {}
  void SetSelectionTextColor(Color) override {}
  void SetSelectionBackground(Color) override {}
  long Find(std::string_view, std::size_t) const override { return -1; }
};

class MemoryStatusLine final : public StatusLine {
 public:
  void SetText(std::string_view text) override { text_ = text; }
  std::string Text() const override { return text_; }

 private:
  std::string text_;
};

// Inputs held as plain fields.
class MemoryLookupInputs final : public LookupInputs {
 public:
  LookupDirection Direction() const override { return direction; }
  bool PhraseButtonDown() const override { return phraseButtonDown; }
  std::string WordEditText() const override { return wordEditText; }
  const Settings& CurrentSettings() const override { return settings; }

  LookupDirection direction = LookupDirection::Automatic;
  bool phraseButtonDown = false;
  std::string wordEditText;
  Settings settings;
};

}  // namespace lexra
