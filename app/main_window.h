// F1, the main window: the title band, the direction row, the tool row with
// the word edit box, the word, related and phrase panes and the status line;
// the background loading of the dictionaries, the word lookup wired to the
// widgets, the full and compact layouts and the clipboard watcher.
#pragma once

#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/clipboard_watcher.h"
#include "app/title_buttons.h"
#include "app/window_layout.h"
#include "about/about_window.h"
#include "data/dictionary_set.h"
#include "data/file_locations.h"
#include "lookup/lookup_views.h"
#include "settings/settings.h"
#include "settings/qt/options_window.h"
#include "settings/settings_file.h"
#include "skin/qt/skin_state.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QRadioButton;
class QTextEdit;
class QTimer;
class QToolButton;

namespace lexra {

class AddWordWindow;
class BaseFormLoader;
class HistoryKeeper;
class Desktop;
class GlobalHotKey;
class GradientPanel;
class LexraTray;
class LoaderThread;
class PronunciationController;
class QtListView;
class QtRichTextView;
class QtStatusLine;
class ShadowLabel;
class SkinTitlePanel;
class TitleImage;
class TrayIconSurface;
class WordLookup;
class X11Gestures;
class X11Selections;

namespace detail {
class DockPanel;
class PaneSplitter;
}  // namespace detail

// LoadDataMessage: the private event the window posts to itself when first
// shown; it puts " Loading Data..." on the status line unless loading has
// already ended.
inline constexpr QEvent::Type kLoadDataMessage = static_cast<QEvent::Type>(QEvent::User + 1001);

class MainWindow : public QWidget, public SkinSource, public OptionsHost, public AboutHost {
  Q_OBJECT
 public:
  struct Options {
    // Where the packed files, the user word files, "Lexra.ini" and
    // "lexra.txt" are found (the program passes its working directory).
    std::filesystem::path workDir = ".";
    // The clipboard the watcher reads; the system clipboard when null.
    ClipboardReader* clipboard = nullptr;
    // The selection it reads with a given clipboard (none when null); with
    // the system clipboard, the system's selection where there is one.
    ClipboardReader* selection = nullptr;
    // The tray the icon is shown in; Qt's system tray, where the desktop
    // has one, when null.
    TrayIconSurface* tray = nullptr;
  };

  // Builds the window and starts loading the dictionaries; the window then
  // runs its set-up. `desktop` must outlive the window.
  MainWindow(Desktop& desktop, Options options);
  // The same with each kind of file where `locations` says (the program
  // passes what it resolved at start); the first form has every file in
  // options.workDir.
  MainWindow(Desktop& desktop, Options options, FileLocations locations);
  // Stops and joins the loader before anything it fills is released.
  ~MainWindow() override;

  const SkinState& CurrentSkin() const override { return skin_; }

  // What the secondary windows use.
  Desktop& desktop() const noexcept { return desktop_; }
  const Settings& CurrentSettings() const noexcept override { return settings_; }
  SettingsFile& SettingsHandle() noexcept { return *settingsFile_; }
  // A new handle on the same file, kept for the rest of the run.
  void ReopenSettings();
  // Reads "Lexra.ini" and applies it (direction buttons excepted).
  void ReadAndApplySettings() override;
  // Makes skin `index` the current skin and repaints what shows it.
  void ApplySkin(int index) override;
  // Gives the window the opacity of an "Alpha Blend" value (its low 8 bits,
  // 255 opaque); nothing happens when it equals the one applied last.
  void ApplyOpacity(std::uint16_t alphaBlend);
  // The rest of what the options window (OptionsHost) and the about window
  // (AboutHost) ask of the main window.
  SettingsFile& CurrentSettingsFile() override { return *settingsFile_; }
  SettingsFile& ReopenSettingsFile() override;
  void RepaintSkinnedParts() override;
  void SetMainWindowOpacity(int value) override;
  const SkinSource& Skin() const override { return *this; }
  const DictionarySets& Dictionaries() const override { return sets_; }
  std::filesystem::path DataDirectory() const override { return files_.dataDir; }
  FileLocations Locations() const override { return files_; }
  const DictionarySets& Sets() const noexcept { return sets_; }
  const std::filesystem::path& WorkDir() const noexcept { return workDir_; }

  // The layout routines.
  void LayoutFull();
  void LayoutPanels();
  void SetLayoutMode(bool compact);
  void SetTranslationExpanded(bool expanded);
  void UpdateTranslationHint();
  void SwitchLayoutMode();
  const WindowLayout& Layout() const noexcept { return layout_; }

  // Looks up the text of WordEdit (FindButton, the release of Enter).
  bool FindFromEdit();
  WordLookup& Lookup() noexcept { return *lookup_; }
  ClipboardWatcher& Watcher() noexcept { return *watcher_; }
  // The tray icon; null where none is shown.
  LexraTray* Tray() const noexcept { return tray_; }
  // Whether selected text can be watched on this platform.
  bool SelectionAvailable() const noexcept { return selectionReader_ != nullptr; }
  const TitleButtons& TitleButtonState() const noexcept { return titleButtons_; }
  int HoverPhraseIndex() const noexcept { return hoverPhraseIndex_; }
  // Whether the loader has ended and its outcome is on the status line.
  bool LoadingEnded() const noexcept { return loadingEnded_; }
  // Whether the base-form data (irregular English forms, Indonesian stems)
  // has been loaded, or found missing; lookups before that skip those steps.
  bool BaseFormsLoaded() const noexcept;
  // Looks up suggestion `row` of WordList as if it had been typed; rows
  // that are no suggestion are ignored.
  void ChooseSuggestion(int row);
  // The history of lookups and the study list (app/history_keeper.h).
  HistoryKeeper& History() noexcept { return *history_; }

 public slots:
  // The secondary windows. OpenAddWordWindow shows the one add-word window
  // in front, building it when none is open.
  void OpenAddWordWindow();
  void OpenOptionsWindow();
  void OpenAboutWindow();
  // Opens "lexra.txt" with the desktop's program for it and minimises.
  void OpenHelp();
  // Shows the window in front, also when hidden in the tray or minimised.
  void ShowAndRaise();

 signals:
  // The loader's outcome is on the status line.
  void loadingFinished();
  // StatusLabel was given a text (also when it is the same text again).
  void statusChanged(const QString& text);

 protected:
  bool event(QEvent* event) override;
  // The three-line frame of the body, in the current skin.
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Inputs;
  class WatcherHost;
  class HistoryBridge;

  void CreateControls();
  void SetUp();
  void ApplyLayout();
  void ApplyWindowSettings();
  void SetButtonLook(QToolButton& button);
  void OnTwoStateChanged(QToolButton& button, bool down);
  void OnLoaderFinished();
  enum class TitleImageEvent { PointerMoved, PointerLeft, ButtonPressed, ButtonReleased };
  void OnTitleImageEvent(TitleButton which, TitleImageEvent event, bool inside);
  void ShowTitleImages();
  void OnPhraseListPointer(int row);
  void CreateClipboardSources(const Options& options);
  void CreateClipboardMenu();
  void SetUseSelection(bool on);
  // Tells the program's own X11 reader which selections to fetch as they
  // change: the clipboard while monitoring is on, the selection while the
  // option is on too.
  void UpdateWatchedSelections();
  void SyncWatchActions();
  // The tray icon, the global shortcut and the gestures that end a
  // selection (app/main_window_desk.cpp).
  void CreateDeskAccess(TrayIconSurface* tray);
  void UpdateGestureWatch();
  void StopDeskAccess();

  Desktop& desktop_;
  std::filesystem::path workDir_;
  FileLocations files_;

  // The loader fills the sets; it is declared after them, so it is joined
  // before they go.
  DictionarySets sets_;
  std::unique_ptr<LoaderThread> loader_;
  // Loads the base-form data beside the dictionaries and owns it; declared
  // before the lookup that reads it, so it outlives the lookup.
  std::unique_ptr<BaseFormLoader> baseForms_;
  bool loadingEnded_ = false;
  bool firstShown_ = false;

  std::optional<SettingsFile> settingsFile_;
  Settings settings_;
  int appliedOpacity_ = 255;  // the window starts out opaque
  std::optional<bool> appliedOnTop_;
  SkinState skin_;
  WindowLayout layout_;
  TitleButtons titleButtons_;
  int hoverPhraseIndex_ = 0;

  QPixmap titleImages_;
  QTimer* clipboardTimer_ = nullptr;
  // Runs out once a changed selection may have settled.
  QTimer* selectionTimer_ = nullptr;
  // The clipboard button's context menu: "Watch copied text" (the button's
  // own state) and "Watch selected text" ("UseSelection").
  QMenu* clipboardMenu_ = nullptr;
  QAction* watchCopiedAction_ = nullptr;
  QAction* watchSelectedAction_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  SkinTitlePanel* titlePanel_ = nullptr;
  ShadowLabel* titleLabel_ = nullptr;
  TitleImage* closeButton_ = nullptr;
  TitleImage* minimizeButton_ = nullptr;
  TitleImage* iconImage_ = nullptr;
  TitleImage* modeButton_ = nullptr;
  GradientPanel* languagePanel_ = nullptr;
  QRadioButton* automaticRadio_ = nullptr;
  QRadioButton* enIdRadio_ = nullptr;
  QRadioButton* idEnRadio_ = nullptr;
  detail::DockPanel* wordsPanel_ = nullptr;
  QWidget* wordListPanel_ = nullptr;
  QListWidget* wordList_ = nullptr;
  detail::PaneSplitter* wordsSplitter_ = nullptr;
  QTextEdit* translationView_ = nullptr;
  detail::DockPanel* relatedPanel_ = nullptr;
  QWidget* relatedListPanel_ = nullptr;
  QListWidget* relatedList_ = nullptr;
  detail::PaneSplitter* relatedSplitter_ = nullptr;
  QTextEdit* relatedView_ = nullptr;
  QWidget* phrasePanel_ = nullptr;
  QListWidget* phraseList_ = nullptr;
  GradientPanel* toolPanel_ = nullptr;
  QToolButton* addWordButton_ = nullptr;
  QToolButton* aboutButton_ = nullptr;
  QToolButton* helpButton_ = nullptr;
  QToolButton* optionsButton_ = nullptr;
  QWidget* editPanel_ = nullptr;
  QLineEdit* wordEdit_ = nullptr;
  QToolButton* clipboardButton_ = nullptr;
  QToolButton* findButton_ = nullptr;
  QToolButton* phraseButton_ = nullptr;
  QToolButton* containButton_ = nullptr;
  // The one add-word window while it is open; it deletes itself on close,
  // which clears this, so the next click builds a fresh one.
  QPointer<AddWordWindow> addWordWindow_;

  std::unique_ptr<QtListView> wordListView_;
  std::unique_ptr<QtListView> relatedListView_;
  std::unique_ptr<QtListView> phraseListView_;
  std::unique_ptr<QtRichTextView> translationTextView_;
  std::unique_ptr<QtRichTextView> relatedTextView_;
  std::unique_ptr<QtStatusLine> statusLine_;
  std::unique_ptr<Inputs> inputs_;
  std::unique_ptr<WordLookup> lookup_;
  std::unique_ptr<X11Selections> x11Selections_;
  // On x11Selections_' connection: declared after it, so gone before it.
  std::unique_ptr<X11Gestures> gestures_;
  std::unique_ptr<GlobalHotKey> hotKey_;
  std::size_t gestureOwnerChanges_ = 0;
  std::unique_ptr<TrayIconSurface> traySurface_;
  LexraTray* tray_ = nullptr;
  std::unique_ptr<ClipboardReader> systemClipboard_;
  std::unique_ptr<ClipboardReader> systemSelection_;
  ClipboardReader* selectionReader_ = nullptr;
  std::unique_ptr<WatcherHost> watcherHost_;
  std::unique_ptr<ClipboardWatcher> watcher_;
  // The IPA line of TranslationView and speech (F5); a child of the window.
  PronunciationController* pronunciation_ = nullptr;
  // Last, so that it goes first and its final save can still reach the
  // status line.
  std::unique_ptr<HistoryBridge> historyBridge_;
  std::unique_ptr<HistoryKeeper> history_;
};

}  // namespace lexra
