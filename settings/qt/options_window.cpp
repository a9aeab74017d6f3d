#include "settings/qt/options_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>

#include "settings/option_fields.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "skin/blend_color.h"
#include "skin/qt/choice_metrics.h"
#include "skin/qt/gradient_panel.h"
#include "skin/qt/qt_text.h"
#include "skin/qt/skin_state.h"
#include "skin/qt/title_widgets.h"
#include "skin/qt/window_drag.h"
#include "skin/qt/window_paint.h"
#include "skin/skin_table.h"

namespace lexra {
namespace {

constexpr int kWindowWidth = 290;
constexpr int kWindowHeight = 269;
constexpr int kTitleHeight = 29;
constexpr Color kPanelTopColor = ColorFromRgbHex(0xFFFFFF);
constexpr Color kPanelBottomColor = ColorFromRgbHex(0x8080FF);  // until set-up puts SkinColor there
constexpr float kBackgroundWeight = 0.2f;

// Images of the title image list shown by the close image.
constexpr int kCloseNormal = 3;
constexpr int kCloseHover = 4;
constexpr int kClosePressed = 5;

// The windows' font: Arial whose cell (ascent plus descent) is 14 pixels
// high, which puts the em at 12 pixels.
QFont WindowFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  return font;
}

// A field that takes typed digits only. Typed characters other than 0-9 are
// dropped; keys that type nothing (Backspace, Delete, arrows) and shortcuts
// (Ctrl+V, Ctrl+C, Ctrl+A, ...) work as in any field. Pasted and dropped
// text goes in unfiltered: the number is read from whatever the field holds.
class DigitsOnlyEdit final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool shortcut = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    if (!shortcut && !TypesDigitsOnly(event->text())) {
      event->accept();  // swallowed: the field stays as it was
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    if (!TypesDigitsOnly(event->commitString())) {
      event->accept();
      return;
    }
    QLineEdit::inputMethodEvent(event);
  }

 private:
  // True when `text` types nothing but ASCII digits (control characters
  // such as Backspace's count as typing nothing).
  static bool TypesDigitsOnly(const QString& text) {
    for (const QChar c : text) {
      if (c.isPrint() && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return false;
    }
    return true;
  }
};

// The "Save" button's text moves one pixel right and down while the button
// is held, whatever the desktop style does.
class PressShiftStyle final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_ButtonShiftHorizontal || metric == PM_ButtonShiftVertical) return 1;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QLineEdit* MakeNumberEdit(const char* name, QWidget* parent, int x, int y) {
  auto* edit = new DigitsOnlyEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(x, y, 41, 22);
  return edit;
}

QString NumberText(int value) { return QString::number(value); }

}  // namespace

OptionsWindow::OptionsWindow(OptionsHost& host, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), host_(host) {
  Build();
  SetUp();
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::Build() {
  setObjectName(QStringLiteral("F2"));
  setWindowTitle(QStringLiteral("F2"));
  setFont(WindowFont());
  setFixedSize(kWindowWidth, kWindowHeight);
  setModal(true);

  const SkinSource& skin = host_.Skin();

  // Created in the order of their stacking and tab order.
  titlePanel_ = new SkinTitlePanel(skin, this);
  titlePanel_->setObjectName(QStringLiteral("OptionsTitlePanel"));
  titlePanel_->setGeometry(0, 0, kWindowWidth, kTitleHeight);

  titleLabel_ = new ShadowLabel(QString(), titlePanel_);
  titleLabel_->setObjectName(QStringLiteral("OptionsTitleLabel"));

  closeImage_ = new TitleImage(LoadTitleImageList(), kCloseNormal, titlePanel_);
  closeImage_->setObjectName(QStringLiteral("OptionsCloseImage"));
  closeImage_->setAccessibleName(QStringLiteral("Close"));
  closeImage_->setGeometry(262, 7, 16, 16);
  closeImage_->setMouseTracking(true);
  closeImage_->installEventFilter(this);

  panel_ = new GradientPanel(kPanelTopColor, kPanelBottomColor, this);
  panel_->setObjectName(QStringLiteral("OptionsPanel"));
  panel_->setGeometry(3, 32, 284, 234);
  panel_->setFocusPolicy(Qt::NoFocus);

  saveButton_ = new QPushButton(QStringLiteral("Save"), panel_);
  saveButton_->setObjectName(QStringLiteral("OptionsSaveButton"));
  saveButton_->setGeometry(184, 208, 96, 22);
  saveButton_->setFocusPolicy(Qt::NoFocus);
  saveButton_->setAutoDefault(false);  // Enter in a field saves nothing
  QFont bold = WindowFont();
  bold.setBold(true);
  saveButton_->setFont(bold);
  auto* shiftStyle = new PressShiftStyle;
  shiftStyle->setParent(saveButton_);
  saveButton_->setStyle(shiftStyle);
  connect(saveButton_, &QPushButton::clicked, this, &OptionsWindow::OnSave);

  group_ = new QGroupBox(panel_);
  group_->setObjectName(QStringLiteral("OptionsGroup"));
  group_->setGeometry(6, 8, 275, 193);
  group_->setFocusPolicy(Qt::NoFocus);

  // "Select Skin" is 57 pixels wide unless its text needs more.
  QLabel* skinLabel = MakeLabel(QStringLiteral("Select Skin"), group_, 13, 133);
  skinLabel->resize(std::max(57, skinLabel->width()), 15);
  QLabel* beforeLabel = MakeLabel(QStringLiteral("Main words list, before"), group_, 13, 74);
  QLabel* maxContainLabel = MakeLabel(QStringLiteral("Max Contain text"), group_, 13, 103);
  QLabel* alphaBlendLabel = MakeLabel(QStringLiteral("Alpha Blend"), group_, 13, 163);
  QLabel* afterLabel = MakeLabel(QStringLiteral("After"), group_, 182, 74);
  MakeLabel(QStringLiteral("Max 100"), group_, 183, 98);

  autoRemAlphaCheck_ = new QCheckBox(QStringLiteral("Auto remove non Alphanumeric"), group_);
  autoRemAlphaCheck_->setObjectName(QStringLiteral("AutoRemAlphaCheck"));
  autoRemAlphaCheck_->setStyle(ChoiceMetricsStyle::Instance());
  autoRemAlphaCheck_->move(13, 39);
  autoRemAlphaCheck_->adjustSize();

  skinCombo_ = new QComboBox(group_);
  skinCombo_->setObjectName(QStringLiteral("SkinCombo"));
  skinCombo_->setGeometry(136, 129, 121, 22);
  skinCombo_->setEditable(false);
  for (const SkinTableRow& row : SkinTable) skinCombo_->addItem(ToQString(row.ShownName));

  wordsAfterEdit_ = MakeNumberEdit("WordsAfterEdit", group_, 216, 69);
  wordsBeforeEdit_ = MakeNumberEdit("WordsBeforeEdit", group_, 136, 69);
  alphaBlendEdit_ = MakeNumberEdit("AlphaBlendEdit", group_, 136, 159);
  maxContainEdit_ = MakeNumberEdit("MaxContainEdit", group_, 136, 99);

  alwaysOnTopCheck_ = new QCheckBox(QStringLiteral("Always on Top"), group_);
  alwaysOnTopCheck_->setObjectName(QStringLiteral("AlwaysOnTopCheck"));
  alwaysOnTopCheck_->setStyle(ChoiceMetricsStyle::Instance());
  alwaysOnTopCheck_->move(13, 15);
  alwaysOnTopCheck_->adjustSize();

  // Each field is named by the caption before it; the keyboard moves from
  // the top down, left to right, whatever the order of creation.
  skinLabel->setBuddy(skinCombo_);
  beforeLabel->setBuddy(wordsBeforeEdit_);
  afterLabel->setBuddy(wordsAfterEdit_);
  maxContainLabel->setBuddy(maxContainEdit_);
  alphaBlendLabel->setBuddy(alphaBlendEdit_);
  QWidget* tabOrder[] = {alwaysOnTopCheck_, autoRemAlphaCheck_, wordsBeforeEdit_, wordsAfterEdit_,
                         maxContainEdit_,   skinCombo_,         alphaBlendEdit_};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // The fields' change event: only "Alpha Blend" has one.
  connect(alphaBlendEdit_, &QLineEdit::textChanged, this, &OptionsWindow::OnAlphaBlendChanged);

  AttachWindowDrag(*titlePanel_, *this);
  AttachWindowDrag(*titleLabel_, *this);

  CentreOnScreen(*this, QSize(kWindowWidth, kWindowHeight));
}

void OptionsWindow::SetUp() {
  ShapeWindow(*this);

  titleLabel_->setText(QStringLiteral("Lexra - Options"));
  titleLabel_->adjustSize();
  titleLabel_->move((titlePanel_->width() - titleLabel_->width()) / 2,
                    (titlePanel_->height() - titleLabel_->height()) / 2);

  // The current values. Loading "Alpha Blend" runs its preview once, which
  // puts the stored opacity back on the main window (undoing an earlier
  // preview that was not saved). The skin list shows the skin in use: the
  // one a pick in an earlier opening applied and stored, which the main
  // window's settings hold only once they are next read. The skin is not
  // applied again.
  const Settings& settings = host_.CurrentSettings();
  const int skin = host_.Skin().CurrentSkin().index;
  skinCombo_->setCurrentIndex(skin >= 0 && skin < kSkinCount ? skin : -1);
  wordsAfterEdit_->setText(NumberText(settings.WordsAfter));
  wordsBeforeEdit_->setText(NumberText(settings.WordsBefore));
  maxContainEdit_->setText(NumberText(settings.MaxContainTexts));
  alphaBlendEdit_->setText(NumberText(settings.AlphaBlend));
  alwaysOnTopCheck_->setChecked(settings.AlwaysOnTop);
  autoRemAlphaCheck_->setChecked(settings.AutoRemAlpha);
  // Connected only now, so that loading the stored index applies nothing.
  connect(skinCombo_, &QComboBox::currentIndexChanged, this, &OptionsWindow::OnSkinChosen);

  panel_->setGeometry(3, titlePanel_->geometry().bottom() + 1 + 3, width() - 6, height() - titlePanel_->height() - 6);
  panel_->setBottomColor(host_.Skin().CurrentSkin().colors.SkinColor);
  // The window background (the main window's) is painted from the panel's
  // bottom colour: BlendColor(white, SkinColor, 0.2) is the main window's
  // background by construction.
}

void OptionsWindow::OnSkinChosen(int index) {
  if (index < 0) return;
  host_.ApplySkin(index);
  host_.RepaintSkinnedParts();
  update();
  titlePanel_->update();
  panel_->setBottomColor(host_.Skin().CurrentSkin().colors.SkinColor);
  host_.ReopenSettingsFile().WriteInteger(kSkinKey, index);
}

void OptionsWindow::OnAlphaBlendChanged() {
  const std::int32_t value = ReadFieldNumber(FromQString(alphaBlendEdit_->text()));
  host_.SetMainWindowOpacity(PreviewOpacity(value));
}

void OptionsWindow::OnSave() {
  const auto number = [](const QLineEdit* edit) { return ReadFieldNumber(FromQString(edit->text())); };
  SettingsFile& file = host_.CurrentSettingsFile();
  file.WriteInteger(kWordsBeforeKey, number(wordsBeforeEdit_));
  file.WriteInteger(kWordsAfterKey, number(wordsAfterEdit_));
  file.WriteInteger(kMaxContainTextsKey, number(maxContainEdit_));
  file.WriteBoolean(kAlwaysOnTopKey, alwaysOnTopCheck_->isChecked());
  file.WriteBoolean(kAutoRemAlphaKey, autoRemAlphaCheck_->isChecked());
  file.WriteInteger(kAlphaBlendKey, number(alphaBlendEdit_));
  host_.ReadAndApplySettings();
  accept();
}

void OptionsWindow::SetCloseImage(int index) { closeImage_->setImageIndex(index); }

bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != closeImage_) return QDialog::eventFilter(watched, event);
  // The close image's states. The image holds the mouse while a button is
  // down, so "over the image" is decided by the pointer's position: moving
  // off it counts as leaving, and a release elsewhere closes nothing.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      closePressed_ = true;  // not cleared while the window lives
      SetCloseImage(kClosePressed);
      break;
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (closeImage_->rect().contains(mouse->position().toPoint())) {
        SetCloseImage(closePressed_ ? kClosePressed : kCloseHover);
      } else {
        SetCloseImage(kCloseNormal);
      }
      break;
    }
    case QEvent::Leave:
      SetCloseImage(kCloseNormal);
      break;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      SetCloseImage(kCloseNormal);
      if (closeImage_->rect().contains(mouse->position().toPoint())) {
        // Closed without saving; a skin picked and an opacity previewed
        // meanwhile stay on the main window.
        reject();
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void OptionsWindow::paintEvent(QPaintEvent* /*event*/) {
  const SkinState& skin = host_.Skin().CurrentSkin();
  const QColor background = ToQColor(BlendColor(kWhite, panel_->bottomColor(), kBackgroundWeight));
  QPainter painter(this);
  painter.fillRect(rect(), background);
  PaintWindowFrame(painter, size(), skin);
  // The Save button follows the window background.
  if (saveButton_->palette().color(QPalette::Button) != background) {
    QPalette palette = saveButton_->palette();
    palette.setColor(QPalette::Button, background);
    saveButton_->setPalette(palette);
  }
}

void ShowOptionsWindow(OptionsHost& host, QWidget* owner) {
  OptionsWindow window(host, owner);
  window.exec();
}

}  // namespace lexra
