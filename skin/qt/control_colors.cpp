/*
 * Recolours widgets through their palettes: each setter names the roles it owns and hands them to
 * SetRoles, which edits a copy and sets it back only when an entry differed. SetTwoStateLook
 * changes only whether the button fills.
 */
#include "skin/qt/control_colors.h"

#include <QPalette>
#include <QWidget>
#include <initializer_list>

namespace lexra {

namespace {

// Writes `color` into each role for the Active and Inactive groups, and for Disabled only with
// `disabledToo`.
void SetRoles(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& color,
              bool disabledToo) {
  QPalette palette = widget.palette();
  bool changed = false;
  for (QPalette::ColorRole role : roles) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      if (group == QPalette::Disabled && !disabledToo) continue;
      if (palette.color(group, role) != color) {
        palette.setColor(group, role, color);
        changed = true;
      }
    }
  }
  // setPalette repaints the widget and its children.
  if (changed) widget.setPalette(palette);
}

}  // namespace

void SetBackgroundColor(QWidget& widget, const QColor& color) {
  // Without auto-fill the background role's colour would be set but not painted behind the
  // children.
  widget.setAutoFillBackground(true);
  SetRoles(widget, {widget.backgroundRole()}, color, true);
}

void SetBaseColor(QWidget& widget, const QColor& color) { SetRoles(widget, {QPalette::Base}, color, true); }

void SetFaceColor(QWidget& button, const QColor& color) {
  SetRoles(button, {QPalette::Button}, color, true);
}

void SetTwoStateLook(QWidget& button, bool down) {
  // The fill reads the Button role, so the colour given by SetFaceColor is what a down button
  // shows; it repaints only when the fill changes.
  button.setBackgroundRole(QPalette::Button);
  if (button.autoFillBackground() != down) {
    button.setAutoFillBackground(down);
    button.update();
  }
}

void SetTextColor(QWidget& widget, const QColor& color) {
  // A disabled control keeps its greyed text.
  SetRoles(widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, color, false);
}

}  // namespace lexra
