/*
 * Paints the whole widget in the fill colour, then runs the paint callback over it with the
 * widget's size.
 */
#include "paint_test_support.h"

#include <QPainter>

namespace lexra::test {

void PaintedWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
  paint_(painter, size());
}

}  // namespace lexra::test
