// The widgets of a skinned title band: the panel that paints the strip,
// the white bold label with its grey one-pixel shadow, and the 16 x 16
// image buttons fed from the title image list.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace lexra {

class SkinSource;

// A title panel: paints PaintTitleStrip with the source's current skin.
// Any mouse button: press, release and double-click are reported as
// signals (the main window's release clears its pressed marks, its
// double-click switches the layout mode).
class SkinTitlePanel : public QWidget {
  Q_OBJECT
 public:
  SkinTitlePanel(const SkinSource& skin, QWidget* parent);

 signals:
  void mousePressed();
  void mouseReleased();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const SkinSource& skin_;
};

// A label drawn as bold text (white unless set) with a one-pixel 808080
// shadow below right, on a transparent background; sized to its text by
// adjustSize(). Its text is a property, and assistive technology reads it
// as the label's name.
class ShadowLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
 public:
  ShadowLabel(const QString& text, QWidget* parent);
  void setText(const QString& text);
  QString text() const { return text_; }
  void setTextColor(const QColor& color);
  QSize sizeHint() const override;

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QString text_;
  QColor textColor_{Qt::white};
};

// One 16 x 16 image of an image list (images side by side, white
// transparent), shown by index. Reports the pointer and every mouse button
// to its window, which decides the image (the close and minimise images'
// state tables live in the windows). An image that acts gets an accessible
// name (or a hint) from its window: it is then a push button to assistive
// technology, whose press action clicks it.
class TitleImage : public QWidget {
  Q_OBJECT
 public:
  TitleImage(const QPixmap& imageList, int index, QWidget* parent);
  void setImageIndex(int index);
  int imageIndex() const { return index_; }

 signals:
  void pointerMoved();
  void pointerLeft();
  void buttonPressed();
  // `inside`: whether the pointer was over the image at the release.
  void buttonReleased(bool inside);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap list_;
  int index_;
};

// The title image list (":/lexra/F1_IMAGELIST1.png", 144 x 16, white made
// transparent), loaded once per call.
QPixmap LoadTitleImageList();

}  // namespace lexra
