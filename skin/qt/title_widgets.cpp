/*
 * Widgets for a skinned title band. SkinTitlePanel repaints the strip from the skin source on
 * every paint and reports its mouse buttons as signals. ShadowLabel draws its bold text twice:
 * first in grey one pixel down and right, then in its colour on top. TitleImage shows one 16 x 16
 * slice of a shared image list and reports pointer and button events, leaving the choice of index
 * to its window. LoadTitleImageList builds that list with white pixels made transparent.
 */
#include "skin/qt/title_widgets.h"

#include <QAccessible>
#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "skin/qt/accessibility.h"
#include "skin/qt/skin_state.h"
#include "skin/qt/window_paint.h"

namespace lexra {

// ---- SkinTitlePanel ----

SkinTitlePanel::SkinTitlePanel(const SkinSource& skin, QWidget* parent) : QWidget(parent), skin_(skin) {
  // The strip covers every pixel, so nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  InstallAccessibleFactory();
}

void SkinTitlePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTitleStrip(painter, size(), skin_.CurrentSkin());
}

void SkinTitlePanel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit mousePressed();
}

void SkinTitlePanel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  emit mouseReleased();
}

void SkinTitlePanel::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit doubleClicked();
}

// ---- ShadowLabel ----

namespace {

QFont BoldOf(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

ShadowLabel::ShadowLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  setAutoFillBackground(false);
  InstallAccessibleFactory();
}

void ShadowLabel::setText(const QString& text) {
  // Unchanged text returns early, so no relayout, repaint or accessibility NameChanged event is
  // sent.
  if (text == text_) return;
  text_ = text;
  // sizeHint depends on the text, so layouts must ask for it again.
  updateGeometry();
  update();
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void ShadowLabel::setTextColor(const QColor& color) {
  if (color == textColor_) return;
  textColor_ = color;
  update();
}

QSize ShadowLabel::sizeHint() const {
  // Measured with the same bold font paintEvent uses: text 40 pixels wide with a 14-pixel font
  // height gives a hint of 41 x 15.
  const QFontMetrics metrics(BoldOf(font()));
  // One more pixel each way for the shadow.
  return QSize(metrics.horizontalAdvance(text_) + 1, metrics.height() + 1);
}

void ShadowLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(BoldOf(font()));
  // The baseline sits at the ascent, so the text's top touches row 0; the grey shadow is drawn
  // first so the coloured text covers it.
  const int baseline = QFontMetrics(painter.font()).ascent();
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawText(QPoint(1, baseline + 1), text_);
  painter.setPen(textColor_);
  painter.drawText(QPoint(0, baseline), text_);
}

void ShadowLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit doubleClicked();
}

// ---- TitleImage ----

TitleImage::TitleImage(const QPixmap& imageList, int index, QWidget* parent)
    : QWidget(parent), list_(imageList), index_(index) {
  setMouseTracking(true);
  setFixedSize(16, 16);
  InstallAccessibleFactory();
}

void TitleImage::setImageIndex(int index) {
  if (index == index_) return;
  index_ = index;
  update();
}

void TitleImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Index n copies list columns n * 16 to n * 16 + 15; index 3 takes columns 48 to 63.
  painter.drawPixmap(QPoint(0, 0), list_, QRect(index_ * 16, 0, 16, 16));
}

void TitleImage::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  emit pointerMoved();
}

void TitleImage::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  emit pointerLeft();
}

void TitleImage::mousePressEvent(QMouseEvent* event) {
  // Accepted here, so a press on an image never reaches the title panel
  // and never moves the window.
  event->accept();
  emit buttonPressed();
}

void TitleImage::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // The position is widget-local, so `inside` is true only for a release within 0-15 on both axes.
  emit buttonReleased(rect().contains(event->position().toPoint()));
}

QPixmap LoadTitleImageList() {
  QImage image(QStringLiteral(":/lexra/F1_IMAGELIST1.png"));
  // A missing or unreadable resource gives a null pixmap.
  if (image.isNull()) return QPixmap();
  // ARGB32 supplies an alpha channel and the 32-bit QRgb scanlines the loop writes through.
  image = image.convertToFormat(QImage::Format_ARGB32);
  // White marks the transparent pixels.
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Alpha is masked off, so any pixel whose RGB is pure white becomes fully transparent.
      if ((line[x] & 0x00FFFFFFu) == (white & 0x00FFFFFFu)) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace lexra
