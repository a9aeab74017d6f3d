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

// The face colour of a button (the Button role): what a two-state button
// shows when it is down and fills its background. Whether it fills is the
// button's look (SetTwoStateLook), not changed here.
void SetFaceColor(QWidget& button, const QColor& color);

// A two-state button's look: transparent when up, so the panel behind it
// shows through, and filled with its face colour when down.
void SetTwoStateLook(QWidget& button, bool down);

// The colour of a control's own text (WindowText, Text and ButtonText).
void SetTextColor(QWidget& widget, const QColor& color);

}  // namespace lexra
