#include "skin/qt/list_rows.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include "skin/qt/skin_state.h"

namespace lexra {

namespace {

QFont WithWeight(QFont font, bool bold) {
  font.setBold(bold);
  return font;
}

// The whole rectangle in `fill`, then the text with its top-left corner at
// (left + indent, top), clipped to the rectangle.
void FillAndDrawText(QPainter& painter, const QRect& rect, const QString& text, const QColor& fill,
                     int indent, const QColor& textColor, const QFont& font) {
  painter.save();
  painter.fillRect(rect, fill);
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setFont(font);
  painter.setPen(textColor);
  const QFontMetrics metrics(font);
  painter.drawText(QPoint(rect.left() + indent, rect.top() + metrics.ascent()), text);
  painter.restore();
}

constexpr int kListIndent = 4;
constexpr int kMeaningIndent = 14;

}  // namespace

void DrawListRow(QPainter& painter, const QRect& rect, const QString& text, bool selected,
                 const QColor& listBackground, const QColor& textColor, const QFont& font,
                 const SkinSource& skin) {
  const QColor fill = selected ? ToQColor(skin.CurrentSkin().colors.ToolPanelBottom) : listBackground;
  FillAndDrawText(painter, rect, text, fill, kListIndent, textColor, WithWeight(font, selected));
}

void DrawPhraseRow(QPainter& painter, const QRect& rect, const QString& text, int index,
                   bool selected, const QColor& textColor, const QFont& font, const SkinSource& skin) {
  const SkinColors& colors = skin.CurrentSkin().colors;
  const bool phrase = index % 2 == 0;  // even rows hold phrases, odd rows their meanings
  QColor fill;
  if (selected) {
    fill = ToQColor(colors.ToolPanelBottom);
  } else {
    fill = phrase ? ToQColor(colors.PhraseRowColor) : QColor(Qt::white);
  }
  FillAndDrawText(painter, rect, text, fill, phrase ? kListIndent : kMeaningIndent, textColor,
                  WithWeight(font, phrase));
}

SkinListDelegate::SkinListDelegate(Kind kind, const SkinSource& skin, QObject* parent)
    : QStyledItemDelegate(parent), kind_(kind), skin_(skin) {}

void SkinListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  // The view's own palette, read now, so a recoloured list draws its rows
  // in the new colours.
  const QPalette palette = option.widget != nullptr ? option.widget->palette() : option.palette;
  const QColor textColor = palette.color(QPalette::Text);
  const QFont font = option.widget != nullptr ? option.widget->font() : option.font;
  if (kind_ == Kind::PhraseList) {
    DrawPhraseRow(*painter, option.rect, text, index.row(), selected, textColor, font, skin_);
  } else {
    DrawListRow(*painter, option.rect, text, selected, palette.color(QPalette::Base), textColor, font,
                skin_);
  }
}

QSize SkinListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFont font = option.widget != nullptr ? option.widget->font() : option.font;
  // One line of the bold face, which is never shorter than the normal one;
  // wide enough for the text at its indent.
  const QFontMetrics bold(WithWeight(font, true));
  const bool meaning = kind_ == Kind::PhraseList && index.row() % 2 == 1;
  const int indent = meaning ? kMeaningIndent : kListIndent;
  return QSize(indent + bold.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + kListIndent,
               bold.height());
}

}  // namespace lexra
