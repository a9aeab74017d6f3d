// Recolouring controls: the colour properties the skin sets, each one a
// palette role, changed only when the colour differs so that setting a
// colour it already has repaints nothing.
#pragma once

#include <QColor>

class QWidget;

namespace lexra {

// The background of a panel, a window or a label: the palette colour of
// the widget's background role, filled behind its children.
void SetBackgroundColor(QWidget& widget, const QColor& color);

// The background of a list box or text view (the Base role, which the
// viewport and the skinned list rows read).
void SetBaseColor(QWidget& widget, const QColor& color);

// The colour of a control's own text (WindowText, Text and ButtonText).
void SetTextColor(QWidget& widget, const QColor& color);

}  // namespace lexra
