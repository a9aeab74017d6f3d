// The drawing shared by the four borderless windows. Every routine draws
// exact pixels in the widget's logical coordinates with aliased one-pixel
// fills, never with Qt's pens, so outlines land where the rules put them.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <span>

class QPainter;
class QWidget;

namespace lexra {

struct SkinState;

// A polyline through `points` in `color`: each segment covers its first
// point and not its last, so joints are drawn once and the final point is
// not drawn. Axis-parallel segments are exact; others step one pixel at a
// time (Bresenham) under the same first-not-last rule.
void DrawPolyline(QPainter& painter, std::span<const QPoint> points, const QColor& color);

// The title band of a panel of `size`: the skin strip stretched over it
// without smoothing, the rounded outline in EdgeColor, the bottom line and
// the six FrameColor pixels of the bottom corners.
void PaintTitleStrip(QPainter& painter, const QSize& size, const SkinState& skin);

// The three-line frame of a window body of `size`, starting at row
// `titleLastRow` (28: the last row of a 29-pixel title panel).
void PaintWindowFrame(QPainter& painter, const QSize& size, const SkinState& skin,
                      int titleLastRow = 28);

// The look of a secondary window (the add-word and study-list windows):
// "Arial" with a 12-pixel em, the size their fixed places are made for, a
// fixed `size`, and `background` (the main window's at the moment of
// building) behind the window, its push buttons and labels.
void SetUpSecondaryWindow(QWidget& window, const QSize& size, const QColor& background);

// The rounded-rectangle region from (0, 0) to (W + 1, H + 14) with 13 x 13
// corner ellipses, made of exact one-pixel row spans: only the two top
// corners of a W x H window come out rounded.
QRegion RoundedWindowRegion(const QSize& size);

// Moves `window` so that a window of `size` stands in the middle of the
// screen of its owner (the primary screen for a window without one):
// left = (screen width - width) / 2, top = (screen height - height) / 2,
// halves dropped.
void CentreOnScreen(QWidget& window, const QSize& size);

// Gives `window` the region above for its current size. Called once at
// set-up; the region is not rebuilt when the window later changes height.
void ShapeWindow(QWidget& window);

}  // namespace lexra
