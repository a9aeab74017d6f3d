/*
 * Filters context-menu events on the view's viewport and pops up a menu built for that click: the
 * view's standard items, then every registered section, each after its own separator.
 */
#include "app/translation_menu.h"

#include <utility>

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextEdit>

namespace lexra {

TranslationMenu::TranslationMenu(QTextEdit& view) : QObject(&view), view_(view), viewport_(view.viewport()) {
  viewport_->installEventFilter(this);
}

void TranslationMenu::AddSection(std::function<void(QMenu&)> add) { sections_.push_back(std::move(add)); }

bool TranslationMenu::eventFilter(QObject* watched, QEvent* event) {
  // Every other event, and events for any other object, go on to the default handling.
  if (watched != viewport_ || event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
  const auto* request = static_cast<QContextMenuEvent*>(event);
  QMenu* menu = view_.createStandardContextMenu(request->pos());
  menu->setObjectName(QStringLiteral("TranslationMenu"));
  menu->setAccessibleName(QStringLiteral("Translation"));
  // popup() does not wait for the menu to close, so the menu deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const auto& add : sections_) {
    menu->addSeparator();
    add(*menu);
  }
  menu->popup(request->globalPos());
  // Returning true keeps the view from showing its own menu as well.
  return true;
}

}  // namespace lexra
