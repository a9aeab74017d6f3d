#include "editor/add_word_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <system_error>
#include <utility>

#include "editor/add_word_rules.h"
#include "editor/lower_case_edit.h"
#include "skin/blend_color.h"
#include "skin/qt/choice_metrics.h"
#include "skin/qt/desktop.h"
#include "skin/qt/gradient_panel.h"
#include "skin/qt/qt_text.h"
#include "skin/qt/skin_state.h"
#include "skin/qt/title_widgets.h"
#include "skin/qt/window_drag.h"
#include "skin/qt/window_paint.h"

namespace lexra {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 346;
constexpr int kTitleHeight = 31;
// The title image list: 3 close, 4 close under the pointer, 5 close pressed.
constexpr int kCloseImage = 3;
constexpr int kCloseHover = 4;
constexpr int kClosePressed = 5;
// The edit panel's colour until the window's first paint gives it the skin's.
const QColor kActiveCaption(0x99, 0xB4, 0xD1);

// The "Open" caption moves one pixel right and one down while the button
// is held.
class ChoiceRowStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_ButtonShiftHorizontal:
      case PM_ButtonShiftVertical:
        return 1;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

QPushButton* MakeButton(const char* name, const QString& text, const QRect& geometry, bool bold,
                        QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setFocusPolicy(Qt::NoFocus);
  QFont font = button->font();
  font.setBold(bold);
  button->setFont(font);
  return button;
}

// The editor's text with its lines joined by "\n", character for character
// (QPlainTextEdit::toPlainText would turn no-break spaces into spaces).
QString EditorPlainText(const LowerCaseEdit& edit) {
  QString text;
  for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
    if (block != edit.document()->begin()) text += u'\n';
    text += block.text();
  }
  return text;
}

}  // namespace

AddWordWindow::AddWordWindow(const SkinSource& skin, Desktop& desktop, std::filesystem::path userDir,
                             QWidget* owner, MissingDirectory missingDirectory)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint),
      skin_(skin),
      desktop_(desktop),
      userDir_(std::move(userDir)),
      missingDirectory_(missingDirectory) {
  Build();
}

void AddWordWindow::Build() {
  setObjectName("FAddWord");
  setWindowTitle("FAddWord");
  setAttribute(Qt::WA_DeleteOnClose);
  // "Arial" 14 pixels high from the top of the accents to the bottom of the
  // descenders, an em of 12 pixels: the size the fixed places are made for
  // (the title centred from left 115, the format line in 179 pixels).
  // The background is the main window's at the moment of building and is kept.
  SetUpSecondaryWindow(*this, QSize(kWidth, kHeight), ToQColor(skin_.CurrentSkin().colors.WindowBackground));

  // The controls in creation order, which is also their stacking order.
  formatLabel_ = new QLabel("Information", this);
  formatLabel_->setObjectName("AddWordFormatLabel");
  formatLabel_->setGeometry(168, 72, 179, 15);
  formatLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  titlePanel_ = new SkinTitlePanel(skin_, this);
  titlePanel_->setObjectName("AddWordTitlePanel");
  titlePanel_->setGeometry(0, 0, kWidth, kTitleHeight);
  titlePanel_->installEventFilter(this);

  titleLabel_ = new ShadowLabel("Lexra - Add New Word", titlePanel_);
  titleLabel_->setObjectName("AddWordTitleLabel");
  titleLabel_->move(115, 8);
  titleLabel_->adjustSize();

  closeImage_ = new TitleImage(LoadTitleImageList(), kCloseImage, titlePanel_);
  closeImage_->setObjectName("AddWordCloseImage");
  closeImage_->setAccessibleName("Close");
  closeImage_->setGeometry(337, 7, 16, 16);

  sortButton_ = MakeButton("AddWordSortButton", "Sort data", QRect(16, 312, 64, 25), true, this);

  editPanel_ = new QWidget(this);
  editPanel_->setObjectName("AddWordEditPanel");
  editPanel_->setGeometry(13, 88, 337, 217);
  editPanel_->setAutoFillBackground(true);
  QPalette panelPalette = editPanel_->palette();
  panelPalette.setColor(QPalette::Window, kActiveCaption);
  editPanel_->setPalette(panelPalette);

  edit_ = new LowerCaseEdit(editPanel_);
  edit_->setObjectName("AddWordEdit");
  edit_->setGeometry(2, 2, 337 - 4, 217 - 4);
  edit_->setFrameShape(QFrame::NoFrame);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The text keeps 2 pixels from the editor's edges on every side.
  edit_->document()->setDocumentMargin(2);
  QPalette editPalette = edit_->palette();
  editPalette.setColor(QPalette::Base, Qt::white);
  editPalette.setColor(QPalette::Text, Qt::black);
  edit_->setPalette(editPalette);
  edit_->setEnabled(false);

  closeButton_ = MakeButton("AddWordCloseButton", "Close", QRect(288, 312, 61, 25), true, this);
  saveButton_ = MakeButton("AddWordSaveButton", "Save", QRect(12, 66, 61, 20), true, this);

  choicePanel_ = new GradientPanel(kWhite, ColorFromRgbHex(0xC0C0C0), this);
  choicePanel_->setObjectName("AddWordChoicePanel");
  choicePanel_->setGeometry(3, kTitleHeight, kWidth - 6, 33);

  openButton_ = MakeButton("AddWordOpenButton", "Open", QRect(8, 7, 41, 20), false, choicePanel_);
  // A child of the window made after the choice panel, so it outlives the
  // controls on the panel that use it.
  auto* choiceStyle = new ChoiceRowStyle;
  choiceStyle->setParent(this);
  openButton_->setStyle(choiceStyle);

  // The row's places leave "English - Indonesian" 118 pixels before
  // "Indonesian - English" starts, and that one 122 to the panel's edge:
  // with the window's font the marks would cover the ends of the texts, so
  // the three choice controls write one pixel smaller.
  QFont choiceFont = font();
  choiceFont.setPixelSize(11);

  enIdRadio_ = new QRadioButton("English - Indonesian", choicePanel_);
  enIdRadio_->setObjectName("AddWordEnIdRadio");
  enIdRadio_->setStyle(ChoiceMetricsStyle::Instance());
  enIdRadio_->setFont(choiceFont);
  enIdRadio_->move(114, 7);
  enIdRadio_->adjustSize();

  idEnRadio_ = new QRadioButton("Indonesian - English", choicePanel_);
  idEnRadio_->setObjectName("AddWordIdEnRadio");
  idEnRadio_->setStyle(ChoiceMetricsStyle::Instance());
  idEnRadio_->setFont(choiceFont);
  idEnRadio_->move(232, 7);
  idEnRadio_->adjustSize();

  phraseCheck_ = new QCheckBox("Phrase", choicePanel_);
  phraseCheck_->setObjectName("AddWordPhraseCheck");
  phraseCheck_->setStyle(ChoiceMetricsStyle::Instance());
  phraseCheck_->setFont(choiceFont);
  phraseCheck_->move(52, 7);
  phraseCheck_->adjustSize();

  // The keyboard moves from the top down, left to right: the choice row,
  // then the editor (the buttons never take the focus).
  QWidget* order[] = {phraseCheck_, enIdRadio_, idEnRadio_, edit_};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(closeImage_, &TitleImage::pointerMoved, this, &AddWordWindow::CloseImageMoved);
  connect(closeImage_, &TitleImage::pointerLeft, this, &AddWordWindow::CloseImageLeft);
  connect(closeImage_, &TitleImage::buttonPressed, this, &AddWordWindow::CloseImagePressed);
  connect(closeImage_, &TitleImage::buttonReleased, this, &AddWordWindow::CloseImageReleased);
  AttachWindowDrag(*titlePanel_, *this);
  AttachWindowDrag(*titleLabel_, *this);
  connect(sortButton_, &QPushButton::clicked, this, &AddWordWindow::SortData);
  connect(edit_, &LowerCaseEdit::userChanged, this, &AddWordWindow::EditorChanged);
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
  connect(saveButton_, &QPushButton::clicked, this, [this] { Save(); });
  connect(openButton_, &QPushButton::clicked, this, &AddWordWindow::Open);
  connect(enIdRadio_, &QRadioButton::clicked, this, &AddWordWindow::ChoiceEvent);
  connect(idEnRadio_, &QRadioButton::clicked, this, &AddWordWindow::ChoiceEvent);
  connect(phraseCheck_, &QCheckBox::clicked, this, &AddWordWindow::ChoiceEvent);

  // A new window starts on the English file, with the choice locked.
  enIdRadio_->setChecked(true);
  ChoiceEvent();

  // Set-up: the rounded top corners, then the middle of the screen.
  ShapeWindow(*this);
  CentreOnScreen(*this, size());
}

UserWordKind AddWordWindow::ChosenKind() const {
  return lexra::ChosenKind(phraseCheck_->isChecked(), enIdRadio_->isChecked());
}

void AddWordWindow::SetChoiceLocked(bool locked) {
  choiceLocked_ = locked;
  phraseCheck_->setEnabled(!locked);
  enIdRadio_->setEnabled(!locked);
  idEnRadio_->setEnabled(!locked);
}

void AddWordWindow::LoadChosenFile() {
  const std::string text = LoadUserWordText(ChosenKind(), userDir_);
  edit_->SetLoadedText(ToQString(EditorTextOfFile(text)));
  edit_->setEnabled(true);
  SetChoiceLocked(true);
  modified_ = false;
}

void AddWordWindow::ChoiceEvent() {
  formatLabel_->setText(FormatLineOf(ChosenKind()));
  // The editor is named by the line format it expects.
  edit_->setAccessibleName(formatLabel_->text());
  const bool phrase = phraseCheck_->isChecked();
  enIdRadio_->setVisible(!phrase);
  idEnRadio_->setVisible(!phrase);
  // The text is replaced without a question: "Open" asked already.
  if (!choiceLocked_) LoadChosenFile();
}

void AddWordWindow::EditorChanged() {
  modified_ = true;
  SetChoiceLocked(true);
}

AddWordWindow::SaveOutcome AddWordWindow::Save() {
  const QString shown = EditorPlainText(*edit_);
  // An empty editor saves nothing: this window never empties a file.
  if (shown.isEmpty()) return SaveOutcome::Empty;
  const std::string text = FileTextOfEditor(FromQString(shown));
  if (const std::size_t line = CheckUserWordText(text); line != 0) {
    desktop_.ShowMessage(this, "Warning", ToQString(IncompleteLineMessage(line)), QMessageBox::Critical,
                         QMessageBox::Ok);
    return SaveOutcome::IncompleteLine;
  }
  const UserWordKind kind = ChosenKind();
  std::error_code why;
  if (!SaveUserWordText(kind, text, userDir_, missingDirectory_, why)) {
    // The old file is untouched and the words are still here: say so, and
    // keep the mark so that "Open" asks again before anything is replaced.
    std::error_code ignored;
    const std::filesystem::path file = std::filesystem::absolute(userDir_ / UserWordFileName(kind), ignored);
    desktop_.ShowMessage(this, "Warning", QString::fromStdString(SaveFailedMessage(file.string(), why)),
                         QMessageBox::Critical, QMessageBox::Ok);
    return SaveOutcome::WriteFailed;
  }
  modified_ = false;
  return SaveOutcome::Saved;
}

void AddWordWindow::SortData() {
  const QString before = EditorPlainText(*edit_);
  const std::string sorted = SortUserWordText(FileTextOfEditor(FromQString(before)));
  const QString after = ToQString(EditorTextOfFile(sorted));
  if (after == before) return;
  // The sorted text is not on disk yet: it counts as the user's own change
  // (so "Open" asks before it is thrown away) and one undo restores the
  // order it had.
  edit_->ReplaceAllAsEdit(after);
}

void AddWordWindow::Open() {
  if (!modified_) {
    SetChoiceLocked(false);
    return;
  }
  const QMessageBox::StandardButton answer =
      desktop_.ShowMessage(this, "Confirmation", "Do you want to save changes ?", QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) {
    // A text that passed the check but could not be written keeps the
    // choice locked: picking a file now would replace the only copy of the
    // user's words. After an empty editor or a warning the choice opens.
    if (Save() != SaveOutcome::WriteFailed) SetChoiceLocked(false);
  } else if (answer == QMessageBox::No) {
    SetChoiceLocked(false);
  }
  // Cancel, or the box closed otherwise: nothing changes.
}

void AddWordWindow::CloseImageMoved() {
  closeImage_->setImageIndex(closePressed_ ? kClosePressed : kCloseHover);
}

void AddWordWindow::CloseImageLeft() { closeImage_->setImageIndex(kCloseImage); }

void AddWordWindow::CloseImagePressed() {
  closeImage_->setImageIndex(kClosePressed);
  closePressed_ = true;
}

void AddWordWindow::CloseImageReleased(bool inside) {
  closeImage_->setImageIndex(kCloseImage);
  // Only a release over the image closes; released elsewhere the press
  // is dropped (the pointer has left the image).
  if (inside) close();
}

void AddWordWindow::paintEvent(QPaintEvent*) {
  const SkinState& skin = skin_.CurrentSkin();
  QPainter painter(this);
  PaintWindowFrame(painter, size(), skin);
  // Colours copied from the skin here reach the panels at this paint;
  // setting a colour they already have repaints nothing.
  const QColor panel = ToQColor(BlendColor(kWhite, skin.colors.SkinColor, 0.7f));
  if (editPanel_->palette().color(QPalette::Window) != panel) {
    QPalette palette = editPanel_->palette();
    palette.setColor(QPalette::Window, panel);
    editPanel_->setPalette(palette);
  }
}

bool AddWordWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == titlePanel_ && event->type() == QEvent::Paint) {
    const SkinColors& colors = skin_.CurrentSkin().colors;
    choicePanel_->setColors(colors.ToolPanelTop, colors.ToolPanelBottom);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace lexra
