// The context menu of the translation view: the view's own items (copy,
// select all), then those each feature adds ("Speak", the study list, the
// history), built afresh on every right click.
#pragma once

#include <functional>
#include <vector>

#include <QObject>

class QEvent;
class QMenu;
class QTextEdit;

namespace lexra {

class TranslationMenu final : public QObject {
  Q_OBJECT

 public:
  // Watches `view`'s right clicks; a child of `view`.
  explicit TranslationMenu(QTextEdit& view);

  // `add` puts its items at the end of the menu, after a separator of its
  // own; contributors come in the order they were added.
  void AddSection(std::function<void(QMenu&)> add);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTextEdit& view_;
  // Kept apart from the view: events still reach the filter while the view
  // is being destroyed, when it can no longer be asked for its viewport.
  QObject* viewport_;
  std::vector<std::function<void(QMenu&)>> sections_;
};

}  // namespace lexra
