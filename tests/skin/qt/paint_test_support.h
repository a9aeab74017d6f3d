// Helpers for the pixel tests of the shared window painting.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

#include "data/color.h"
#include "skin/qt/skin_state.h"

namespace lexra::test {

// A SkinSource holding one skin, as the main window would.
class FixedSkin : public SkinSource {
 public:
  explicit FixedSkin(int index) : state_(LoadSkinState(index)) {}
  const SkinState& CurrentSkin() const override { return state_; }
  void Set(int index) { state_ = LoadSkinState(index); }

 private:
  SkinState state_;
};

// "RRGGBB" of a pixel or a colour, so failures print readable colours.
inline QString Hex(QRgb rgb) {
  return QString::asprintf("%02X%02X%02X", qRed(rgb), qGreen(rgb), qBlue(rgb));
}
inline QString HexOf(Color c) { return QString::asprintf("%06X", RgbHexOf(c)); }
inline QString Hex(const QImage& image, int x, int y) { return Hex(image.pixel(x, y)); }

// A widget whose paint handler runs `paint` over a background of `fill`.
class PaintedWidget : public QWidget {
 public:
  PaintedWidget(QSize size, QColor fill, std::function<void(QPainter&, QSize)> paint)
      : fill_(fill), paint_(std::move(paint)) {
    resize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor fill_;
  std::function<void(QPainter&, QSize)> paint_;
};

// The widget's pixels as an RGB32 image at device pixel ratio 1.
inline QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first pixel where `actual` differs from `expected`, as "(x, y):
// expected E, got A", or an empty string when they agree.
inline QString FirstDifference(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) {
    return QString("size %1x%2, expected %3x%4")
        .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
  }
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if ((actual.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu)) {
        return QString("(%1, %2): expected %3, got %4")
            .arg(x).arg(y).arg(Hex(expected, x, y), Hex(actual, x, y));
      }
    }
  }
  return QString();
}

}  // namespace lexra::test
