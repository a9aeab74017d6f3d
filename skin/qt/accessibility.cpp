#include "skin/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>

#include "skin/qt/gradient_panel.h"
#include "skin/qt/title_widgets.h"

namespace lexra {
namespace {

// The shadow label: static text named by what it shows.
class ShadowLabelAccessible final : public QAccessibleWidget {
 public:
  explicit ShadowLabelAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<const ShadowLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(t);
  }
};

// A title image. One the window gave a name or a hint acts, and is a push
// button named by it (the hint only when there is no name) whose press
// action is a click on its middle; one without either is a picture.
class TitleImageAccessible final : public QAccessibleWidget {
 public:
  explicit TitleImageAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

  QAccessible::Role role() const override { return Acts() ? QAccessible::Button : QAccessible::Graphic; }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return widget()->toolTip();
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Acts()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& action) override {
    if (action != pressAction() || !Acts()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // The image's own mouse handling decides what a click means, so the
    // action goes through it: a left press and release over its middle.
    QWidget* image = widget();
    const QPointF local = QRectF(image->rect()).center();
    const QPointF global = image->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(image, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(image, &release);
  }

 private:
  bool Acts() const { return !widget()->accessibleName().isEmpty() || !widget()->toolTip().isEmpty(); }
};

QAccessibleInterface* Factory(const QString& key, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (key == QLatin1String(ShadowLabel::staticMetaObject.className()))
    return new ShadowLabelAccessible(widget);
  if (key == QLatin1String(TitleImage::staticMetaObject.className())) return new TitleImageAccessible(widget);
  if (key == QLatin1String(SkinTitlePanel::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::TitleBar);
  }
  if (key == QLatin1String(GradientPanel::staticMetaObject.className())) {
    return new QAccessibleWidget(widget, QAccessible::Pane);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace lexra
