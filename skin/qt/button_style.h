// The look of the tool row's bitmap buttons, plain and two-state: nothing
// behind the glyph while the button is up (the panel's gradient shows
// through), the face colour (the Button role) inside a one-pixel sunken
// edge while it is pressed or down, a one-pixel raised edge while the
// pointer rests on an up button. Edges are one-pixel fills in the
// palette's Dark and Light colours; no focus rectangle is drawn.
#pragma once

#include <QProxyStyle>

namespace lexra {

class BitmapButtonStyle : public QProxyStyle {
  Q_OBJECT
 public:
  BitmapButtonStyle();
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

  // One style object for all buttons of the program, owned by the
  // application (styles set on widgets are not owned by them).
  static BitmapButtonStyle* Instance();
};

}  // namespace lexra
