#include "skin/qt/gradient_panel.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "skin/qt/accessibility.h"
#include "skin/qt/skin_state.h"
#include "skin/skin_colors.h"

namespace lexra {

GradientPanel::GradientPanel(Color top, Color bottom, QWidget* parent)
    : QWidget(parent), top_(top), bottom_(bottom) {
  // Every row is filled, so nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  InstallAccessibleFactory();
}

void GradientPanel::setTopColor(Color color) { setColors(color, bottom_); }

void GradientPanel::setBottomColor(Color color) { setColors(top_, color); }

void GradientPanel::setColors(Color top, Color bottom) {
  if (top == top_ && bottom == bottom_) return;
  top_ = top;
  bottom_ = bottom;
  update();
}

void GradientPanel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const int h = height();
  const int w = width();
  const QRect dirty = event->rect();
  // Rows are in logical pixels and filled whole, so a high-density screen
  // shows each row as a band of identical device rows.
  for (int row = std::max(0, dirty.top()); row <= std::min(h - 1, dirty.bottom()); ++row) {
    painter.fillRect(QRect(0, row, w, 1), ToQColor(GradientRow(top_, bottom_, row, h)));
  }
}

}  // namespace lexra
