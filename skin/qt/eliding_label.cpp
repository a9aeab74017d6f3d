/*
 * Elides the text on the right when it is wider than the contents rectangle less the margin; a
 * text that fits is painted by QLabel unchanged.
 */
#include "skin/qt/eliding_label.h"

#include <QPainter>
#include <QStyle>

namespace lexra {

QRect ElidingLabel::TextRect() const {
  const int m = margin();
  return contentsRect().adjusted(m, m, -m, -m);
}

QString ElidingLabel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, TextRect().width());
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
  const QString shown = shownText();
  if (shown == text()) {
    QLabel::paintEvent(event);
    return;
  }
  // QFrame draws only the frame, so the full text never appears under the shortened one.
  QFrame::paintEvent(event);  // the edge only
  QPainter painter(this);
  style()->drawItemText(&painter, TextRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                        palette(), isEnabled(), shown, foregroundRole());
}

}  // namespace lexra
