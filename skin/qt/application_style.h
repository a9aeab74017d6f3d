// One style object of a kind for the whole program, owned by the
// application: a style set on a widget is not owned by it. Made again if
// the application that owned it has gone.
#pragma once

#include <QApplication>
#include <QPointer>

namespace lexra {

template <typename Style>
Style* ApplicationStyle() {
  static QPointer<Style> style;
  if (style.isNull()) {
    style = new Style;
    style->setParent(qApp);
  }
  return style.data();
}

}  // namespace lexra
