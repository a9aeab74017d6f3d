// The main window's history of lookups and its study list, kept in files
// beside the user word files (history/history_files.h): recording the
// lookups that found something, stepping back and forward, the word box's
// list of recent words, adding and removing study words, and saving both
// lists at most about once a second while they change, and at the end.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/file_locations.h"
#include "history/history_files.h"
#include "history/list_file_saver.h"
#include "history/lookup_history.h"
#include "history/qt/study_list_window.h"
#include "history/study_list.h"

class QAction;
class QLineEdit;
class QMenu;
class QShortcut;
class QTimer;
class QWidget;

namespace lexra {

class SkinSource;

// What the keeper needs of the main window.
class HistoryHost {
 public:
  virtual ~HistoryHost() = default;
  // The direction the radio buttons select now.
  virtual LookupDirection CurrentDirection() const = 0;
  // The text of WordEdit.
  virtual std::string WordEditText() const = 0;
  // Selects `direction` (without writing "Language"), puts `text` into
  // WordEdit and looks it up as typed, without recording it; returns
  // whether it was found.
  virtual bool LookUp(LookupDirection direction, const std::string& text) = 0;
  // The headword TranslationView shows, with its language and meaning;
  // nullopt when it shows none.
  virtual std::optional<StudyWord> ShownHeadword() const = 0;
  // Adds `text` (which starts with a space) to the status line.
  virtual void AddToStatus(const std::string& text) = 0;
  // Sets the status line.
  virtual void SetStatus(const std::string& text) = 0;
  // Writes "KeepHistory" to "Lexra.ini".
  virtual void WriteKeepHistory(bool keep) = 0;
};

class HistoryKeeper : public QObject, public StudyListSource {
  Q_OBJECT
 public:
  // The most often the lists are written while they change.
  static constexpr std::chrono::milliseconds kSaveInterval{1000};

  // Reads both files of `userDir` (the history only when `keepHistory`);
  // `window` is the main window, whose keys and context menus it serves.
  HistoryKeeper(HistoryHost& host, QWidget& window, const SkinSource& skin, std::filesystem::path userDir,
                MissingDirectory missing, bool keepHistory);
  // Writes what has not been written yet.
  ~HistoryKeeper() override;

  // Wires the word box (Down: the recent words; its context menu).
  void AttachWordEdit(QLineEdit& edit);
  // Adds the study-list and history items to the translation view's menu.
  void AddToTranslationMenu(QMenu& menu);
  // Adds what loading the files had to report to the status line (the
  // window calls it once its loader's outcome is shown).
  void ReportLoadProblems();

  // A lookup has ended: one that found something enters the history.
  void LookupEnded(bool found);

  // Back and forward: look the entry up again; false at either end.
  bool GoBack();
  bool GoForward();
  // Looks up entry `index` of the history (a pick from the recent words).
  bool GoTo(std::size_t index);
  void ClearHistory();
  // "KeepHistory": off, nothing is written (and a cleared history's file
  // is removed).
  void SetKeepHistory(bool keep);
  bool KeepHistory() const noexcept { return keepHistory_; }

  // Adds the headword the window shows to the study list, or removes it
  // when it is there; false when no headword is shown.
  bool ToggleStudyWord();
  bool RemoveStudyWord(std::size_t row) override;
  // Looks study word `row` up in the main window (and records it).
  bool OpenStudyWord(std::size_t row) override;
  // Shows the one study-list window, building it when none is open.
  void OpenStudyListWindow();

  // Hands both lists to the saver's thread now when they changed since the
  // last time; the window never waits for the disk.
  void SaveNow();
  // Waits until what was handed over is written (at the end, and in tests).
  void WaitForSaves();

  const LookupHistory& History() const noexcept { return history_; }
  const StudyList& Study() const noexcept override { return study_; }
  // The open study-list window, if any.
  StudyListWindow* StudyWindow() const { return studyWindow_.data(); }
  // What the loading of the files had to report (empty when nothing).
  const std::string& LoadProblems() const noexcept { return loadProblems_; }
  QMenu& RecentMenu() const noexcept { return *recentMenu_; }
  // How many times a list file was written (for tests and benchmarks).
  std::uint64_t Writes() const { return saver_->Writes(); }

 signals:
  void studyChanged();
  void historyChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ScheduleSave();
  void ShowRecentMenu();
  void FillRecentMenu();
  void Replay(const HistoryEntry& entry);
  void ShowContextMenu(QMenu* menu, const QPoint& at);
  void AddHistoryActions(QMenu& menu);
  void AddStudyActions(QMenu& menu);

  HistoryHost& host_;
  QWidget& window_;
  const SkinSource& skin_;
  std::filesystem::path userDir_;
  MissingDirectory missing_;
  bool keepHistory_;
  LookupHistory history_;
  StudyList study_;
  // A file that could not be read or set aside is never written this run.
  bool historyWritable_ = true;
  bool studyWritable_ = true;
  std::uint64_t savedHistory_ = 0;  // history_.Changes() at the last write
  std::uint64_t savedStudy_ = 0;
  std::string loadProblems_;
  QTimer* saveTimer_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QLineEdit* wordEdit_ = nullptr;
  QPointer<StudyListWindow> studyWindow_;
  // Last, so that it is joined before the rest goes.
  std::unique_ptr<ListFileSaver> saver_;
};

}  // namespace lexra
