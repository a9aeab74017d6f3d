/*
 * Pins down the in-memory rich text view that the formatting tests read. SetText resets attributes
 * and selection, and Select cuts the selection to the text end. Runs merges equal neighbours and
 * leaves plain bytes out. A background equal to the view's own is stored as no background.
 */
#include "lookup/memory_rich_text_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "lookup/mark_printing.h"

namespace lexra {
namespace {

constexpr Color kRed = ColorFromRgbHex(0xFF0000);
constexpr Color kSilver = ColorFromRgbHex(0xC0C0C0);
constexpr Color kCream = ColorFromRgbHex(0xFFFFE0);

TEST(MemoryRichTextView, SetText_StartsPlainWithEmptySelection) {
  MemoryRichTextView view;
  view.SetText("abc");
  view.SelectAll();
  view.SetSelectionBold(true);
  view.SetText("defg");
  // The bold set on "abc" does not carry over: all four bytes of "defg" hold default attributes.
  EXPECT_EQ(view.Attributes(), std::vector<CharAttributes>(4));
  EXPECT_TRUE(view.Runs().empty());
  EXPECT_EQ(view.SelectionStart(), 0u);
  EXPECT_EQ(view.SelectionLength(), 0u);
}

TEST(MemoryRichTextView, Select_CutsToTheTextEnd) {
  MemoryRichTextView view;
  view.SetText("abcd");
  view.Select(2, 10);
  EXPECT_EQ(view.SelectionStart(), 2u);
  EXPECT_EQ(view.SelectionLength(), 2u);
  view.SetSelectionBold(true);
  // Start 9 is cut to the text end, 4, and the length to 0, so the colour set below has nothing to
  // apply to.
  view.Select(9, 1);
  EXPECT_EQ(view.SelectionStart(), 4u);
  EXPECT_EQ(view.SelectionLength(), 0u);
  view.SetSelectionTextColor(kRed);  // nothing selected: no change
  EXPECT_EQ(view.Runs(), (std::vector<Mark>{{2, 2, true, std::nullopt, std::nullopt}}));
}

TEST(MemoryRichTextView, Runs_MergeEqualNeighboursAndLeavePlainOut) {
  MemoryRichTextView view;
  view.SetText("aabbccddee");
  view.Select(0, 4);
  view.SetSelectionBold(true);
  view.Select(2, 2);
  view.SetSelectionTextColor(kRed);
  view.Select(6, 2);
  view.SetSelectionBackground(kSilver);
  view.Select(8, 2);
  view.SetSelectionBold(true);
  view.SetSelectionBold(false);  // cleared again: plain
  // Bytes 0-1 and 2-3 differ only in colour, so they stay two runs. Bytes 4-5 were never touched
  // and 8-9 ended plain, so neither is listed. Bytes 6-7 carry a background without bold.
  EXPECT_EQ(view.Runs(), (std::vector<Mark>{{0, 2, true, std::nullopt, std::nullopt},
                                            {2, 2, true, kRed, std::nullopt},
                                            {6, 2, false, std::nullopt, kSilver}}));
}

TEST(MemoryRichTextView, SelectionBackground_OwnColourIsRecordedAsDefault) {
  MemoryRichTextView view(kCream);
  view.SetText("ab");
  view.Select(0, 1);
  view.SetSelectionBackground(kCream);
  view.Select(1, 1);
  view.SetSelectionBackground(kWhite);
  EXPECT_EQ(view.Attributes()[0].background, std::nullopt);
  EXPECT_EQ(view.Attributes()[1].background, kWhite);

  // Once white is the view's own background, setting white on a byte stores it as no background.
  view.SetBackgroundColor(kWhite);
  EXPECT_EQ(view.BackgroundColor(), kWhite);
  view.Select(1, 1);
  view.SetSelectionBackground(kWhite);
  EXPECT_EQ(view.Attributes()[1].background, std::nullopt);
}

TEST(MemoryRichTextView, DefaultBackgroundIsWhite) {
  EXPECT_EQ(MemoryRichTextView().BackgroundColor(), kWhite);
}

}  // namespace
}  // namespace lexra
