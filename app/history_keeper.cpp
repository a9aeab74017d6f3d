/*
 * Keeps one window's lookup history and study list. It loads both from the user directory when
 * built, records finished lookups, replays entries on back, forward and menu choices, and writes
 * changes back. A single-shot timer batches the writes and hands them to a ListFileSaver, whose
 * error callback reports failures on the status line through a queued call. The window's
 * shortcuts, the mouse back and forward buttons caught by an application-wide event filter, and
 * the word box's Down key and context menu all lead to the same methods. These reach the window
 * only through HistoryHost. savedHistory_ and savedStudy_ hold the change counts last handed to
 * the saver, so SaveNow skips lists that have not changed.
 */
#include "app/history_keeper.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <chrono>
#include <limits>
#include <utility>

#include "data/charset.h"
#include "skin/qt/qt_text.h"

namespace lexra {
namespace {

// Seconds since the epoch, the time stored with history entries and study words.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The keys of the history and the study list.
const QKeySequence kBackKey(Qt::ALT | Qt::Key_Left);
const QKeySequence kForwardKey(Qt::ALT | Qt::Key_Right);
const QKeySequence kStudyToggleKey(Qt::CTRL | Qt::Key_D);
const QKeySequence kStudyListKey(Qt::CTRL | Qt::Key_L);

// The whole combination is compared, so Ctrl+Shift+D, for one, is not one of these keys.
bool IsOurKey(const QKeyEvent& key) {
  const QKeySequence pressed(key.keyCombination());
  for (const QKeySequence& k : {kBackKey, kForwardKey, kStudyToggleKey, kStudyListKey}) {
    if (pressed == k) return true;
  }
  return false;
}

QString EntryCaption(const HistoryEntry& e) {
  QString caption = ToQString(e.text);
  // A single & would be read as a menu mnemonic; doubled, it shows as itself.
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // Automatic entries show their bare text; the others get their direction's name in parentheses
  // after two spaces.
  if (e.direction != LookupDirection::Automatic) {
    const std::string_view name = DirectionName(e.direction);
    caption += QStringLiteral("  (") + QString::fromLatin1(name.data(), static_cast<int>(name.size())) +
               QStringLiteral(")");
  }
  return caption;
}

LookupDirection DirectionOfLanguage(FoundLanguage language) {
  // Any language but Indonesian is looked up English to Indonesian.
  return language == FoundLanguage::Indonesian ? LookupDirection::IdEn : LookupDirection::EnId;
}

}  // namespace

HistoryKeeper::HistoryKeeper(HistoryHost& host, QWidget& window, const SkinSource& skin,
                             std::filesystem::path userDir, MissingDirectory missing, bool keepHistory)
    : QObject(nullptr),
      host_(host),
      window_(window),
      skin_(skin),
      userDir_(std::move(userDir)),
      missing_(missing),
      keepHistory_(keepHistory) {
  setObjectName(QStringLiteral("HistoryKeeper"));
  // A failed write is said on the status line, from the window's thread.
  saver_ = std::make_unique<ListFileSaver>(
      userDir_, missing_, [this](const std::string& name, std::error_code why) {
        QMetaObject::invokeMethod(
            this, [this, name, why] { host_.SetStatus(" " + name + " not saved: " + why.message()); },
            Qt::QueuedConnection);
      });
  // With "KeepHistory" off the old history is neither read nor written.
  if (keepHistory_) {
    ListFileLoad<HistoryEntry> load = LoadHistoryFile(userDir_);
    // Only an Unreadable status stops later writes of the file, so a file that could not be read
    // is not replaced.
    historyWritable_ = load.status != ListFileStatus::Unreadable;
    // loadProblems_ is still empty here, so no separator is added, unlike for the study file
    // below.
    loadProblems_ += ListFileProblemStatus(kHistoryFileName, load);
    history_ = LookupHistory(std::move(load.entries));
  }
  ListFileLoad<StudyWord> study = LoadStudyFile(userDir_);
  studyWritable_ = study.status != ListFileStatus::Unreadable;
  if (const std::string problem = ListFileProblemStatus(kStudyFileName, study); !problem.empty()) {
    loadProblems_ += (loadProblems_.empty() ? "" : ";") + problem;
  }
  study_ = StudyList(std::move(study.entries));
  // Counting the loaded lists as already saved keeps them from being written straight back.
  savedHistory_ = history_.Changes();
  savedStudy_ = study_.Changes();

  saveTimer_ = new QTimer(this);
  saveTimer_->setObjectName(QStringLiteral("HistorySaveTimer"));
  saveTimer_->setSingleShot(true);
  saveTimer_->setInterval(kSaveInterval);
  connect(saveTimer_, &QTimer::timeout, this, &HistoryKeeper::SaveNow);

  auto shortcut = [this](const char* name, const QKeySequence& key, auto handler) {
    auto* s = new QShortcut(key, &window_);
    s->setObjectName(QLatin1String(name));
    // The keys work anywhere in the main window; the study list, a window of its own, does not get
    // them.
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, handler);
  };
  shortcut("HistoryBackShortcut", kBackKey, [this] { GoBack(); });
  shortcut("HistoryForwardShortcut", kForwardKey, [this] { GoForward(); });
  shortcut("StudyToggleShortcut", kStudyToggleKey, [this] { ToggleStudyWord(); });
  shortcut("StudyListShortcut", kStudyListKey, [this] { OpenStudyListWindow(); });

  recentMenu_ = new QMenu(&window_);
  recentMenu_->setObjectName(QStringLiteral("RecentWordsMenu"));
  recentMenu_->setAccessibleName(QStringLiteral("Recent words"));

  // The mouse's back and forward buttons anywhere over the window.
  qApp->installEventFilter(this);
}

HistoryKeeper::~HistoryKeeper() {
  // The filter goes first so that no event reaches a keeper being destroyed; pending changes are
  // then handed over and waited for while the saver still exists.
  qApp->removeEventFilter(this);
  SaveNow();
  WaitForSaves();
}

void HistoryKeeper::ReportLoadProblems() {
  // The leading ";" joins the problems to what the status line already says.
  if (!loadProblems_.empty()) host_.AddToStatus(";" + loadProblems_);
}

void HistoryKeeper::AttachWordEdit(QLineEdit& edit) {
  wordEdit_ = &edit;
  edit.installEventFilter(this);
}

void HistoryKeeper::AddToTranslationMenu(QMenu& menu) {
  AddStudyActions(menu);
  menu.addSeparator();
  AddHistoryActions(menu);
}

void HistoryKeeper::LookupEnded(bool found) {
  // A lookup with no result is not recorded; the history is only told through Left.
  if (!found) {
    history_.Left();
    return;
  }
  // The entry takes the word box's text and direction as they are when the lookup ends, and
  // nothing is saved unless Record reports a change.
  if (history_.Record(host_.WordEditText(), host_.CurrentDirection(), Now())) {
    ScheduleSave();
    emit historyChanged();
  }
}

void HistoryKeeper::Replay(const HistoryEntry& entry) {
  host_.LookUp(entry.direction, entry.text);
  // history_ has already moved to the entry; historyChanged lets views show the new position.
  emit historyChanged();
}

bool HistoryKeeper::GoBack() {
  const std::optional<HistoryEntry> entry = history_.Back();
  if (entry) Replay(*entry);
  return entry.has_value();
}

bool HistoryKeeper::GoForward() {
  const std::optional<HistoryEntry> entry = history_.Forward();
  if (entry) Replay(*entry);
  return entry.has_value();
}

bool HistoryKeeper::GoTo(std::size_t index) {
  const std::optional<HistoryEntry> entry = history_.GoTo(index);
  if (entry) Replay(*entry);
  return entry.has_value();
}

void HistoryKeeper::ClearHistory() {
  history_.Clear();
  // With keeping on, the empty list is written and waited for. With it off, pending writes finish
  // first so none can recreate the file, and then the file of earlier runs is deleted.
  if (keepHistory_) {
    // Gone from the disk too before the user goes on.
    SaveNow();
    WaitForSaves();
  } else if (historyWritable_) {
    WaitForSaves();
    // Nothing is kept: the words of earlier runs go too.
    std::error_code ignored;
    std::filesystem::remove(userDir_ / kHistoryFileName, ignored);
  }
  host_.SetStatus(" History cleared");
  emit historyChanged();
}

void HistoryKeeper::SetKeepHistory(bool keep) {
  if (keep == keepHistory_) return;
  keepHistory_ = keep;
  host_.WriteKeepHistory(keep);
  // Turning keeping off only stops writes; the file keeps its contents until the history is
  // cleared.
  if (keep) {
    // The history of earlier runs comes back under this run's words, and
    // all of it is written from now on.
    ListFileLoad<HistoryEntry> load = LoadHistoryFile(userDir_);
    historyWritable_ = load.status != ListFileStatus::Unreadable;
    if (const std::string problem = ListFileProblemStatus(kHistoryFileName, load); !problem.empty()) {
      host_.SetStatus(problem);
    }
    std::vector<HistoryEntry> entries = std::move(load.entries);
    // Entries of earlier runs come first and this run's follow them.
    entries.insert(entries.end(), history_.Entries().begin(), history_.Entries().end());
    history_ = LookupHistory(std::move(entries));
    // A count that cannot match makes SaveNow write the merged history even if its count happens
    // to equal the old saved value.
    savedHistory_ = std::numeric_limits<std::uint64_t>::max();
    ScheduleSave();
    emit historyChanged();
  }
}

bool HistoryKeeper::ToggleStudyWord() {
  std::optional<StudyWord> word = host_.ShownHeadword();
  if (!word) {
    host_.SetStatus(" No word to add to the study list");
    return false;
  }
  word->time = Now();
  // Trimmed for the status text before the word is moved into the list.
  const std::string headword = Trim(word->headword);
  const bool added = study_.Toggle(std::move(*word));
  host_.SetStatus(" " + headword + (added ? " added to the study list" : " removed from the study list"));
  ScheduleSave();
  emit studyChanged();
  if (studyWindow_) studyWindow_->Refresh();
  return true;
}

bool HistoryKeeper::RemoveStudyWord(std::size_t row) {
  // Remove refuses an out-of-range row, and then nothing is saved or refreshed.
  if (!study_.Remove(row)) return false;
  ScheduleSave();
  emit studyChanged();
  if (studyWindow_) studyWindow_->Refresh();
  return true;
}

bool HistoryKeeper::OpenStudyWord(std::size_t row) {
  if (row >= study_.Size()) return false;
  const StudyWord word = study_.Words()[row];
  const bool found = host_.LookUp(DirectionOfLanguage(word.language), word.headword);
  // Recorded like a typed lookup, so words opened from the study list also enter the history.
  LookupEnded(found);
  // The keys go to the main window again (the study list, its own window
  // over it, stays in view).
  window_.activateWindow();
  return true;
}

void HistoryKeeper::OpenStudyListWindow() {
  // At most one: the shortcut again brings the open window forward.
  if (studyWindow_.isNull()) studyWindow_ = new StudyListWindow(skin_, *this, &window_);
  studyWindow_->show();
  studyWindow_->raise();
  studyWindow_->activateWindow();
}

void HistoryKeeper::ScheduleSave() {
  // The first change starts the timer and later ones ride along: while
  // words come fast the files are written once a second at most.
  if (!saveTimer_->isActive()) saveTimer_->start();
}

void HistoryKeeper::SaveNow() {
  // Stopping the timer means the next ScheduleSave starts a fresh interval.
  saveTimer_->stop();
  // Only the text is made here (well under a millisecond for a full
  // history); the write and its flush to disk run on the saver's thread.
  if (keepHistory_ && historyWritable_ && history_.Changes() != savedHistory_) {
    saver_->Save(std::string(kHistoryFileName), HistoryFileText(history_.Entries()));
    savedHistory_ = history_.Changes();
  }
  if (studyWritable_ && study_.Changes() != savedStudy_) {
    saver_->Save(std::string(kStudyFileName), StudyFileText(study_.Words()));
    savedStudy_ = study_.Changes();
  }
}

void HistoryKeeper::WaitForSaves() { saver_->Flush(); }

void HistoryKeeper::AddHistoryActions(QMenu& menu) {
  // The actions are built anew each time a menu is filled, so their enabled states match the
  // history at that moment.
  QAction* back = menu.addAction(QStringLiteral("Back"), this, [this] { GoBack(); });
  back->setObjectName(QStringLiteral("HistoryBackAction"));
  back->setShortcut(kBackKey);
  back->setEnabled(history_.CanGoBack());
  QAction* forward = menu.addAction(QStringLiteral("Forward"), this, [this] { GoForward(); });
  forward->setObjectName(QStringLiteral("HistoryForwardAction"));
  forward->setShortcut(kForwardKey);
  forward->setEnabled(history_.CanGoForward());
  QAction* clear = menu.addAction(QStringLiteral("Clear history"), this, [this] { ClearHistory(); });
  clear->setObjectName(QStringLiteral("ClearHistoryAction"));
  clear->setEnabled(!history_.Empty());
  // The check mirrors keepHistory_, and toggling it calls SetKeepHistory, which also stores the
  // setting through the host.
  QAction* keep = menu.addAction(QStringLiteral("Keep history"));
  keep->setObjectName(QStringLiteral("KeepHistoryAction"));
  keep->setCheckable(true);
  keep->setChecked(keepHistory_);
  connect(keep, &QAction::toggled, this, [this](bool on) { SetKeepHistory(on); });
}

void HistoryKeeper::AddStudyActions(QMenu& menu) {
  const std::optional<StudyWord> shown = host_.ShownHeadword();
  // The label offers removal when the shown headword is already listed for its language.
  const bool listed = shown && study_.Contains(shown->headword, shown->language);
  QAction* toggle =
      menu.addAction(listed ? QStringLiteral("Remove from study list") : QStringLiteral("Add to study list"),
                     this, [this] { ToggleStudyWord(); });
  toggle->setObjectName(QStringLiteral("StudyToggleAction"));
  toggle->setShortcut(kStudyToggleKey);
  toggle->setEnabled(shown.has_value());
  QAction* open = menu.addAction(QStringLiteral("Study list..."), this, [this] { OpenStudyListWindow(); });
  open->setObjectName(QStringLiteral("StudyListAction"));
  open->setShortcut(kStudyListKey);
}

void HistoryKeeper::FillRecentMenu() {
  recentMenu_->clear();
  // Recent gives indices into Entries; each action captures its index for GoTo and also stores it
  // as the action's data.
  const std::vector<std::size_t> recent = history_.Recent();
  if (recent.empty()) {
    QAction* none = recentMenu_->addAction(QStringLiteral("No words looked up yet"));
    none->setObjectName(QStringLiteral("NoRecentWordsAction"));
    none->setEnabled(false);
  }
  for (const std::size_t index : recent) {
    const HistoryEntry& e = history_.Entries()[index];
    QAction* action = recentMenu_->addAction(EntryCaption(e), this, [this, index] { GoTo(index); });
    action->setObjectName(QStringLiteral("RecentWordAction"));
    action->setData(static_cast<qulonglong>(index));
  }
  recentMenu_->addSeparator();
  AddHistoryActions(*recentMenu_);
  recentMenu_->addSeparator();
  QAction* open =
      recentMenu_->addAction(QStringLiteral("Study list..."), this, [this] { OpenStudyListWindow(); });
  open->setObjectName(QStringLiteral("StudyListAction"));
  open->setShortcut(kStudyListKey);
}

void HistoryKeeper::ShowRecentMenu() {
  FillRecentMenu();
  // Falls back to the window when no word box is attached.
  QWidget* anchor = wordEdit_ != nullptr ? static_cast<QWidget*>(wordEdit_) : &window_;
  // Under the word box, its first word chosen so that Enter takes it.
  recentMenu_->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
  const QList<QAction*> actions = recentMenu_->actions();
  // The first action is made active only when it is a word, not the disabled placeholder.
  if (!actions.isEmpty() && actions.front()->isEnabled()) recentMenu_->setActiveAction(actions.front());
}

void HistoryKeeper::ShowContextMenu(QMenu* menu, const QPoint& at) {
  // The menu deletes itself once closed, so callers build a new one each time.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addSeparator();
  AddHistoryActions(*menu);
  menu->popup(at);
}

bool HistoryKeeper::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Mouse presses are checked for every object in the application, before the word box cases.
  if (type == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const Qt::MouseButton button = mouse->button();
    if (button == Qt::BackButton || button == Qt::ForwardButton) {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Only presses on widgets of the main window count; the study list window and other windows
      // keep their buttons.
      if (widget != nullptr && widget->window() == &window_) {
        if (button == Qt::BackButton) {
          GoBack();
        } else {
          GoForward();
        }
        return true;
      }
    }
    return false;
  }
  if (watched == wordEdit_ && wordEdit_ != nullptr) {
    // Filtering the override out keeps QLineEdit from accepting it, which would stop the window's
    // shortcut from firing.
    if (type == QEvent::ShortcutOverride && IsOurKey(*static_cast<QKeyEvent*>(event))) {
      // The word box would take Ctrl+D as Delete on X11: the window's keys
      // come first.
      return true;
    }
    if (type == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Down alone, or with Alt or the keypad flag, opens the recent words; with Shift or Ctrl it
      // goes on to the box.
      if (key->key() == Qt::Key_Down && (key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0) {
        ShowRecentMenu();
        return true;
      }
    }
    if (type == QEvent::ContextMenu) {
      const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
      QMenu* menu = wordEdit_->createStandardContextMenu();
      menu->setObjectName(QStringLiteral("WordEditMenu"));
      menu->setAccessibleName(QStringLiteral("Word box"));
      menu->addSeparator();
      QMenu* recent = menu->addMenu(QStringLiteral("Recent words"));
      recent->setObjectName(QStringLiteral("WordEditRecentMenu"));
      recent->setAccessibleName(QStringLiteral("Recent words"));
      // The same recent words as the Down menu, without the placeholder; the submenu is disabled
      // while the history is empty.
      for (const std::size_t index : history_.Recent()) {
        QAction* action =
            recent->addAction(EntryCaption(history_.Entries()[index]), this, [this, index] { GoTo(index); });
        action->setObjectName(QStringLiteral("RecentWordAction"));
      }
      recent->setEnabled(!history_.Empty());
      ShowContextMenu(menu, menuEvent->globalPos());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace lexra
