#include "skin/qt/window_drag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace lexra {

namespace {

// One per window, shared by all of its handles. A press on a title label
// is offered to the label and then, unhandled, to the title panel below
// it; the dragger starts one move per press, recognised by its timestamp
// and position.
class WindowDragger : public QObject {
 public:
  explicit WindowDragger(QWidget& window) : QObject(&window), window_(&window) {
    setObjectName(QStringLiteral("lexra_window_dragger"));
  }

  static WindowDragger& For(QWidget& window) {
    auto* existing = window.findChild<WindowDragger*>(QStringLiteral("lexra_window_dragger"),
                                                      Qt::FindDirectChildrenOnly);
    return existing != nullptr ? *existing : *new WindowDragger(window);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    (void)watched;
    if (window_ == nullptr) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        Press(*static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseMove:
        if (following_) {
          auto& e = *static_cast<QMouseEvent*>(event);
          if (e.buttons() == Qt::NoButton) {
            following_ = false;
          } else {
            window_->move((e.globalPosition() - grabOffset_).toPoint());
          }
        }
        break;
      case QEvent::MouseButtonRelease: {
        auto& e = *static_cast<QMouseEvent*>(event);
        if (e.buttons() == Qt::NoButton) {
          following_ = false;
          lastPressTime_ = ~quint64{0};  // the next press is a new one
        }
        break;
      }
      default:
        break;
    }
    return false;  // the handles still see every event
  }

 private:
  void Press(const QMouseEvent& e) {
    const QPointF global = e.globalPosition();
    if (e.timestamp() == lastPressTime_ && global == lastPressPos_) return;  // same press, passed on
    lastPressTime_ = e.timestamp();
    lastPressPos_ = global;
    following_ = false;
    // The window manager's own move loop where it offers one; it then
    // moves the window until the button is released.
    QWindow* handle = window_->window()->windowHandle();
    if (handle != nullptr && handle->startSystemMove()) return;
    // Otherwise follow the pointer ourselves from where it grabbed.
    grabOffset_ = global - QPointF(window_->pos());
    following_ = true;
  }

  QPointer<QWidget> window_;
  bool following_ = false;
  QPointF grabOffset_;
  quint64 lastPressTime_ = ~quint64{0};
  QPointF lastPressPos_;
};

}  // namespace

void AttachWindowDrag(QWidget& handle, QWidget& window) {
  handle.installEventFilter(&WindowDragger::For(window));
}

}  // namespace lexra
