#include "about/about_window.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "about/about_text.h"
#include "skin/qt/desktop.h"
#include "skin/qt/gradient_panel.h"
#include "skin/qt/qt_text.h"
#include "skin/qt/skin_state.h"
#include "skin/qt/title_widgets.h"
#include "skin/qt/window_drag.h"
#include "skin/qt/window_paint.h"

namespace lexra {
namespace {

constexpr int kWindowWidth = 315;
constexpr int kWindowHeight = 225;
constexpr int kTitleHeight = 29;
constexpr Color kBodyTopColor = ColorFromRgbHex(0xFFFFFF);
constexpr Color kBodyBottomColor = ColorFromRgbHex(0x000080);   // navy until shown, then SkinColor
constexpr Color kIconFrameColor = ColorFromRgbHex(0x808080);    // grey until shown, then EdgeColor
constexpr Color kBackdropTopColor = ColorFromRgbHex(0xE8E8E8);  // until the first window paint
constexpr Color kBackdropBottomColor = ColorFromRgbHex(0xFFFFFF);
const QColor kLinkHoverColor(0x00, 0x00, 0xFF);
const QColor kLinkColor(0x00, 0x00, 0x00);

constexpr int kCloseNormal = 3;
constexpr int kCloseHover = 4;
constexpr int kClosePressed = 5;

// Arial by its cell height (ascent plus descent) in pixels, as the windows
// give their fonts. Arial's cell is 2288 font units to an em of 2048, so a
// 14-pixel cell puts the em at 12 pixels and a 16-pixel cell at 14.
QFont ArialOfCellHeight(int cellHeight, bool bold = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(cellHeight * 2048 / 2288);
  font.setBold(bold);
  return font;
}

// Core text with CR LF or CR line ends, as a label shows it.
QString LabelText(std::string_view text) {
  QString out = ToQString(text);
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

// A plain panel in one colour; setting the colour it already has repaints
// nothing.
class ColourPanel final : public QWidget {
 public:
  ColourPanel(Color color, QWidget* parent) : QWidget(parent), color_(color) {}
  Color color() const { return color_; }
  void setColor(Color color) {
    if (color == color_) return;
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
  }

 private:
  Color color_;
};

// Paints the icon at (0, 0) at its own size over whatever lies behind.
class IconPanel final : public QWidget {
 public:
  IconPanel(const QPixmap& icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    if (icon_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, icon_);
  }

 private:
  const QPixmap& icon_;  // the window's AboutIcon
};

// The credits line: bold, black; blue and underlined while the pointer is
// over it; a left click opens its caption.
class CreditsLinkLabel final : public QLabel {
 public:
  CreditsLinkLabel(const QString& text, Desktop& desktop, QWidget* parent) : QLabel(text, parent), desktop_(desktop) {
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    ShowAtRest();
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint())) {
      ShowHovered();
    } else {
      ShowAtRest();  // moved off while a button is held
    }
    QLabel::mouseMoveEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    ShowAtRest();
    QLabel::leaveEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QLabel::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // The caption is the address; whether the desktop could open it is not
    // the window's business.
    if (click) desktop_.OpenUrl(QUrl(text(), QUrl::StrictMode));
  }

 private:
  void ShowHovered() { SetLook(true, kLinkHoverColor); }
  void ShowAtRest() { SetLook(false, kLinkColor); }
  void SetLook(bool underline, const QColor& color) {
    QFont f = font();
    f.setBold(true);
    f.setUnderline(underline);
    if (f != font()) setFont(f);
    QPalette p = palette();
    if (p.color(QPalette::WindowText) != color) {
      p.setColor(QPalette::WindowText, color);
      setPalette(p);
    }
  }

  Desktop& desktop_;
  bool pressed_ = false;
};

QLabel* MakeWrappingLabel(const char* name, const QString& text, QWidget* parent, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

AboutWindow::AboutWindow(AboutHost& host, Desktop& desktop, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), host_(host), desktop_(desktop) {
  Build();
  SetUp();
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::Build() {
  setObjectName(QStringLiteral("F3"));
  setWindowTitle(ToQString(kAboutCaption));
  setFont(ArialOfCellHeight(14));
  setFixedSize(kWindowWidth, kWindowHeight);
  setModal(true);

  const SkinSource& skin = host_.Skin();

  titlePanel_ = new SkinTitlePanel(skin, this);
  titlePanel_->setObjectName(QStringLiteral("AboutTitlePanel"));
  titlePanel_->setGeometry(0, 0, kWindowWidth, kTitleHeight);

  titleLabel_ = new ShadowLabel(QString(), titlePanel_);
  titleLabel_->setObjectName(QStringLiteral("AboutTitleLabel"));
  titleLabel_->move(8, 8);

  closeImage_ = new TitleImage(LoadTitleImageList(), kCloseNormal, titlePanel_);
  closeImage_->setObjectName(QStringLiteral("AboutCloseImage"));
  closeImage_->setAccessibleName(QStringLiteral("Close"));
  closeImage_->setGeometry(289, 7, 16, 16);
  closeImage_->setMouseTracking(true);
  closeImage_->installEventFilter(this);

  body_ = new GradientPanel(kBodyTopColor, kBodyBottomColor, this);
  body_->setObjectName(QStringLiteral("AboutBody"));
  body_->setGeometry(3, 32, kWindowWidth - 6, kWindowHeight - kTitleHeight - 6);
  body_->setFocusPolicy(Qt::NoFocus);

  auto* version = new ShadowLabel(QString(), body_);
  version->setObjectName(QStringLiteral("VersionLabel"));
  version->setTextColor(Qt::black);
  version->setFont(ArialOfCellHeight(16, true));
  version->move(73, 7);
  versionLabel_ = version;

  makerLabel_ = MakeWrappingLabel("MakerLabel", QString(), body_, QRect(73, 25, 232, 33));
  // 42 pixels: three lines of the window's font, the last with its descent.
  descriptionLabel_ = MakeWrappingLabel("DescriptionLabel", QString(), body_, QRect(73, 62, 232, 42));
  statisticsLabel_ = MakeWrappingLabel("StatisticsLabel", QString(), body_, QRect(73, 110, 232, 45));

  creditsLink_ = new CreditsLinkLabel(QString(), desktop_, body_);
  creditsLink_->setObjectName(QStringLiteral("CreditsLink"));
  creditsLink_->move(73, 161);

  auto* frame = new ColourPanel(kIconFrameColor, body_);
  frame->setObjectName(QStringLiteral("IconFrame"));
  frame->setGeometry(8, 7, 57, 169);
  iconFrame_ = frame;

  iconBackdrop_ = new GradientPanel(kBackdropTopColor, kBackdropBottomColor, iconFrame_);
  iconBackdrop_->setObjectName(QStringLiteral("IconBackdrop"));
  iconBackdrop_->setGeometry(1, 1, 57 - 2, 169 - 2);  // a one-pixel margin shows the frame's colour
  iconBackdrop_->setFocusPolicy(Qt::NoFocus);

  iconPanel_ = new IconPanel(icon_, iconBackdrop_);
  iconPanel_->setObjectName(QStringLiteral("IconPanel"));
  iconPanel_->setGeometry(11, 8, 32, 32);

  AttachWindowDrag(*titlePanel_, *this);
  AttachWindowDrag(*titleLabel_, *this);

  CentreOnScreen(*this, QSize(kWindowWidth, kWindowHeight));
}

void AboutWindow::SetUp() {
  ShapeWindow(*this);

  // Counts (published sets only) and trailer dates, read once.
  const std::array<PackedFileStatistics, 3> files = ReadStatistics(host_.Dictionaries(), host_.DataDirectory());

  titleLabel_->setText(ToQString(kAboutCaption));
  titleLabel_->adjustSize();
  static_cast<ShadowLabel*>(versionLabel_)->setText(ToQString(kVersionCaption));
  versionLabel_->adjustSize();
  makerLabel_->setText(LabelText(kMakerText));
  makerLabel_->setToolTip(ToQString(kCreditsDetail));
  descriptionLabel_->setText(LabelText(kDescriptionText));

  statisticsLabel_->setText(LabelText(BuildStatisticsText(files)));
  creditsLink_->setText(ToQString(kCreditsAddress));
  creditsLink_->adjustSize();

  icon_ = QPixmap(QStringLiteral(":/lexra/MAINICON.png"));
  if (!icon_.isNull() && icon_.size() != QSize(32, 32)) {
    icon_ = icon_.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }

  body_->setGeometry(3, titlePanel_->geometry().bottom() + 1 + 3, width() - 6, height() - titlePanel_->height() - 6);
}

void AboutWindow::showEvent(QShowEvent* event) {
  const SkinState& skin = host_.Skin().CurrentSkin();
  static_cast<ColourPanel*>(iconFrame_)->setColor(skin.colors.EdgeColor);
  body_->setBottomColor(skin.colors.SkinColor);
  QDialog::showEvent(event);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
  icon_ = QPixmap();  // AboutIcon is released with the close
  iconPanel_->update();
  QDialog::closeEvent(event);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != closeImage_) return QDialog::eventFilter(watched, event);
  // The close image's states. The image holds the mouse while a button is
  // down, so "over the image" is decided by the pointer's position: moving
  // off counts as leaving, moving back shows the pressed image again, and a
  // release elsewhere closes nothing.
  const auto over = [this](QEvent* e) {
    return closeImage_->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint());
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      closePressed_ = true;  // never cleared while the window lives
      closeImage_->setImageIndex(kClosePressed);
      break;
    case QEvent::MouseMove:
      if (over(event)) {
        closeImage_->setImageIndex(closePressed_ ? kClosePressed : kCloseHover);
      } else {
        closeImage_->setImageIndex(kCloseNormal);
      }
      break;
    case QEvent::Leave:
      closeImage_->setImageIndex(kCloseNormal);
      break;
    case QEvent::MouseButtonRelease:
      closeImage_->setImageIndex(kCloseNormal);
      if (over(event)) close();
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void AboutWindow::paintEvent(QPaintEvent* /*event*/) {
  const SkinState& skin = host_.Skin().CurrentSkin();
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  PaintWindowFrame(painter, size(), skin);
  iconFrame_->update();
  // The icon stands on the body's gradient turned upside down.
  iconBackdrop_->setColors(body_->bottomColor(), body_->topColor());
}

void ShowAboutWindow(AboutHost& host, Desktop& desktop, QWidget* owner) {
  AboutWindow window(host, desktop, owner);
  window.exec();
}

}  // namespace lexra
