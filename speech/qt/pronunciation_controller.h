// The pronunciation in the main window: the IPA line the translation view
// shows above the meaning of a found English headword, and speech of the
// shown headword (F5, or "Speak" in the translation view's context menu).
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "lookup/lookup_views.h"
#include "speech/pronunciation.h"
#include "speech/speaker.h"

class QAction;
class QLabel;
class QMenu;
class QTextEdit;
class QWidget;

namespace lexra {

class WordLookup;

class PronunciationController : public QObject {
  Q_OBJECT
 public:
  // `window` gets the F5 action; `translationView` the IPA line and the
  // menu item. The lookup, the status line and the settings are read when
  // needed and must outlive the controller. `makeOutput` makes the sound
  // output on the speaker's thread (the system's by default).
  PronunciationController(QWidget& window, QTextEdit& translationView, const WordLookup& lookup,
                          StatusLine& status, const Settings& settings,
                          Speaker::MakeOutput makeOutput = MakeSystemAudioOutput);
  ~PronunciationController() override;

  // Loads eSpeak NG on a thread of its own, once; the window calls this when
  // its own loading has ended, so that the first lookup finds it ready and
  // start-up does not wait for it.
  void StartLoading();
  // Shows the IPA of the headword the translation view shows, or none.
  // Runs by itself once each change of the translation view has been made.
  void Refresh();
  // Says the shown headword, stopping what is being said; nothing when no
  // headword is shown.
  void SpeakShown();
  // Adds "Speak" (F5) to a context menu of the translation view.
  void AddToMenu(QMenu& menu);

  // Where speech is played from now on (a stand-in, in tests); takes
  // effect for a speaker not yet made, that is before the first request.
  void SetOutputFactory(Speaker::MakeOutput makeOutput) { makeOutput_ = std::move(makeOutput); }
  // The requests to speak that have been dealt with (said, stopped, or
  // refused with a problem, which is then already on its way to the status
  // line).
  std::uint64_t SpeechFinished() const noexcept { return speaker_ ? speaker_->Finished() : 0; }

  QAction* SpeakAction() const noexcept { return speakAction_; }
  // The IPA line (objectName "PronunciationLabel").
  QLabel* Label() const noexcept { return label_; }

 signals:
  // Refresh has run: the IPA line is up to date with the translation view.
  void refreshed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ScheduleRefresh();
  void ShowLine(const std::string* ipa);
  void PlaceLabel();
  void OnProblem(SpeechProblem problem);

  QTextEdit& view_;
  const WordLookup& lookup_;
  StatusLine& status_;
  const Settings& settings_;
  Speaker::MakeOutput makeOutput_;
  QLabel* label_ = nullptr;
  QAction* speakAction_ = nullptr;
  PronunciationCache cache_;
  bool refreshQueued_ = false;
  bool applying_ = false;  // the line's own change of the view's margin
  int lineHeight_ = 0;
  // Each problem is said once a run.
  std::set<SpeechProblem> announced_;
  std::thread loading_;
  std::unique_ptr<Speaker> speaker_;  // made on the first request
};

}  // namespace lexra
