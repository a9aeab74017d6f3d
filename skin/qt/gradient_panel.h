// A panel filled with a vertical gradient, one colour per pixel row: row e
// of a panel h rows high gets top + e * (bottom - top) / h per channel,
// truncated toward zero (GradientRow of the skin core). No dithering, no
// anti-aliasing. Children are transparent over it unless they fill.
#pragma once

#include <QWidget>

#include "data/color.h"

namespace lexra {

class GradientPanel : public QWidget {
  Q_OBJECT
 public:
  GradientPanel(Color top, Color bottom, QWidget* parent);

  Color topColor() const { return top_; }
  Color bottomColor() const { return bottom_; }
  // Each setter repaints the panel only when the colour changes.
  void setTopColor(Color color);
  void setBottomColor(Color color);
  void setColors(Color top, Color bottom);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Color top_;
  Color bottom_;
};

}  // namespace lexra
