/*
 * Draws the tool row's bitmap buttons by overriding only button panels, tool-button frames and
 * focus rectangles in a proxy over Fusion; every other element goes to Fusion. Instance hands out
 * one shared object, made on first use and owned by the application.
 */
#include "skin/qt/button_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "skin/qt/application_style.h"

namespace lexra {

namespace {

// A one-pixel rectangle outline: `topLeft` along the top and left edges,
// `bottomRight` along the bottom and right edges.
void Edge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  // The top and bottom rows span the full width and the side columns the full height, so the
  // corners are painted twice; the bottom-right colour is drawn last and wins at the top-right and
  // bottom-left corners.
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

}  // namespace

// Fusion, made by name, is the base style that every element not handled here is passed to.
BitmapButtonStyle::BitmapButtonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void BitmapButtonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_PanelButtonTool:
    case PE_PanelButtonCommand: {
      const QRect r = option->rect;
      // Down is checked first, so a pressed or checked button gets the face fill and the sunken
      // edge (Dark top-left, Light bottom-right) even while hovered.
      if (option->state & (State_Sunken | State_On)) {
        painter->fillRect(r, option->palette.button());
        Edge(*painter, r, option->palette.color(QPalette::Dark), option->palette.color(QPalette::Light));
      } else if ((option->state & State_MouseOver) && (option->state & State_Enabled)) {
        // The raised edge swaps the colours; a disabled hovered button, like any up button, draws
        // nothing, so the panel's gradient shows.
        Edge(*painter, r, option->palette.color(QPalette::Light), option->palette.color(QPalette::Dark));
      }
      return;
    }
    // Returning without drawing drops the focus rectangle and tool-button frame Fusion would add.
    case PE_FrameFocusRect:
    case PE_FrameButtonTool:
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

BitmapButtonStyle* BitmapButtonStyle::Instance() { return ApplicationStyle<BitmapButtonStyle>(); }

}  // namespace lexra
