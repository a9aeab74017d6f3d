/*
 * Keeps an IPA line above the translation view's text, and says the shown headword aloud. Each
 * change of the view's text queues one refresh. The refresh reads the lookup's shown headword and,
 * once eSpeak NG is ready, asks the cache for its IPA. The IPA goes into a label laid over the
 * viewport, and the document's root frame gets a top margin as tall as the label, so the meaning
 * starts below it. The first refresh that finds eSpeak NG not loaded starts loading it on a
 * thread, which queues another refresh when it is done. Speech goes through a Speaker made on the
 * first request, and each kind of problem is put on the status line once.
 */
#include "speech/qt/pronunciation_controller.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <algorithm>

#include "data/charset.h"
#include "lookup/word_lookup.h"

namespace lexra {

namespace {
// The translation view's own top inset (app/qt_views.cpp): the line sits
// inside it, the meaning starts below the line.
constexpr int kTopInset = 2;
// The label's distance from the viewport's left edge. It is also taken off both sides of the
// viewport's width to get the width the IPA wraps at.
constexpr int kLeftInset = 4;
}  // namespace

// The window is the QObject parent, so the controller is deleted with it. The label is a child of
// the viewport, so it is drawn over the text and moved by hand as the view scrolls.
PronunciationController::PronunciationController(QWidget& window, QTextEdit& translationView,
                                                 const WordLookup& lookup, StatusLine& status,
                                                 const Settings& settings, Speaker::MakeOutput makeOutput)
    : QObject(&window),
      view_(translationView),
      lookup_(lookup),
      status_(status),
      settings_(settings),
      makeOutput_(std::move(makeOutput)) {
  setObjectName(QStringLiteral("PronunciationController"));
  label_ = new QLabel(view_.viewport());
  label_->setObjectName(QStringLiteral("PronunciationLabel"));
  label_->setAccessibleName(QStringLiteral("Pronunciation"));
  label_->setTextFormat(Qt::PlainText);
  // A phrase's IPA longer than the view wraps, like the meaning below it.
  label_->setWordWrap(true);
  // Clicks and selections pass through the label to the text edit below it.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Stays hidden until Refresh finds an IPA to show.
  label_->hide();

  speakAction_ = new QAction(QStringLiteral("Speak"), this);
  speakAction_->setObjectName(QStringLiteral("SpeakAction"));
  speakAction_->setShortcut(QKeySequence(Qt::Key_F5));
  // The action belongs to the window, so F5 works wherever focus is in that window, not only in
  // the translation view.
  speakAction_->setShortcutContext(Qt::WindowShortcut);
  speakAction_->setToolTip(QStringLiteral("Say the word aloud (F5)"));
  speakAction_->setEnabled(false);  // until a headword is shown
  window.addAction(speakAction_);
  connect(speakAction_, &QAction::triggered, this, &PronunciationController::SpeakShown);

  // ShowLine's own change of the root frame's format also changes the document; the applying_ flag
  // makes ScheduleRefresh ignore it.
  connect(&view_, &QTextEdit::textChanged, this, &PronunciationController::ScheduleRefresh);
  // Moves the label with the content as the view scrolls.
  connect(view_.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceLabel(); });
  // Resizes of the viewport are caught in eventFilter, so the line can wrap again.
  view_.viewport()->installEventFilter(this);
}

// The speaker goes first, which stops its thread. The loader thread is joined because a
// std::thread that is still joinable when destroyed ends the program.
PronunciationController::~PronunciationController() {
  speaker_.reset();
  if (loading_.joinable()) loading_.join();
}

void PronunciationController::StartLoading() {
  // loading_ stays joinable after its thread ends, until the destructor joins it. So at most one
  // loader thread is ever started, and none once eSpeak NG has a status other than NotLoaded.
  if (loading_.joinable() || Espeak::Instance().Status() != EspeakStatus::NotLoaded) return;
  loading_ = std::thread([this] {
    Espeak::Instance().Load();
    // A lookup made meanwhile gets its line now.
    QMetaObject::invokeMethod(this, [this] { ScheduleRefresh(); }, Qt::QueuedConnection);
  });
}

void PronunciationController::ScheduleRefresh() {
  // refreshQueued_ merges several textChanged signals from one lookup into a single Refresh on a
  // later turn of the event loop.
  if (applying_ || refreshQueued_) return;
  refreshQueued_ = true;
  // After the lookup has finished with the view.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before Refresh runs, so a change made during Refresh can queue another one.
        refreshQueued_ = false;
        Refresh();
      },
      Qt::QueuedConnection);
}

void PronunciationController::Refresh() {
  const std::string& headword = lookup_.ShownHeadword();
  const std::string* ipa = nullptr;
  // Speech is offered for any shown headword, whatever the setting or the language. Only the IPA
  // line depends on them.
  speakAction_->setEnabled(!headword.empty());
  if (settings_.ShowPronunciation && !headword.empty() && lookup_.ShownLanguage() == FoundLanguage::English) {
    switch (Espeak::Instance().Status()) {
      case EspeakStatus::Ready: {
        // ipa will point into the cache's own optional. It stays valid until the next call to For,
        // and ShowLine copies the text into the label before then.
        const std::optional<std::string>& found = cache_.For(headword, lookup_.ShownLanguage());
        if (found) ipa = &*found;
        break;
      }
      case EspeakStatus::NotLoaded:
        // Shown once it has loaded (StartLoading refreshes).
        StartLoading();
        break;
      // Any other status leaves ipa null, so the line stays hidden.
      default:
        break;
    }
  }
  // A null ipa hides the label and puts the top margin back to the bare inset.
  ShowLine(ipa);
  emit refreshed();
}

void PronunciationController::ShowLine(const std::string* ipa) {
  applying_ = true;
  QTextDocument* document = view_.document();
  QTextFrameFormat format = document->rootFrame()->frameFormat();
  if (ipa == nullptr) {
    label_->hide();
    label_->clear();
    // The frame format is written only when the margin differs, which avoids a needless relayout.
    if (format.topMargin() != kTopInset) {
      format.setTopMargin(kTopInset);
      document->rootFrame()->setFrameFormat(format);
    }
  } else {
    // Same font and text colour as the view, so the line matches the meaning below it.
    label_->setFont(view_.font());
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, view_.palette().color(QPalette::Text));
    label_->setPalette(palette);
    // The IPA is UTF-8. It is converted with its explicit length.
    label_->setText(QString::fromUtf8(ipa->data(), static_cast<int>(ipa->size())));
    // A 300-pixel viewport gives 300 - 8 = 292. The max keeps the width at 1 or more when the
    // viewport is narrower than 8 pixels.
    const int width = std::max(1, view_.viewport()->width() - 2 * kLeftInset);
    // heightForWidth gives the label's height after word wrap at that width, so a long phrase
    // takes several lines.
    label_->resize(width, label_->heightForWidth(width));
    lineHeight_ = label_->height();
    // A 17-pixel line gives a top margin of 2 + 17 = 19, so the meaning begins just under the
    // label.
    format.setTopMargin(kTopInset + lineHeight_);
    document->rootFrame()->setFrameFormat(format);
    PlaceLabel();
    label_->show();
  }
  applying_ = false;
}

// At scroll position 30 the label goes to y = 2 - 30 = -28 and leaves the view with the text.
void PronunciationController::PlaceLabel() {
  // The line scrolls with the meaning below it.
  label_->move(kLeftInset, kTopInset - view_.verticalScrollBar()->value());
}

void PronunciationController::SpeakShown() {
  const std::string& headword = lookup_.ShownHeadword();
  if (headword.empty()) return;
  // The speaker reports problems on its own thread. The callback queues OnProblem onto this
  // object's thread before the status line is touched.
  if (!speaker_) {
    speaker_ = std::make_unique<Speaker>(makeOutput_, [this](SpeechProblem problem) {
      QMetaObject::invokeMethod(this, [this, problem] { OnProblem(problem); }, Qt::QueuedConnection);
    });
  }
  // The headword is Windows-1252. It is trimmed and converted to UTF-8, and the voice follows the
  // shown language.
  speaker_->Speak(Cp1252ToUtf8(TrimView(headword)), VoiceOf(lookup_.ShownLanguage()));
}

void PronunciationController::OnProblem(SpeechProblem problem) {
  // insert returns false as its second value for a problem already announced, so each problem
  // reaches the status line once per controller.
  if (!announced_.insert(problem).second) return;
  status_.SetText(SpeechProblemStatus(problem));
}

void PronunciationController::AddToMenu(QMenu& menu) {
  // The enabled state is set again here, so it matches the current headword even when the menu
  // opens before a queued refresh.
  speakAction_->setEnabled(!lookup_.ShownHeadword().empty());
  menu.addAction(speakAction_);
}

bool PronunciationController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_.viewport() && event->type() == QEvent::Resize && label_->isVisibleTo(view_.viewport())) {
    // The layouts change the view's width: the line wraps anew.
    const std::string ipa = label_->text().toStdString();
    ShowLine(&ipa);
  }
  // The event still goes on to the viewport.
  return QObject::eventFilter(watched, event);
}

}  // namespace lexra
