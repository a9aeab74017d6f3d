#include "skin/qt/window_paint.h"

#include <QGuiApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "skin/qt/skin_state.h"

namespace lexra {

namespace {

void SetPixel(QPainter& painter, int x, int y, const QColor& color) {
  painter.fillRect(QRect(x, y, 1, 1), color);
}

// One segment from `a` toward `b`, covering `a` and not `b`.
void DrawSegment(QPainter& painter, QPoint a, QPoint b, const QColor& color) {
  if (a == b) return;
  if (a.y() == b.y()) {
    // Horizontal: from a.x up to the pixel before b.x, whichever way it runs.
    const int from = a.x() < b.x() ? a.x() : b.x() + 1;
    const int to = a.x() < b.x() ? b.x() - 1 : a.x();
    painter.fillRect(QRect(from, a.y(), to - from + 1, 1), color);
    return;
  }
  if (a.x() == b.x()) {
    const int from = a.y() < b.y() ? a.y() : b.y() + 1;
    const int to = a.y() < b.y() ? b.y() - 1 : a.y();
    painter.fillRect(QRect(a.x(), from, 1, to - from + 1), color);
    return;
  }
  // Any other direction: one pixel per step along the longer axis, the
  // shorter axis rounded to the nearest pixel (halves away from the start),
  // stopping before the end point.
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int i = 0; i < steps; ++i) {
    // Integer rounding of a + d * i / steps, symmetric for negative d.
    const auto along = [&](int start, int d) {
      const int num = 2 * d * i + (d >= 0 ? steps : -steps);
      return start + num / (2 * steps);
    };
    SetPixel(painter, along(a.x(), dx), along(a.y(), dy), color);
  }
}

}  // namespace

void DrawPolyline(QPainter& painter, std::span<const QPoint> points, const QColor& color) {
  for (std::size_t i = 1; i < points.size(); ++i) DrawSegment(painter, points[i - 1], points[i], color);
}

void PaintTitleStrip(QPainter& painter, const QSize& size, const SkinState& skin) {
  const int w = size.width();
  const int h = size.height();
  if (w <= 0 || h <= 0) return;

  // 1. The strip stretched over the panel without smoothing: every column
  // shows it, and panel row y shows the strip row under its centre, so a
  // 29-row panel shows each strip row once and a 31-row panel repeats rows
  // 7 and 21 (as a nearest-neighbour scale does).
  const int stripRows = skin.strip.height();
  if (stripRows > 0 && skin.strip.width() > 0) {
    for (int y = 0; y < h; ++y) {
      const int source = static_cast<int>((2LL * y + 1) * stripRows / (2LL * h));
      painter.fillRect(QRect(0, y, w, 1), QColor::fromRgb(skin.strip.pixel(0, source)));
    }
  }

  // 2. The rounded outline.
  const QColor edge = ToQColor(skin.colors.EdgeColor);
  const std::array<QPoint, 24> outline = {
      QPoint(0, h),         QPoint(0, 5),         QPoint(1, 5),     QPoint(1, 4),
      QPoint(1, 3),         QPoint(2, 3),         QPoint(2, 2),     QPoint(3, 2),
      QPoint(3, 1),         QPoint(4, 1),         QPoint(5, 1),     QPoint(5, 0),
      QPoint(w - 6, 0),     QPoint(w - 6, 1),     QPoint(w - 5, 1), QPoint(w - 4, 1),
      QPoint(w - 4, 2),     QPoint(w - 3, 2),     QPoint(w - 3, 3), QPoint(w - 2, 3),
      QPoint(w - 2, 4),     QPoint(w - 2, 5),     QPoint(w - 1, 5), QPoint(w - 1, h),
  };
  DrawPolyline(painter, outline, edge);

  // 3. The bottom line, columns 4 to w - 5.
  const std::array<QPoint, 2> bottom = {QPoint(4, h - 1), QPoint(w - 4, h - 1)};
  DrawPolyline(painter, bottom, edge);

  // 4. The bottom corners in the frame's middle colour.
  const QColor frame = ToQColor(skin.colors.FrameColor);
  for (int x : {1, 2, 3, w - 2, w - 3, w - 4}) SetPixel(painter, x, h - 1, frame);
}

void PaintWindowFrame(QPainter& painter, const QSize& size, const SkinState& skin, int titleLastRow) {
  const int w = size.width();
  const int h = size.height();
  const int t = titleLastRow;
  if (w <= 0 || h <= 0) return;
  const QColor edge = ToQColor(skin.colors.EdgeColor);
  const QColor frame = ToQColor(skin.colors.FrameColor);

  // Outer line: left, bottom and right edges.
  const std::array<QPoint, 4> outer = {QPoint(0, t), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                                       QPoint(w - 1, t)};
  DrawPolyline(painter, outer, edge);

  // Inner line, with its short bevels up into the title strip.
  const std::array<QPoint, 6> inner = {QPoint(3, t + 1),     QPoint(2, t + 2),     QPoint(2, h - 3),
                                       QPoint(w - 3, h - 3), QPoint(w - 3, t + 1), QPoint(w - 5, t)};
  DrawPolyline(painter, inner, edge);

  // Middle line.
  const std::array<QPoint, 6> middle = {QPoint(2, t + 1),     QPoint(1, t + 2),     QPoint(1, h - 2),
                                        QPoint(w - 2, h - 2), QPoint(w - 2, t + 2), QPoint(w - 4, t)};
  DrawPolyline(painter, middle, frame);

  SetPixel(painter, 1, t + 1, frame);
  SetPixel(painter, w - 2, t + 1, frame);
}

namespace {

// How far row `y` (0-12) of a 13 x 13 corner ellipse is cut in from the
// side. A pixel belongs to the corner when its centre lies inside a circle
// of radius 6.25 around the centre of the 13 x 13 box:
// (x - 6)^2 + (y - 6)^2 <= 39 in whole pixels. For the top rows this gives
// 5, 3, 2, 1, 1, 0, so the region's edge runs under the title strip's
// outline pixel for pixel.
int CornerInset(int y) {
  const int dy = y - 6;
  int inset = 0;
  while (inset < 6 && (inset - 6) * (inset - 6) + dy * dy > 39) ++inset;
  return inset;
}

}  // namespace

QRegion RoundedWindowRegion(const QSize& size) {
  // The rounded rectangle from (0, 0) to (W + 1, H + 14): like the
  // platform's rounded-rectangle regions it stops one pixel short of its
  // right and bottom coordinates, so it is W pixels wide and H + 13 tall.
  const int w = size.width();
  const int h = size.height() + 13;
  if (w <= 0 || h <= 0) return QRegion();
  constexpr int kCorner = 13;
  QRegion region;
  if (w < 2 * kCorner || h < 2 * kCorner) {
    // Too small for two whole corners: a plain rectangle (never the case
    // for a real window).
    return QRegion(0, 0, w, h);
  }
  for (int y = 0; y < kCorner / 2 + 1; ++y) {
    const int inset = CornerInset(y);
    region += QRect(inset, y, w - 2 * inset, 1);                  // top rows
    region += QRect(inset, h - 1 - y, w - 2 * inset, 1);          // bottom rows
  }
  const int straightTop = kCorner / 2 + 1;
  region += QRect(0, straightTop, w, h - 2 * straightTop);
  return region;
}

void ShapeWindow(QWidget& window) { window.setMask(RoundedWindowRegion(window.size())); }

void CentreOnScreen(QWidget& window, const QSize& size) {
  const QWidget* owner = window.parentWidget();
  const QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;  // no screen at all: the window stays where it is
  const QRect area = screen->geometry();
  window.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void SetUpSecondaryWindow(QWidget& window, const QSize& size, const QColor& background) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  window.setFont(font);
  window.setFixedSize(size);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::Button, background);
  window.setPalette(palette);
  window.setAutoFillBackground(true);
}

}  // namespace lexra
