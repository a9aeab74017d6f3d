/*
 * Builds and runs a frameless study-list window. Build lays out the title bar, the tool buttons, a
 * two-column tree and a status line and wires their signals; Refresh then fills the tree from the
 * StudyListSource. Remove and open go to the source by row number, and the tree itself changes
 * only in Refresh. Export asks for a path through the replaceable chooseFile_ callback and hands
 * it to ExportTo. ExportTo formats the words with the study_export functions, writes the file
 * atomically and reports the outcome on the status label. The event filter recolours the tool
 * panel from the skin and turns Delete in the list into a removal.
 */
#include "history/qt/study_list_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <algorithm>
#include <system_error>

#include "data/atomic_file.h"
#include "history/study_export.h"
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

// Buttons take no focus, so a click leaves keyboard focus where it was, for instance on the list,
// whose Delete and Enter keys the window handles.
QPushButton* MakeButton(const char* name, const QString& text, const QRect& geometry, bool bold,
                        QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAccessibleName(text);
  QFont font = button->font();
  font.setBold(bold);
  button->setFont(font);
  return button;
}

// A meaning on one row: its line breaks shown as " / ".
QString OneLine(const std::string& text) {
  QString out = ToQString(text);
  // CR LF must go first; otherwise "a\r\nb" would get two separators, "a /  / b", instead of "a /
  // b".
  out.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
  out.replace(QLatin1Char('\r'), QStringLiteral(" / "));
  out.replace(QLatin1Char('\n'), QStringLiteral(" / "));
  return out;
}

}  // namespace

StudyListWindow::StudyListWindow(const SkinSource& skin, StudyListSource& source, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), skin_(skin), source_(source) {
  // The suggested name is joined to the home directory, so "lexra-study.csv" is offered as that
  // file in the user's home. A cancelled dialog returns an empty string, which Export treats as
  // cancel.
  chooseFile_ = [](QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, QDir::home().filePath(suggested), filter);
  };
  // Build must come first because Refresh uses list_ and statusLabel_.
  Build();
  Refresh();
}

void StudyListWindow::Build() {
  setObjectName(QStringLiteral("FStudy"));
  setWindowTitle(QStringLiteral("Lexra - Study List"));
  // Once closed, the window deletes itself.
  setAttribute(Qt::WA_DeleteOnClose);
  SetUpSecondaryWindow(*this, QSize(kWidth, kHeight), ToQColor(skin_.CurrentSkin().colors.WindowBackground));

  titlePanel_ = new SkinTitlePanel(skin_, this);
  titlePanel_->setObjectName(QStringLiteral("StudyTitlePanel"));
  titlePanel_->setGeometry(0, 0, kWidth, kTitleHeight);
  // The filter sees the title panel's paint events; eventFilter uses them to re-apply the skin's
  // tool-panel colours.
  titlePanel_->installEventFilter(this);

  titleLabel_ = new ShadowLabel(windowTitle(), titlePanel_);
  titleLabel_->setObjectName(QStringLiteral("StudyTitleLabel"));
  titleLabel_->adjustSize();
  // Centres the label horizontally in the 360-pixel title bar.
  titleLabel_->move((kWidth - titleLabel_->width()) / 2, 8);

  closeImage_ = new TitleImage(LoadTitleImageList(), kCloseImage, titlePanel_);
  closeImage_->setObjectName(QStringLiteral("StudyCloseImage"));
  closeImage_->setAccessibleName(QStringLiteral("Close"));
  // At x 337 the 16-pixel image ends at 353, leaving 7 pixels to the window's right edge.
  closeImage_->setGeometry(337, 7, 16, 16);

  toolPanel_ = new GradientPanel(kWhite, ColorFromRgbHex(0xC0C0C0), this);
  toolPanel_->setObjectName(QStringLiteral("StudyToolPanel"));
  toolPanel_->setGeometry(3, kTitleHeight, kWidth - 6, 33);
  toolPanel_->setFocusPolicy(Qt::NoFocus);
  removeButton_ =
      MakeButton("StudyRemoveButton", QStringLiteral("Remove"), QRect(8, 7, 61, 20), false, toolPanel_);
  removeButton_->setToolTip(QStringLiteral("Take the selected word off the list (Delete)"));
  exportTsvButton_ = MakeButton("StudyExportTsvButton", QStringLiteral("Export cards"), QRect(164, 7, 88, 20),
                                false, toolPanel_);
  exportTsvButton_->setToolTip(
      QStringLiteral("Save the list as a tab-separated file for a flash-card program (Anki and the like)"));
  exportCsvButton_ = MakeButton("StudyExportCsvButton", QStringLiteral("Export CSV"), QRect(256, 7, 88, 20),
                                false, toolPanel_);
  exportCsvButton_->setToolTip(QStringLiteral("Save the list as a CSV file for a spreadsheet"));

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("StudyList"));
  list_->setAccessibleName(QStringLiteral("Study words"));
  list_->setToolTip(QStringLiteral("Click a word to look it up"));
  list_->setGeometry(8, 70, kWidth - 16, 234);
  list_->setColumnCount(2);
  list_->setHeaderLabels({QStringLiteral("Word"), QStringLiteral("Translation")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->header()->setStretchLastSection(true);
  list_->header()->setSectionsMovable(false);
  list_->setColumnWidth(0, 110);
  QPalette listPalette = list_->palette();
  listPalette.setColor(QPalette::Base, Qt::white);
  listPalette.setColor(QPalette::Text, Qt::black);
  list_->setPalette(listPalette);
  // The filter lets the window catch Delete before the tree handles it.
  list_->installEventFilter(this);

  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName(QStringLiteral("StudyStatusLabel"));
  statusLabel_->setAccessibleName(QStringLiteral("Study list status"));
  statusLabel_->setGeometry(10, 312, 270, 25);
  statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Plain text, so file names and error messages are shown literally and never read as markup.
  statusLabel_->setTextFormat(Qt::PlainText);

  closeButton_ = MakeButton("StudyCloseButton", QStringLiteral("Close"), QRect(288, 312, 61, 25), true, this);

  connect(closeImage_, &TitleImage::pointerMoved, this,
          [this] { closeImage_->setImageIndex(closePressed_ ? kClosePressed : kCloseHover); });
  connect(closeImage_, &TitleImage::pointerLeft, this, [this] { closeImage_->setImageIndex(kCloseImage); });
  connect(closeImage_, &TitleImage::buttonPressed, this, [this] {
    closeImage_->setImageIndex(kClosePressed);
    closePressed_ = true;
  });
  connect(closeImage_, &TitleImage::buttonReleased, this, [this](bool inside) {
    closeImage_->setImageIndex(kCloseImage);
    // Closes only if the button is released over the image; releasing elsewhere just restores the
    // image.
    if (inside) close();
  });
  AttachWindowDrag(*titlePanel_, *this);
  AttachWindowDrag(*titleLabel_, *this);
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setObjectName(QStringLiteral("StudyCloseShortcut"));
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  connect(removeButton_, &QPushButton::clicked, this, &StudyListWindow::RemoveSelected);
  connect(exportTsvButton_, &QPushButton::clicked, this, [this] { Export(ExportFormat::Tsv); });
  connect(exportCsvButton_, &QPushButton::clicked, this, [this] { Export(ExportFormat::Csv); });
  // A click, or Enter on the selected row, opens the word.
  for (auto signal : {&QTreeWidget::itemClicked, &QTreeWidget::itemActivated}) {
    connect(list_, signal, this, [this](QTreeWidgetItem* item) {
      // A top-level row number is also the index into source_.Study().Words(), because Refresh
      // adds one item per word in that order. An item that is not top-level gives -1 and is
      // ignored.
      const int row = list_->indexOfTopLevelItem(item);
      if (row >= 0) source_.OpenStudyWord(static_cast<std::size_t>(row));
    });
  }

  ShapeWindow(*this);
  CentreOnScreen(*this, size());
}

void StudyListWindow::Refresh() {
  // The selected row is kept before clear() deletes every item, so it can be restored afterwards.
  const int selected =
      list_->currentItem() != nullptr ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  list_->clear();
  QList<QTreeWidgetItem*> items;
  for (const StudyWord& w : source_.Study().Words()) {
    auto* item = new QTreeWidgetItem({ToQString(w.headword), OneLine(w.translation)});
    // The direction name is a string_view and need not end in a null, so its size is passed
    // explicitly.
    const QString direction = QString::fromLatin1(StudyDirectionName(w.language).data(),
                                                  static_cast<int>(StudyDirectionName(w.language).size()));
    // The word's tooltip adds its direction, for example "rumah (id-en)".
    item->setToolTip(0, ToQString(w.headword) + QStringLiteral(" (") + direction + QStringLiteral(")"));
    // The column shows the meaning on one line, while the tooltip keeps its line breaks.
    item->setToolTip(1, ToQString(w.translation));
    items << item;
  }
  list_->addTopLevelItems(items);
  // The old row is clamped to the new size. If row 5 was selected and only 5 rows remain after the
  // last one was removed, row 4 is selected. An empty list gets no selection.
  if (selected >= 0 && list_->topLevelItemCount() > 0) {
    list_->setCurrentItem(list_->topLevelItem(std::min(selected, list_->topLevelItemCount() - 1)));
  }
  ShowCount();
}

void StudyListWindow::ShowCount() {
  const std::size_t n = source_.Study().Size();
  // Gives "1 word" for one; otherwise "0 words", "3 words" and so on.
  statusLabel_->setText(n == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(n));
  const bool any = n > 0;
  // With nothing on the list, Remove and both export buttons are disabled. Delete still reaches
  // RemoveSelected, but an empty tree has no current item.
  removeButton_->setEnabled(any);
  exportTsvButton_->setEnabled(any);
  exportCsvButton_->setEnabled(any);
}

void StudyListWindow::RemoveSelected() {
  QTreeWidgetItem* item = list_->currentItem();
  if (item == nullptr) return;
  const int row = list_->indexOfTopLevelItem(item);
  // Only the source is changed here; the tree shows the removal once Refresh runs. The returned
  // bool is ignored.
  if (row >= 0) source_.RemoveStudyWord(static_cast<std::size_t>(row));
}

void StudyListWindow::Export(ExportFormat format) {
  const bool tsv = format == ExportFormat::Tsv;
  const QString path =
      chooseFile_(this, tsv ? QStringLiteral("Export cards") : QStringLiteral("Export CSV"),
                  tsv ? QStringLiteral("lexra-study.txt") : QStringLiteral("lexra-study.csv"),
                  tsv ? QStringLiteral("Tab-separated text (*.txt *.tsv)") : QStringLiteral("CSV (*.csv)"));
  // An empty path means the dialog was cancelled: nothing is written and the status line stays as
  // it was.
  if (path.isEmpty()) return;
  ExportTo(path, format);
}

bool StudyListWindow::ExportTo(const QString& path, ExportFormat format) {
  // Reads the source's words at call time, whether or not the tree has been refreshed since.
  const std::vector<StudyWord>& words = source_.Study().Words();
  const std::string text = format == ExportFormat::Tsv ? StudyWordsTsv(words) : StudyWordsCsv(words);
  std::error_code why;
  // encodeName turns the Qt path into the local filesystem's byte encoding.
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  if (!WriteFileAtomically(file, text, why)) {
    // On failure the line shows "Not saved: " and the error code's message, and the full path goes
    // in the tooltip.
    statusLabel_->setText(QStringLiteral("Not saved: ") + QString::fromStdString(why.message()));
    statusLabel_->setToolTip(path);
    return false;
  }
  statusLabel_->setText(
      QStringLiteral("%1 words saved to %2").arg(words.size()).arg(QFileInfo(path).fileName()));
  statusLabel_->setToolTip(path);
  return true;
}

void StudyListWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintWindowFrame(painter, size(), skin_.CurrentSkin());
}

bool StudyListWindow::eventFilter(QObject* watched, QEvent* event) {
  // Each repaint of the title panel re-applies the current skin's gradient to the tool panel. The
  // event is not consumed, so painting goes on.
  if (watched == titlePanel_ && event->type() == QEvent::Paint) {
    const SkinColors& colors = skin_.CurrentSkin().colors;
    toolPanel_->setColors(colors.ToolPanelTop, colors.ToolPanelBottom);
  } else if (watched == list_ && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    RemoveSelected();
    // Returning true consumes the Delete key, so the tree does not handle it as well.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace lexra
