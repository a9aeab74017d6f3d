// The owner-drawn rows of the main window's three lists.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

namespace lexra {

class SkinSource;

// One row of WordList or RelatedList: the whole rectangle filled (the
// ToolPanel bottom colour when selected, else `listBackground`), the text
// at (left + 4, top) bold when selected, clipped to the rectangle, in
// `textColor`. No focus rectangle.
void DrawListRow(QPainter& painter, const QRect& rect, const QString& text, bool selected,
                 const QColor& listBackground, const QColor& textColor, const QFont& font,
                 const SkinSource& skin);

// One row of PhraseList: even rows (phrases) bold at left + 4 on
// PhraseRowColor, odd rows (their meanings) normal weight at left + 14 on
// white; a selected row keeps weight and indent and takes the ToolPanel
// bottom colour as its fill.
void DrawPhraseRow(QPainter& painter, const QRect& rect, const QString& text, int index,
                   bool selected, const QColor& textColor, const QFont& font, const SkinSource& skin);

// Item delegates that draw a QListWidget/QListView's rows with the routines
// above. The list background is read from the view's palette (Base) at
// paint time, so recolouring the list recolours its rows.
class SkinListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  enum class Kind { WordList, PhraseList };
  SkinListDelegate(Kind kind, const SkinSource& skin, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  Kind kind_;
  const SkinSource& skin_;
};

}  // namespace lexra
