#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "app/global_hotkey.h"
#include "app/history_keeper.h"
#include "app/translation_menu.h"
#include "app/qt_views.h"
#include "app/tray_icon.h"
#include "app/x11_gestures.h"
#include "app/x11_selections.h"
#include "data/loader_thread.h"
#include "data/packed_file.h"
#include "editor/add_word_window.h"
#include "lookup/base_form_loader.h"
#include "lookup/lookup_direction.h"
#include "lookup/word_lookup.h"
#include "skin/qt/button_style.h"
#include "skin/qt/choice_metrics.h"
#include "skin/qt/control_colors.h"
#include "skin/qt/desktop.h"
#include "skin/qt/eliding_label.h"
#include "skin/qt/gradient_panel.h"
#include "skin/qt/list_rows.h"
#include "skin/qt/qt_text.h"
#include "skin/qt/title_widgets.h"
#include "skin/qt/window_drag.h"
#include "skin/qt/window_paint.h"
#include "speech/qt/pronunciation_controller.h"

namespace lexra {

namespace detail {

// A plain panel that lines up its children the way the window's panes do:
// a list panel aligned left, then a splitter aligned left, then a view
// filling the rest, with `spacing` pixels around and between them. Hidden
// children take no room.
class DockPanel : public QWidget {
 public:
  DockPanel(QWidget* parent, int spacing) : QWidget(parent), spacing_(spacing) {}

  void SetChildren(QWidget* left, QWidget* splitter, QWidget* fill) {
    left_ = left;
    splitter_ = splitter;
    fill_ = fill;
  }
  QWidget* LeftChild() const { return left_; }

  void Relayout() {
    int x = spacing_;
    const int y = spacing_;
    const int h = std::max(0, height() - 2 * spacing_);
    for (QWidget* w : {left_, splitter_}) {
      if (w == nullptr || w->isHidden()) continue;
      w->setGeometry(x, y, w->width(), h);
      x += w->width() + spacing_;
    }
    if (fill_ != nullptr) fill_->setGeometry(x, y, std::max(0, width() - spacing_ - x), h);
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Relayout(); }

 private:
  int spacing_;
  QWidget* left_ = nullptr;
  QWidget* splitter_ = nullptr;
  QWidget* fill_ = nullptr;
};

// A two-pixel bar that resizes the list panel on its left when dragged.
class PaneSplitter : public QWidget {
 public:
  PaneSplitter(DockPanel* parent) : QWidget(parent), panel_(parent) {
    setCursor(Qt::SplitHCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    resize(2, height());
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QWidget* left = panel_->LeftChild();
    pressX_ = event->globalPosition().toPoint().x();
    pressWidth_ = left != nullptr ? left->width() : 0;
    dragging_ = event->button() == Qt::LeftButton;
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    QWidget* left = panel_->LeftChild();
    if (!dragging_ || left == nullptr) return;
    const int limit = std::max(0, panel_->width() - width() - 4);
    const int w = std::clamp(pressWidth_ + event->globalPosition().toPoint().x() - pressX_, 0, limit);
    left->resize(w, left->height());
    panel_->Relayout();
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 private:
  DockPanel* panel_;
  bool dragging_ = false;
  int pressX_ = 0;
  int pressWidth_ = 0;
};

}  // namespace detail

namespace {

constexpr const char* kCaption = "Lexra 8.1 ";

QColor Rgb(std::uint32_t rrggbb) { return QColor::fromRgb(rrggbb); }

void Fill(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(role, color);
  widget.setPalette(palette);
  if (role == QPalette::Window) widget.setAutoFillBackground(true);
}

// The window's text: "Arial" (fontconfig substitutes a metric-compatible
// face where it is missing) with a character cell `cellHeight` pixels high,
// as the height of a Windows font gives it; Arial's em is 0.895 of its cell.
QFont ArialOfCellHeight(int cellHeight) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(static_cast<int>(cellHeight * 0.895));
  return font;
}

void Place(QWidget& widget, const Rect& r) { widget.setGeometry(r.left, r.top, r.width, r.height); }

QString PathToQString(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

QToolButton* MakeToolButton(QWidget* parent, const char* name, const char* glyph, const char* hint, int left,
                            int top, int width) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(QIcon(QString::fromLatin1(":/lexra/%1.png").arg(QLatin1String(glyph))));
  button->setIconSize(QSize(14, 14));
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  // Transparent when up, the face colour in a sunken edge when down.
  button->setStyle(BitmapButtonStyle::Instance());
  button->setToolTip(QString::fromLatin1(hint));
  // A glyph is no name: assistive technology reads the hint instead.
  button->setAccessibleName(QString::fromLatin1(hint));
  button->setGeometry(left, top, width, 22);
  return button;
}

// A list box of the window: flat, no frame, one or several selectable rows.
QListWidget* MakeList(QWidget* parent, const char* name, const char* hint, bool multiSelect) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setFrameShape(QFrame::NoFrame);
  list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(false);
  if (hint != nullptr) list->setToolTip(QString::fromLatin1(hint));
  return list;
}

QTextEdit* MakeView(QWidget* parent, const char* name) {
  auto* view = new QTextEdit(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setFrameShape(QFrame::NoFrame);
  view->setReadOnly(true);
  view->setLineWrapMode(QTextEdit::WidgetWidth);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Base, Qt::white);
  view->setPalette(palette);
  view->setToolTip(
      QString::fromLatin1(kFullTranslationHint.data(), static_cast<int>(kFullTranslationHint.size())));
  return view;
}

// A list panel aligned left in a pane: 105 pixels wide, the list filling it.
QWidget* MakeListPanel(QWidget* parent, const char* name, QListWidget*& list, const char* listName,
                       const char* hint) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  Fill(*panel, QPalette::Window, panel->palette().color(QPalette::Button));
  panel->resize(105, panel->height());
  auto* box = new QHBoxLayout(panel);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  list = MakeList(panel, listName, hint, false);
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, Qt::white);
  list->setPalette(palette);
  box->addWidget(list);
  return panel;
}

}  // namespace

// The controls and options a lookup reads.
class MainWindow::Inputs final : public LookupInputs {
 public:
  explicit Inputs(MainWindow& w) : w_(w) {}
  LookupDirection Direction() const override {
    if (w_.enIdRadio_->isChecked()) return LookupDirection::EnId;
    if (w_.idEnRadio_->isChecked()) return LookupDirection::IdEn;
    return LookupDirection::Automatic;
  }
  bool PhraseButtonDown() const override { return w_.phraseButton_->isChecked(); }
  std::string WordEditText() const override { return FromQString(w_.wordEdit_->text()); }
  const Settings& CurrentSettings() const override { return w_.settings_; }

 private:
  MainWindow& w_;
};

// What the clipboard watcher does to the window.
class MainWindow::WatcherHost final : public ClipboardWatcherHost {
 public:
  explicit WatcherHost(MainWindow& w) : w_(w) {}
  bool MonitoringOn() const override { return w_.clipboardButton_->isChecked(); }
  bool AutoRemAlpha() const override { return w_.settings_.AutoRemAlpha; }
  void SetWordEditText(std::string_view text) override { w_.wordEdit_->setText(ToQString(text)); }
  void SetLookupWord(std::string word) override { w_.lookup_->SetLookupWord(std::move(word)); }
  // A found copy or selection enters the history; a miss only once its
  // fallback has found nothing either.
  bool SearchWordEditText() override {
    const bool found = w_.lookup_->SearchWord(FromQString(w_.wordEdit_->text()));
    if (found) w_.history_->LookupEnded(true);
    return found;
  }
  void RunInflectionFallback() override { w_.history_->LookupEnded(w_.lookup_->RunInflectionFallback()); }
  // The check runs once the events now waiting have been handled; a check
  // still queued when the window goes is dropped with it.
  void ScheduleCheck() override {
    QMetaObject::invokeMethod(
        &w_, [w = &w_] { w->watcher_->CheckNow(); }, Qt::QueuedConnection);
  }
  void ScheduleSelectionCheck(std::chrono::milliseconds delay) override { w_.selectionTimer_->start(delay); }
  bool UseSelection() const override { return w_.settings_.UseSelection; }
  bool SelectionIsOwn() const override { return QGuiApplication::clipboard()->ownsSelection(); }
  void ShowAnswer() override { w_.ShowAndRaise(); }

 private:
  MainWindow& w_;
};

// What the history and the study list need of the window.
class MainWindow::HistoryBridge final : public HistoryHost {
 public:
  explicit HistoryBridge(MainWindow& w) : w_(w) {}
  LookupDirection CurrentDirection() const override { return w_.inputs_->Direction(); }
  std::string WordEditText() const override { return FromQString(w_.wordEdit_->text()); }
  bool LookUp(LookupDirection direction, const std::string& text) override {
    // Checked this way the button writes no "Language".
    QRadioButton* radio = direction == LookupDirection::EnId   ? w_.enIdRadio_
                          : direction == LookupDirection::IdEn ? w_.idEnRadio_
                                                               : w_.automaticRadio_;
    radio->setChecked(true);
    w_.wordEdit_->setText(ToQString(text));
    return w_.lookup_->FindFromEdit();
  }
  std::optional<StudyWord> ShownHeadword() const override {
    const std::optional<std::size_t> row = w_.lookup_->ShownRow();
    if (!row || *row >= w_.lookup_->ShownWords().size()) return std::nullopt;
    return StudyWord{w_.lookup_->ShownWords()[*row], w_.lookup_->FoundLanguage(),
                     w_.lookup_->ShownMeanings()[*row], 0};
  }
  void AddToStatus(const std::string& text) override { w_.statusLine_->SetText(w_.statusLine_->Text() + text); }
  void SetStatus(const std::string& text) override { w_.statusLine_->SetText(text); }
  void WriteKeepHistory(bool keep) override {
    w_.settings_.KeepHistory = keep;
    w_.settingsFile_->WriteBoolean(kKeepHistoryKey, keep);
  }

 private:
  MainWindow& w_;
};

MainWindow::MainWindow(Desktop& desktop, Options options)
    : MainWindow(desktop, options, PortableLocations(options.workDir)) {}

MainWindow::MainWindow(Desktop& desktop, Options options, FileLocations locations)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      desktop_(desktop),
      workDir_(std::move(options.workDir)),
      files_(std::move(locations)),
      layout_([this](bool compact) {
        settings_.CompactMode = compact;
        settingsFile_->WriteBoolean(kCompactModeKey, compact);
      }) {
  setObjectName(QStringLiteral("F1"));
  setWindowTitle(QStringLiteral("F1"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(kMainWindowWidth, kMainWindowCreatedHeight);
  Fill(*this, QPalette::Window, Qt::white);
  setFont(ArialOfCellHeight(14));
  QIcon icon(QStringLiteral(":/lexra/MAINICON.png"));
  icon.addFile(QStringLiteral(":/lexra/MAINICON_16.png"));
  setWindowIcon(icon);

  // Loading runs while the rest of the window is built. Its end is passed
  // to this thread as a queued call; a call still queued when the window
  // goes is dropped with it.
  loader_ = std::make_unique<LoaderThread>(sets_, files_.dataDir, [this] {
    QMetaObject::invokeMethod(
        this, [this] { OnLoaderFinished(); }, Qt::QueuedConnection);
  });
  loader_->SetCacheDir(files_.cacheDir);
  loader_->Start();
  // The base-form data loads on a thread of its own; a lookup never waits
  // for it and simply leaves those steps out until it is there.
  baseForms_ = std::make_unique<BaseFormLoader>(BaseFormDirs(files_.englishBaseDir, files_.hunspellDir));
  baseForms_->Start();

  titleImages_ = LoadTitleImageList();
  clipboardTimer_ = new QTimer(this);
  clipboardTimer_->setObjectName(QStringLiteral("ClipboardTimer"));
  clipboardTimer_->setInterval(500);

  CreateControls();

  selectionTimer_ = new QTimer(this);
  selectionTimer_->setObjectName(QStringLiteral("SelectionTimer"));
  selectionTimer_->setSingleShot(true);
  CreateClipboardSources(options);
  connect(clipboardTimer_, &QTimer::timeout, this, [this] { watcher_->Tick(); });
  connect(selectionTimer_, &QTimer::timeout, this,
          [this] { watcher_->SelectionTimerFired(ClipboardWatcher::Clock::now()); });
  clipboardTimer_->start();
  CreateClipboardMenu();

  CentreOnScreen(*this, QSize(kMainWindowWidth, kMainWindowCreatedHeight));
  SetUp();
  CreateDeskAccess(options.tray);

  // The history and the study list: keys, context menus and their window;
  // the layouts stay as they are.
  historyBridge_ = std::make_unique<HistoryBridge>(*this);
  history_ = std::make_unique<HistoryKeeper>(*historyBridge_, *this, *this, files_.userDir, files_.missingDirectory,
                                             settings_.KeepHistory);
  history_->AttachWordEdit(*wordEdit_);
  connect(this, &MainWindow::loadingFinished, history_.get(), &HistoryKeeper::ReportLoadProblems);

  // One context menu for the translation view, to which each feature adds its items.
  auto* translationMenu = new TranslationMenu(*translationView_);
  translationMenu->AddSection([this](QMenu& menu) { pronunciation_->AddToMenu(menu); });
  translationMenu->AddSection([this](QMenu& menu) { history_->AddToTranslationMenu(menu); });
}

void MainWindow::CreateClipboardSources(const Options& options) {
  ClipboardReader* clipboard = options.clipboard;
  selectionReader_ = options.selection;
  QClipboard& system = *QGuiApplication::clipboard();
  if (clipboard == nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
    // On X11 (and XWayland) the program reads both selections itself,
    // without ever waiting for their owners.
    x11Selections_ = X11Selections::Connect();
    if (x11Selections_ != nullptr) {
      clipboard = &x11Selections_->Reader(X11Selections::Which::Clipboard);
      selectionReader_ = &x11Selections_->Reader(X11Selections::Which::Primary);
      connect(x11Selections_.get(), &X11Selections::changed, this, [this](X11Selections::Which which) {
        if (which == X11Selections::Which::Clipboard) {
          watcher_->ClipboardChanged();
        } else {
          watcher_->SelectionChanged(ClipboardWatcher::Clock::now());
        }
      });
    }
  }
  if (clipboard == nullptr) {
    systemClipboard_ = std::make_unique<QtClipboardReader>(system);
    clipboard = systemClipboard_.get();
    if (system.supportsSelection()) {
      systemSelection_ = std::make_unique<QtClipboardReader>(system, QClipboard::Selection);
      selectionReader_ = systemSelection_.get();
    }
    connect(&system, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
      if (mode == QClipboard::Clipboard) {
        watcher_->ClipboardChanged();
      } else if (mode == QClipboard::Selection) {
        watcher_->SelectionChanged(ClipboardWatcher::Clock::now());
      }
    });
  }
  watcherHost_ = std::make_unique<WatcherHost>(*this);
  watcher_ = std::make_unique<ClipboardWatcher>(*clipboard, *watcherHost_, selectionReader_);
}

void MainWindow::CreateClipboardMenu() {
  // A context menu keeps the tool row as it is: the button stays the one
  // switch of monitoring, and the menu adds what it watches.
  clipboardMenu_ = new QMenu(this);
  clipboardMenu_->setObjectName(QStringLiteral("ClipboardMenu"));
  watchCopiedAction_ = clipboardMenu_->addAction(QStringLiteral("Watch copied text"));
  watchCopiedAction_->setObjectName(QStringLiteral("WatchCopiedAction"));
  watchCopiedAction_->setCheckable(true);
  connect(watchCopiedAction_, &QAction::triggered, this, [this](bool on) { clipboardButton_->setChecked(on); });
  watchSelectedAction_ = clipboardMenu_->addAction(QStringLiteral("Watch selected text"));
  watchSelectedAction_->setObjectName(QStringLiteral("WatchSelectedAction"));
  watchSelectedAction_->setCheckable(true);
  watchSelectedAction_->setEnabled(SelectionAvailable());
  connect(watchSelectedAction_, &QAction::triggered, this, [this](bool on) { SetUseSelection(on); });
  connect(clipboardMenu_, &QMenu::aboutToShow, this, [this] { SyncWatchActions(); });
  clipboardButton_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(clipboardButton_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { clipboardMenu_->popup(clipboardButton_->mapToGlobal(at)); });
}

void MainWindow::SyncWatchActions() {
  watchCopiedAction_->setChecked(clipboardButton_->isChecked());
  watchSelectedAction_->setChecked(settings_.UseSelection);
}

void MainWindow::SetUseSelection(bool on) {
  settings_.UseSelection = on;
  settingsFile_->WriteBoolean(kUseSelectionKey, on);
  UpdateWatchedSelections();
}

void MainWindow::UpdateWatchedSelections() {
  if (x11Selections_ == nullptr) return;
  const bool monitoring = clipboardButton_->isChecked();
  x11Selections_->SetWanted(X11Selections::Which::Clipboard, monitoring);
  x11Selections_->SetWanted(X11Selections::Which::Primary, monitoring && settings_.UseSelection);
  UpdateGestureWatch();
}

bool MainWindow::BaseFormsLoaded() const noexcept { return baseForms_ == nullptr || baseForms_->Finished(); }

MainWindow::~MainWindow() {
  // Speech stops, and nothing reads the lookup it watches any more.
  delete pronunciation_;
  clipboardTimer_->stop();
  loader_.reset();
}

void MainWindow::CreateControls() {
  // In the order of the window's table: the names, places, looks, hints
  // and handlers of every control.
  // A status longer than the line (the compact layout's is 90 pixels) ends
  // in an ellipsis rather than in half a letter.
  statusLabel_ = new ElidingLabel(this);
  statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
  statusLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  statusLabel_->setTextFormat(Qt::PlainText);
  statusLabel_->setGeometry(3, 400, 345, 20);
  Fill(*statusLabel_, QPalette::Window, Rgb(0xA6CAF0));
  statusLine_ =
      std::make_unique<QtStatusLine>(*statusLabel_, [this] { emit statusChanged(statusLabel_->text()); });

  titlePanel_ = new SkinTitlePanel(*this, this);
  titlePanel_->setObjectName(QStringLiteral("TitlePanel"));
  titlePanel_->setGeometry(0, 0, kMainWindowWidth, 29);
  connect(titlePanel_, &SkinTitlePanel::doubleClicked, this, &MainWindow::SwitchLayoutMode);
  connect(titlePanel_, &SkinTitlePanel::mouseReleased, this, [this] {
    titleButtons_.TitleButtonUp();
    ShowTitleImages();
  });
  AttachWindowDrag(*titlePanel_, *this);

  titleLabel_ = new ShadowLabel(QString(), titlePanel_);
  titleLabel_->setObjectName(QStringLiteral("TitleLabel"));
  titleLabel_->setGeometry(40, 8, 33, 17);
  connect(titleLabel_, &ShadowLabel::doubleClicked, this, &MainWindow::SwitchLayoutMode);
  AttachWindowDrag(*titleLabel_, *this);

  auto makeImage = [this](const char* name, int index, int left) {
    auto* image = new TitleImage(titleImages_, index, titlePanel_);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(left, 7, 16, 16);
    return image;
  };
  closeButton_ = makeImage("CloseButton", kCloseImage, 313);
  closeButton_->setAccessibleName(QStringLiteral("Close"));
  minimizeButton_ = makeImage("MinimizeButton", kMinimizeImage, 296);
  minimizeButton_->setAccessibleName(QStringLiteral("Minimize"));
  for (auto [image, which] :
       {std::pair{closeButton_, TitleButton::Close}, std::pair{minimizeButton_, TitleButton::Minimize}}) {
    const TitleButton w = which;
    connect(image, &TitleImage::pointerMoved, this,
            [this, w] { OnTitleImageEvent(w, TitleImageEvent::PointerMoved, true); });
    connect(image, &TitleImage::pointerLeft, this,
            [this, w] { OnTitleImageEvent(w, TitleImageEvent::PointerLeft, false); });
    connect(image, &TitleImage::buttonPressed, this,
            [this, w] { OnTitleImageEvent(w, TitleImageEvent::ButtonPressed, true); });
    connect(image, &TitleImage::buttonReleased, this,
            [this, w](bool inside) { OnTitleImageEvent(w, TitleImageEvent::ButtonReleased, inside); });
  }
  iconImage_ = makeImage("IconImage", 2, 8);
  modeButton_ = makeImage("ModeButton", 1, 331);
  modeButton_->setToolTip(QStringLiteral("Switch between compact and full mode"));
  connect(modeButton_, &TitleImage::buttonReleased, this, [this](bool inside) {
    if (inside) SwitchLayoutMode();
  });

  languagePanel_ = new GradientPanel(kWhite, ColorFromRgbHex(0xC0C0C0), this);
  languagePanel_->setObjectName(QStringLiteral("LanguagePanel"));
  languagePanel_->setGeometry(0, 32, 353, 33);
  languagePanel_->setFocusPolicy(Qt::NoFocus);
  auto makeRadio = [this](const char* name, const char* text, int left, LookupDirection direction) {
    auto* radio = new QRadioButton(QString::fromLatin1(text), languagePanel_);
    // Sized to its caption with the mark and gap the row's places are made for.
    radio->setStyle(ChoiceMetricsStyle::Instance());
    radio->setObjectName(QString::fromLatin1(name));
    radio->move(left, 9);
    radio->adjustSize();
    connect(radio, &QRadioButton::clicked, this, [this, direction](bool checked) {
      if (checked) settingsFile_->WriteInteger(kLanguageKey, LanguageFromDirection(direction));
    });
    return radio;
  };
  automaticRadio_ = makeRadio("AutomaticRadio", "Automatic", 9, LookupDirection::Automatic);
  automaticRadio_->setToolTip(QStringLiteral("Automatic switch between two languages"));
  enIdRadio_ = makeRadio("EnIdRadio", "English - Indonesian", 94, LookupDirection::EnId);
  idEnRadio_ = makeRadio("IdEnRadio", "Indonesian - English", 222, LookupDirection::IdEn);

  wordsPanel_ = new detail::DockPanel(this, 1);
  wordsPanel_->setObjectName(QStringLiteral("WordsPanel"));
  Fill(*wordsPanel_, QPalette::Window, Rgb(0xFF0000));
  wordListPanel_ = MakeListPanel(wordsPanel_, "WordListPanel", wordList_, "WordList", "Main word list");
  wordsSplitter_ = new detail::PaneSplitter(wordsPanel_);
  wordsSplitter_->setObjectName(QStringLiteral("WordsSplitter"));
  translationView_ = MakeView(wordsPanel_, "TranslationView");
  translationView_->viewport()->installEventFilter(this);
  wordsPanel_->SetChildren(wordListPanel_, wordsSplitter_, translationView_);
  wordsPanel_->setGeometry(5, 91, 345, 102);

  relatedPanel_ = new detail::DockPanel(this, 1);
  relatedPanel_->setObjectName(QStringLiteral("RelatedPanel"));
  Fill(*relatedPanel_, QPalette::Window, Rgb(0x0000FF));
  relatedListPanel_ =
      MakeListPanel(relatedPanel_, "RelatedListPanel", relatedList_, "RelatedList", "Related text");
  relatedList_->viewport()->installEventFilter(this);
  relatedSplitter_ = new detail::PaneSplitter(relatedPanel_);
  relatedSplitter_->setObjectName(QStringLiteral("RelatedSplitter"));
  relatedView_ = MakeView(relatedPanel_, "RelatedView");
  relatedPanel_->SetChildren(relatedListPanel_, relatedSplitter_, relatedView_);
  relatedPanel_->setGeometry(5, 194, 345, 102);

  phrasePanel_ = new QWidget(this);
  phrasePanel_->setObjectName(QStringLiteral("PhrasePanel"));
  Fill(*phrasePanel_, QPalette::Window, Rgb(0xC0DCC0));
  auto* phraseBox = new QHBoxLayout(phrasePanel_);
  phraseBox->setContentsMargins(1, 1, 1, 1);
  phraseList_ = MakeList(phrasePanel_, "PhraseList", nullptr, true);
  phraseList_->setMouseTracking(true);
  phraseList_->viewport()->setMouseTracking(true);
  phraseList_->viewport()->installEventFilter(this);
  phraseBox->addWidget(phraseList_);
  phrasePanel_->setGeometry(5, 297, 343, 100);

  toolPanel_ = new GradientPanel(kWhite, ColorFromRgbHex(0xC0C0C0), this);
  toolPanel_->setObjectName(QStringLiteral("ToolPanel"));
  toolPanel_->setGeometry(1, 64, 353, 28);
  toolPanel_->setFocusPolicy(Qt::NoFocus);
  addWordButton_ = MakeToolButton(toolPanel_, "AddWordButton", "BTNADD_BITMAP", "Add new word", 248, 2, 22);
  connect(addWordButton_, &QToolButton::clicked, this, &MainWindow::OpenAddWordWindow);
  aboutButton_ = MakeToolButton(toolPanel_, "AboutButton", "BTNINFO_BITMAP", "About lexra", 319, 2, 22);
  connect(aboutButton_, &QToolButton::clicked, this, &MainWindow::OpenAboutWindow);
  helpButton_ = MakeToolButton(toolPanel_, "HelpButton", "BTNQUESTION_BITMAP", "Open Help", 296, 2, 22);
  connect(helpButton_, &QToolButton::clicked, this, &MainWindow::OpenHelp);
  optionsButton_ =
      MakeToolButton(toolPanel_, "OptionsButton", "BTNSETTING_BITMAP", "Open setting", 272, 2, 22);
  connect(optionsButton_, &QToolButton::clicked, this, &MainWindow::OpenOptionsWindow);

  editPanel_ = new QWidget(toolPanel_);
  editPanel_->setObjectName(QStringLiteral("EditPanel"));
  Fill(*editPanel_, QPalette::Window, editPanel_->palette().color(QPalette::Button));
  auto* editBox = new QHBoxLayout(editPanel_);
  editBox->setContentsMargins(1, 1, 1, 1);
  wordEdit_ = new QLineEdit(editPanel_);
  wordEdit_->setObjectName(QStringLiteral("WordEdit"));
  wordEdit_->setFrame(false);
  QFont editFont = ArialOfCellHeight(16);
  editFont.setBold(true);
  wordEdit_->setFont(editFont);
  Fill(*wordEdit_, QPalette::Base, Qt::white);
  wordEdit_->setToolTip(QStringLiteral("Write text to find here"));
  wordEdit_->installEventFilter(this);
  editBox->addWidget(wordEdit_);
  editPanel_->setGeometry(8, 2, 121, 22);

  auto makeTwoState = [this](const char* name, const char* caption, const char* glyph, const char* hint,
                             int left) {
    QToolButton* button = MakeToolButton(toolPanel_, name, glyph, hint, left, 2, 22);
    button->setText(QString::fromLatin1(caption));  // the caption is not drawn
    button->setCheckable(true);
    connect(button, &QToolButton::toggled, this,
            [this, button](bool down) { OnTwoStateChanged(*button, down); });
    return button;
  };
  clipboardButton_ =
      makeTwoState("ClipboardButton", "Ctrl+C", "BBCLIPBOARD_BITMAP", "Activate Clipboard monitoring", 227);
  findButton_ = MakeToolButton(toolPanel_, "FindButton", "BTNFIND_BITMAP", "Find word", 132, 2, 48);
  findButton_->setText(QStringLiteral("Find"));
  findButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(findButton_, &QToolButton::clicked, this, [this] { FindFromEdit(); });
  phraseButton_ = makeTwoState("PhraseButton", "Phrase", "BBADD_BITMAP", "Show phrase", 204);
  containButton_ = makeTwoState("ContainButton", "Contain", "BBREL_BITMAP", "Show related text", 181);

  // Overlapping siblings: the controls created first lie on top, so the
  // title band covers the direction row's top and, in compact mode, the
  // translation pane and the status line lie over the tool row.
  for (QWidget* w : {static_cast<QWidget*>(toolPanel_), phrasePanel_, static_cast<QWidget*>(relatedPanel_),
                     static_cast<QWidget*>(wordsPanel_), static_cast<QWidget*>(languagePanel_),
                     static_cast<QWidget*>(titlePanel_), static_cast<QWidget*>(statusLabel_)}) {
    w->raise();
  }

  // Controls without a caption of their own are named after their hints;
  // the keyboard moves through the window from the top down, left to right.
  for (QWidget* w : {static_cast<QWidget*>(wordEdit_), static_cast<QWidget*>(wordList_),
                     static_cast<QWidget*>(translationView_), static_cast<QWidget*>(relatedList_),
                     static_cast<QWidget*>(relatedView_)}) {
    w->setAccessibleName(w->toolTip());
  }
  phraseList_->setAccessibleName(QStringLiteral("Phrase"));
  QWidget* tabOrder[] = {automaticRadio_,  enIdRadio_,   idEnRadio_,   wordEdit_,  wordList_,
                         translationView_, relatedList_, relatedView_, phraseList_};
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // The three lists draw their rows in the skin's colours.
  wordList_->setItemDelegate(new SkinListDelegate(SkinListDelegate::Kind::WordList, *this, wordList_));
  relatedList_->setItemDelegate(new SkinListDelegate(SkinListDelegate::Kind::WordList, *this, relatedList_));
  phraseList_->setItemDelegate(new SkinListDelegate(SkinListDelegate::Kind::PhraseList, *this, phraseList_));

  // The lookup, wired to the widgets.
  wordListView_ = std::make_unique<QtListView>(*wordList_);
  relatedListView_ = std::make_unique<QtListView>(*relatedList_);
  phraseListView_ = std::make_unique<QtListView>(*phraseList_);
  translationTextView_ = std::make_unique<QtRichTextView>(*translationView_);
  relatedTextView_ = std::make_unique<QtRichTextView>(*relatedView_);
  inputs_ = std::make_unique<Inputs>(*this);
  lookup_ = std::make_unique<WordLookup>(
      sets_, *inputs_,
      LookupOutputs{*wordListView_, *translationTextView_, *relatedListView_, *relatedTextView_, *phraseListView_,
                    *statusLine_},
      files_.userDir);
  // Typed lookups and the clipboard watcher both go through this lookup.
  lookup_->SetBaseForms(&baseForms_->Sources());
  lookup_->EnableSuggestions(true);
  // After a miss WordList holds suggestions: a click on one, or Enter on
  // it, looks it up as if typed.
  for (auto signal : {&QListWidget::itemClicked, &QListWidget::itemActivated}) {
    connect(wordList_, signal, this, [this](QListWidgetItem* item) {
      const int row = wordList_->row(item);
      const std::vector<std::string>& suggestions = lookup_->Suggestions();
      if (row < 0 || static_cast<std::size_t>(row) >= suggestions.size()) return;
      // The lookup replaces the rows, the clicked one too: it runs once the
      // click is handled, if the row still holds that suggestion.
      QMetaObject::invokeMethod(
          this,
          [this, row, word = suggestions[static_cast<std::size_t>(row)]] {
            const std::vector<std::string>& now = lookup_->Suggestions();
            if (static_cast<std::size_t>(row) < now.size() && now[static_cast<std::size_t>(row)] == word)
              ChooseSuggestion(row);
          },
          Qt::QueuedConnection);
    });
  }
  pronunciation_ = new PronunciationController(*this, *translationView_, *lookup_, *statusLine_, settings_);
  connect(wordList_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> selected = wordList_->selectedItems();
    if (!selected.isEmpty())
      lookup_->WordListSelected(static_cast<std::size_t>(wordList_->row(selected.front())));
  });
  connect(relatedList_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> selected = relatedList_->selectedItems();
    if (!selected.isEmpty()) {
      lookup_->RelatedListSelected(static_cast<std::size_t>(relatedList_->row(selected.front())));
    }
  });
}

void MainWindow::SetUp() {
  // The region is made once, for the window as created (354 x 432), and
  // kept when the height changes.
  ShapeWindow(*this);
  settingsFile_.emplace(OpenSettings(files_.configDir, files_.missingDirectory));

  setWindowTitle(QString::fromLatin1(kCaption));
  titleLabel_->setText(windowTitle());
  titleLabel_->adjustSize();
  titleLabel_->move((titlePanel_->width() - titleLabel_->width()) / 2,
                    (titlePanel_->height() - titleLabel_->height()) / 2);

  LayoutFull();

  ReadAndApplySettings();
  for (QRadioButton* radio : {automaticRadio_, enIdRadio_, idEnRadio_}) {
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
  }
  switch (DirectionFromLanguage(settings_.Language)) {
    case LookupDirection::EnId:
      enIdRadio_->setChecked(true);
      break;
    case LookupDirection::IdEn:
      idEnRadio_->setChecked(true);
      break;
    case LookupDirection::Automatic:
      automaticRadio_->setChecked(true);
      break;
  }

  ApplySkin(settings_.Skin);
}

void MainWindow::ReopenSettings() {
  settingsFile_.emplace(OpenSettings(files_.configDir, files_.missingDirectory));
}

void MainWindow::ReadAndApplySettings() {
  ReadSettings(*settingsFile_, settings_);
  for (auto [button, down] :
       {std::pair{clipboardButton_, settings_.UseClipboard}, std::pair{containButton_, settings_.ShowContain},
        std::pair{phraseButton_, settings_.ShowPhrase}}) {
    const QSignalBlocker quiet(button);
    button->setChecked(down);
    SetButtonLook(*button);
  }
  UpdateWatchedSelections();
  ApplyWindowSettings();
}

void MainWindow::ApplyWindowSettings() {
  // Where no window manager or compositor honours these, they change nothing.
  if (appliedOnTop_ != settings_.AlwaysOnTop) {
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, settings_.AlwaysOnTop);
    if (wasVisible) show();  // changing the flags hides a shown window
    appliedOnTop_ = settings_.AlwaysOnTop;
  }
  ApplyOpacity(settings_.AlphaBlend);
}

void MainWindow::ApplyOpacity(std::uint16_t alphaBlend) { SetMainWindowOpacity(alphaBlend); }

void MainWindow::SetMainWindowOpacity(int value) {
  // Only the low 8 bits reach the window; the same value again does nothing.
  const int opacity = WindowOpacity(static_cast<std::uint16_t>(value & 0xFFFF));
  if (opacity == appliedOpacity_) return;
  setWindowOpacity(opacity / 255.0);
  appliedOpacity_ = opacity;
}

SettingsFile& MainWindow::ReopenSettingsFile() {
  ReopenSettings();
  return *settingsFile_;
}

void MainWindow::RepaintSkinnedParts() {
  titlePanel_->update();
  update();
}

void MainWindow::ApplySkin(int index) {
  // The strip by the skin table's name (the fallback strip outside it) and
  // its three samples; every other colour is blended from SkinColor.
  skin_ = LoadSkinState(index);
  const SkinColors& c = skin_.colors;

  // The controls, one after another; each colour change repaints its
  // control, and setting a colour a control already has changes nothing.
  toolPanel_->setBottomColor(c.ToolPanelBottom);                                // a
  SetBackgroundColor(*this, ToQColor(c.WindowBackground));                      // b
  toolPanel_->setTopColor(c.ToolPanelTop);                                      // c
  languagePanel_->setTopColor(c.LanguagePanelTop);                              // d
  languagePanel_->setBottomColor(c.LanguagePanelBottom);
  SetBaseColor(*wordList_, ToQColor(c.WordListBackground));                     // e
  SetBaseColor(*translationView_, ToQColor(c.TranslationViewBackground));       // f
  SetBaseColor(*relatedList_, ToQColor(c.RelatedListBackground));               // g
  SetBaseColor(*relatedView_, ToQColor(c.RelatedViewBackground));               // h
  SetBaseColor(*phraseList_, ToQColor(c.PhraseListBackground));                 // i (PhraseRowColor is in skin_)
  SetTextColor(*statusLabel_, ToQColor(c.StatusLabelText));                     // j
  SetBackgroundColor(*statusLabel_, ToQColor(c.StatusLabelBackground));         // k
  SetBackgroundColor(*editPanel_, ToQColor(c.EditPanelBackground));             // l
  SetBackgroundColor(*wordsPanel_, ToQColor(c.WordsPanelBackground));           // m
  SetBackgroundColor(*relatedPanel_, ToQColor(c.RelatedPanelBackground));       // n
  SetBackgroundColor(*phrasePanel_, ToQColor(c.PhrasePanelBackground));         // o
  SetFaceColor(*clipboardButton_, ToQColor(c.ClipboardButtonFace));             // p
  SetFaceColor(*containButton_, ToQColor(c.ContainButtonFace));                 // q
  SetFaceColor(*phraseButton_, ToQColor(c.PhraseButtonFace));

  // The title band and the frame are painted from the new state; on a
  // shown window they follow at once.
  titlePanel_->update();
  update();
}

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintWindowFrame(painter, size(), skin_);
}

void MainWindow::SetButtonLook(QToolButton& button) {
  // Up: transparent over its panel; down: opaque in its face colour.
  SetTwoStateLook(button, button.isChecked());
}

void MainWindow::OnTwoStateChanged(QToolButton& button, bool down) {
  QPalette palette = button.palette();
  palette.setColor(QPalette::ButtonText, down ? Rgb(0x000080) : QColor(Qt::black));
  button.setPalette(palette);
  if (&button == containButton_) {
    settings_.ShowContain = down;
    settingsFile_->WriteBoolean(kShowContainKey, down);
    SetButtonLook(button);
    LayoutPanels();
  } else if (&button == phraseButton_) {
    settings_.ShowPhrase = down;
    settingsFile_->WriteBoolean(kShowPhraseKey, down);
    SetButtonLook(button);
    LayoutPanels();
  } else {
    settings_.UseClipboard = down;
    settingsFile_->WriteBoolean(kUseClipboardKey, down);
    SetButtonLook(button);
    UpdateWatchedSelections();
  }
}

void MainWindow::LayoutFull() {
  layout_.LayoutFull();
  ApplyLayout();
}

void MainWindow::LayoutPanels() {
  layout_.LayoutPanels(containButton_->isChecked(), phraseButton_->isChecked());
  ApplyLayout();
}

void MainWindow::SetLayoutMode(bool compact) {
  layout_.SetLayoutMode(compact);
  ApplyLayout();
}

void MainWindow::SetTranslationExpanded(bool expanded) {
  layout_.SetTranslationExpanded(expanded);
  ApplyLayout();
}

void MainWindow::UpdateTranslationHint() {
  const std::string_view hint = layout_.TranslationHint();
  translationView_->setToolTip(QString::fromLatin1(hint.data(), static_cast<int>(hint.size())));
}

void MainWindow::SwitchLayoutMode() {
  layout_.SwitchLayoutMode(containButton_->isChecked(), phraseButton_->isChecked());
  ApplyLayout();
  UpdateTranslationHint();
}

void MainWindow::ApplyLayout() {
  const LayoutPlaces& p = layout_.Places();
  // A height change keeps the top-left corner where it is.
  setFixedSize(kMainWindowWidth, p.windowHeight);
  Place(*titlePanel_, p.TitlePanel);
  Place(*languagePanel_, p.LanguagePanel);
  Place(*toolPanel_, p.ToolPanel);
  Place(*editPanel_, p.EditPanel);
  Place(*findButton_, p.FindButton);
  Place(*containButton_, p.ContainButton);
  Place(*phraseButton_, p.PhraseButton);
  Place(*clipboardButton_, p.ClipboardButton);
  Place(*addWordButton_, p.AddWordButton);
  Place(*optionsButton_, p.OptionsButton);
  Place(*helpButton_, p.HelpButton);
  Place(*aboutButton_, p.AboutButton);
  Place(*wordsPanel_, p.WordsPanel);
  Place(*relatedPanel_, p.RelatedPanel);
  Place(*phrasePanel_, p.PhrasePanel);
  Place(*statusLabel_, p.StatusLabel);
  languagePanel_->setVisible(p.LanguagePanelVisible);
  wordListPanel_->setVisible(p.WordListPanelVisible);
  wordsSplitter_->setVisible(p.WordsSplitterVisible);
  relatedPanel_->setVisible(p.RelatedPanelVisible);
  phrasePanel_->setVisible(p.PhrasePanelVisible);
  containButton_->setVisible(p.ContainButtonVisible);
  phraseButton_->setVisible(p.PhraseButtonVisible);
  statusLabel_->setVisible(p.StatusLabelVisible);
  modeButton_->setImageIndex(p.ModeButtonImage);
  wordsPanel_->Relayout();
  relatedPanel_->Relayout();
}

bool MainWindow::FindFromEdit() {
  const bool found = lookup_->FindFromEdit();
  history_->LookupEnded(found);
  return found;
}

void MainWindow::ChooseSuggestion(int row) {
  const std::vector<std::string>& suggestions = lookup_->Suggestions();
  if (row < 0 || static_cast<std::size_t>(row) >= suggestions.size()) return;
  const std::string word = suggestions[static_cast<std::size_t>(row)];
  wordEdit_->setText(ToQString(word));
  FindFromEdit();
}

void MainWindow::OpenAddWordWindow() {
  // At most one: a second click brings the open window forward as it is.
  if (addWordWindow_.isNull())
    addWordWindow_ = new AddWordWindow(*this, desktop_, files_.userDir, this, files_.missingDirectory);
  addWordWindow_->show();
  addWordWindow_->raise();
  addWordWindow_->activateWindow();
}
void MainWindow::OpenOptionsWindow() { ShowOptionsWindow(*this, this); }
void MainWindow::OpenAboutWindow() { ShowAboutWindow(*this, desktop_, this); }

void MainWindow::OpenHelp() {
  // Whether the desktop could open it is not looked at: a missing file or
  // a desktop without a program for it gives no message.
  desktop_.OpenUrl(QUrl::fromLocalFile(PathToQString(std::filesystem::absolute(files_.helpFile))));
  showMinimized();
}

void MainWindow::OnLoaderFinished() {
  if (!loader_ || loadingEnded_) return;
  loadingEnded_ = true;
  std::string status;
  std::string details;
  for (const LoadResult& r : loader_->Results()) {
    if (r.outcome == LoadOutcome::Loaded) continue;
    status += (status.empty() ? " " : ", ") + r.name + ": " + DescribeOutcome(r.outcome);
    details += (details.empty() ? "" : "\n") + r.name + ": " + r.detail;
  }
  if (!files_.dictionaryFound) {
    // Nothing to load anywhere: say where the dictionaries were looked for.
    status = NoDictionaryStatus(files_);
    details = DescribeLocations(files_);
  }
  // A settings file that was refused is named here too, once loading is
  // over, so that no later status hides it before the user could read it.
  if (const std::string settings = SettingsProblemStatus(*settingsFile_); !settings.empty()) {
    status += status.empty() ? settings : "," + settings;
    details += (details.empty() ? "" : "\n") + settingsFile_->Path().string() + " " +
               DescribeSettingsProblem(settingsFile_->Status(), settingsFile_->StatusError()) +
               ": every option has its default, and a change lasts until Lexra closes";
  }
  if (status.empty()) {
    statusLine_->SetText(" OK");
    statusLabel_->setToolTip(QString());
  } else {
    // The lookup goes on with the sets that loaded.
    statusLine_->SetText(status);
    statusLabel_->setToolTip(ToQString(details));
  }
  // eSpeak NG loads now, in the background, so the first English word
  // finds its IPA ready.
  if (settings_.ShowPronunciation) pronunciation_->StartLoading();
  emit loadingFinished();
}

void MainWindow::ShowTitleImages() {
  closeButton_->setImageIndex(titleButtons_.CloseImage());
  minimizeButton_->setImageIndex(titleButtons_.MinimizeImage());
}

void MainWindow::OnTitleImageEvent(TitleButton which, TitleImageEvent event, bool inside) {
  switch (event) {
    case TitleImageEvent::PointerMoved:
      titleButtons_.PointerMoved(which);
      break;
    case TitleImageEvent::PointerLeft:
      titleButtons_.PointerLeft(which);
      break;
    case TitleImageEvent::ButtonPressed:
      titleButtons_.ButtonDown(which);
      break;
    case TitleImageEvent::ButtonReleased: {
      // The image that took the press also gets its release; where the
      // pointer is now decides what the release means.
      TitleAction action = TitleAction::None;
      if (inside) {
        action = titleButtons_.ButtonUp(which);
      } else {
        const QPoint at = titlePanel_->mapFromGlobal(QCursor::pos());
        TitleImage* other = which == TitleButton::Close ? minimizeButton_ : closeButton_;
        if (other->geometry().contains(at)) {
          action = titleButtons_.ButtonUp(which == TitleButton::Close ? TitleButton::Minimize
                                                                      : TitleButton::Close);
        } else if (titlePanel_->rect().contains(at)) {
          titleButtons_.TitleButtonUp();
        }
      }
      ShowTitleImages();
      if (action == TitleAction::Close) {
        close();
      } else if (action == TitleAction::Minimize) {
        showMinimized();
      }
      return;
    }
  }
  ShowTitleImages();
}

void MainWindow::OnPhraseListPointer(int row) {
  if (!UpdatePhraseHover(hoverPhraseIndex_, phraseList_->count(), row)) return;
  const QListWidgetItem* item = hoverPhraseIndex_ >= 0 ? phraseList_->item(hoverPhraseIndex_) : nullptr;
  phraseList_->setToolTip(item != nullptr ? item->text() : QString());
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == kLoadDataMessage) {
    if (!loadingEnded_ && !(loader_ && loader_->Finished())) statusLine_->SetText(" Loading Data...");
    return true;
  }
  return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (firstShown_) return;
  firstShown_ = true;
  QCoreApplication::postEvent(this, new QEvent(kLoadDataMessage));
  wordEdit_->setFocus();
  LayoutPanels();
  if (ReadCompactMode(*settingsFile_)) SetLayoutMode(true);
  UpdateTranslationHint();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (tray_ != nullptr && tray_->ClosingHides()) {
    hide();
    event->ignore();
    return;
  }
  // The loader checks its cancel flag between chunks; it is stopped and
  // joined here, so nothing touches the sets once the window has closed.
  clipboardTimer_->stop();
  selectionTimer_->stop();
  // No change of the clipboard or the selection reaches the closed window.
  if (x11Selections_ != nullptr) x11Selections_->disconnect(this);
  QGuiApplication::clipboard()->disconnect(this);
  StopDeskAccess();
  loader_.reset();
  lookup_->SetBaseForms(nullptr);
  baseForms_.reset();
  // The lists' last changes are written before the program ends.
  history_->SaveNow();
  history_->WaitForSaves();
  event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == wordEdit_ && event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) FindFromEdit();
  } else if (watched == translationView_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    SetTranslationExpanded(!layout_.TranslationExpanded());
  } else if (watched == relatedList_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const QList<QListWidgetItem*> selected = relatedList_->selectedItems();
    std::optional<std::size_t> row;
    if (!selected.isEmpty()) row = static_cast<std::size_t>(relatedList_->row(selected.front()));
    lookup_->RelatedListDoubleClicked(row);
  } else if (watched == phraseList_->viewport() && event->type() == QEvent::MouseMove) {
    const auto* move = static_cast<QMouseEvent*>(event);
    const QModelIndex index = phraseList_->indexAt(move->position().toPoint());
    OnPhraseListPointer(index.isValid() ? index.row() : -1);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace lexra
