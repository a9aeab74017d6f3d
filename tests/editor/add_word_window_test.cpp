// FAddWord driven through its controls, found by objectName, with a fake
// desktop answering its message boxes and a scratch directory for the
// user word files.
#include "editor/add_word_window.h"

#include <sys/resource.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "editor/fake_desktop.h"
#include "lookup/memory_rich_text_view.h"
#include "lookup/memory_views.h"
#include "lookup/word_lookup.h"
#include "skin/blend_color.h"
#include "skin/qt/qt_text.h"
#include "skin/qt/skin_state.h"
#include "skin/qt/title_widgets.h"

using lexra::AddWordWindow;
using lexra::UserWordKind;
using lexra::testing::FakeDesktop;
namespace fs = std::filesystem;

// Lets QTest data columns carry the message box button enum, so each row of the open-button test
// can queue its own answer.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// Serves one SkinState by reference. The paint test swaps `state` between grabs to show which
// colours the window reads anew and which it kept from building.
class TestSkin final : public lexra::SkinSource {
 public:
  const lexra::SkinState& CurrentSkin() const override { return state; }
  lexra::SkinState state = lexra::LoadSkinState(0);
};

// Binary mode keeps CR LF pairs, so tests compare exact line endings. A missing file gives an
// empty string because the stream fails at once.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncation makes the file hold exactly these bytes, whatever an earlier step left there.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

}  // namespace

// Each test slot gets a fresh temporary directory, fake desktop and skin from init. The window is
// reached only through window_ and found controls, as a user would reach it.
class AddWordWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  fs::path userDir_;
  TestSkin skin_;
  FakeDesktop desktop_;
  // A QPointer turns null once the window deletes itself on close, which is what the closing tests
  // wait for with QTRY_VERIFY.
  QPointer<AddWordWindow> window_;

  // The file name comes from UserWordFileName, so the tests never spell the three file names
  // themselves.
  fs::path FileOf(UserWordKind kind) const { return userDir_ / lexra::UserWordFileName(kind); }

  // Builds a parentless window over the scratch directory and shows it; window_ tracks only the
  // most recent one.
  AddWordWindow& Open() {
    window_ = new AddWordWindow(skin_, desktop_, userDir_, nullptr);
    window_->show();
    return *window_;
  }
  template <typename T>
  T* Find(const char* name) const {
    // findChild searches recursively, so controls inside the panels are found too. An unknown name
    // ends the whole run through qFatal rather than failing one check.
    T* child = window_->findChild<T*>(name);
    if (child == nullptr) qFatal("no control named %s", name);
    return child;
  }
  QPlainTextEdit* Edit() const { return Find<QPlainTextEdit>("AddWordEdit"); }
  QString EditText() const { return Edit()->toPlainText(); }
  void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
  // Types at the end of the text as the user does, one key per character
  // (Return for "\n"), which marks the text modified.
  void TypeText(const QString& text) {
    Edit()->moveCursor(QTextCursor::End);
    for (const QChar c : text) {
      if (c == u'\n') {
        QTest::keyClick(Edit(), Qt::Key_Return);
      } else {
        // The character goes in as the text of a key event with Key_unknown, so it passes through
        // the editor's key handling and lowering just as typing does.
        QTest::sendKeyEvent(QTest::Click, Edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
  // Replaces the whole text as an edit of the user's (select all, insert).
  void ReplaceText(const QString& text) {
    // Inserting over a full selection is an ordinary edit, so it sets the modified mark and is
    // undoable.
    Edit()->selectAll();
    Edit()->insertPlainText(text);
  }
  // Needs all three choice controls enabled; ChoiceDisabled needs all three disabled, so a mixed
  // state fails both helpers.
  bool ChoiceEnabled() const {
    return Find<QWidget>("AddWordEnIdRadio")->isEnabled() && Find<QWidget>("AddWordIdEnRadio")->isEnabled() &&
           Find<QWidget>("AddWordPhraseCheck")->isEnabled();
  }
  bool ChoiceDisabled() const {
    return !Find<QWidget>("AddWordEnIdRadio")->isEnabled() &&
           !Find<QWidget>("AddWordIdEnRadio")->isEnabled() &&
           !Find<QWidget>("AddWordPhraseCheck")->isEnabled();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    userDir_ = fs::path(dir_->path().toStdString());
    // A new FakeDesktop drops the boxes recorded and the answers queued by the previous test.
    desktop_ = FakeDesktop{};
    // Reset because the paint test loads a different skin into the shared state.
    skin_.state = lexra::LoadSkinState(0);
  }
  void cleanup() {
    // Deleting through a null QPointer does nothing, so tests whose window already closed itself
    // still clean up.
    delete window_.data();
    dir_.reset();
  }

  // With no English file the editor starts empty but usable, and the choice starts locked while
  // nothing has been opened.
  void Build_NoEnglishFile_EmptyEnabledEditorAndLockedChoice() {
    AddWordWindow& window = Open();
    QCOMPARE(window.objectName(), QString("FAddWord"));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!window.isModal());
    QCOMPARE(window.size(), QSize(360, 346));
    QCOMPARE(Find<QLabel>("AddWordFormatLabel")->text(), QString("english_word = indonesian_word"));
    QVERIFY(Edit()->isEnabled());
    QCOMPARE(EditText(), QString());
    QVERIFY(Find<QRadioButton>("AddWordEnIdRadio")->isChecked());
    QVERIFY(ChoiceDisabled());
    QVERIFY(window.ChoiceLocked());
    QVERIFY(!window.Modified());
    QCOMPARE(window.ChosenKind(), UserWordKind::English);
    QVERIFY(desktop_.boxes.isEmpty());
    QVERIFY(!fs::exists(FileOf(UserWordKind::English)));  // only a save creates it
  }

  void Build_ControlsInCreationOrderAtTheirPlaces() {
    AddWordWindow& window = Open();
    struct Control {
      const char* name;
      const char* parent;
      QRect geometry;  // an empty size: sized to its text
    };
    const Control controls[] = {
        {"AddWordFormatLabel", "FAddWord", QRect(168, 72, 179, 15)},
        {"AddWordTitlePanel", "FAddWord", QRect(0, 0, 360, 31)},
        {"AddWordTitleLabel", "AddWordTitlePanel", QRect(115, 8, 0, 0)},
        {"AddWordCloseImage", "AddWordTitlePanel", QRect(337, 7, 16, 16)},
        {"AddWordSortButton", "FAddWord", QRect(16, 312, 64, 25)},
        {"AddWordEditPanel", "FAddWord", QRect(13, 88, 337, 217)},
        {"AddWordEdit", "AddWordEditPanel", QRect(2, 2, 333, 213)},
        {"AddWordCloseButton", "FAddWord", QRect(288, 312, 61, 25)},
        {"AddWordSaveButton", "FAddWord", QRect(12, 66, 61, 20)},
        {"AddWordChoicePanel", "FAddWord", QRect(3, 31, 354, 33)},
        {"AddWordOpenButton", "AddWordChoicePanel", QRect(8, 7, 41, 20)},
        {"AddWordEnIdRadio", "AddWordChoicePanel", QRect(114, 7, 0, 0)},
        {"AddWordIdEnRadio", "AddWordChoicePanel", QRect(232, 7, 0, 0)},
        {"AddWordPhraseCheck", "AddWordChoicePanel", QRect(52, 7, 0, 0)},
    };
    // Creation order is the order of the named widgets among all
    // descendants (depth first by parent, each parent's children in order).
    QStringList created;
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (w->objectName().startsWith("AddWord")) created << w->objectName();
    }
    QStringList expected;
    for (const Control& c : controls) expected << c.name;
    auto byPosition = [&](const QStringList& names, const QString& parent) {
      QStringList out;
      for (const QString& n : names) {
        if (window.findChild<QWidget*>(n)->parentWidget()->objectName() == parent) out << n;
      }
      return out;
    };
    // Order is compared per parent, so only each parent's own sequence must match the table;
    // interleaving across parents is free.
    for (const char* parent : {"FAddWord", "AddWordTitlePanel", "AddWordChoicePanel"}) {
      QCOMPARE(byPosition(created, parent), byPosition(expected, parent));
    }
    for (const Control& c : controls) {
      QWidget* w = Find<QWidget>(c.name);
      QCOMPARE(w->parentWidget()->objectName(), QString(c.parent));
      // A table entry with an empty size means the widget sizes itself to its text. Only its
      // position is compared, and its size must equal its sizeHint.
      if (c.geometry.isEmpty()) {
        QCOMPARE(w->pos(), c.geometry.topLeft());
        QCOMPARE(w->size(), w->sizeHint());
      } else {
        QCOMPARE(w->geometry(), c.geometry);
      }
    }
    for (const char* name :
         {"AddWordSortButton", "AddWordCloseButton", "AddWordSaveButton", "AddWordOpenButton"}) {
      QCOMPARE(Find<QWidget>(name)->focusPolicy(), Qt::NoFocus);
    }
    QVERIFY(Find<QWidget>("AddWordSaveButton")->font().bold());
    QVERIFY(!Find<QWidget>("AddWordOpenButton")->font().bold());
    // The keyboard reads the window top down: the choice row left to right,
    // then the editor (the buttons take no focus).
    const QStringList stops{"AddWordPhraseCheck", "AddWordEnIdRadio", "AddWordIdEnRadio", "AddWordEdit"};
    QStringList chain;
    // Walks the focus chain once, from the window round to itself, keeping only the four expected
    // stops.
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
      if (stops.contains(w->objectName())) chain << w->objectName();
    }
    // Rotated to begin at the phrase check, because where the cycle starts is not fixed. For
    // example, edit, phrase, enId, idEn becomes phrase, enId, idEn, edit.
    const qsizetype first = chain.indexOf(stops.front());
    QVERIFY(first >= 0);
    QCOMPARE(chain.mid(first) + chain.mid(0, first), stops);
  }

  void Open_MarksFollowTheAnswer_data() {
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("fileInTheWay");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QByteArray>("file");

    // Each row sets whether to type and what, the queued answer, and whether a directory replaces
    // the file. It then gives the expected box captions, the lock and mark afterwards, and the
    // file bytes.
    const QByteArray old("old=lama\r\n");
    QTest::newRow("not modified: no question")
        << false << QString() << QMessageBox::Yes << false << QStringList{} << false << false << old;
    // The loaded "old=lama\n" plus typed "new=baru" saves as "old=lama\r\nnew=baru"; there is no
    // trailing break, because the last line was typed without Return.
    QTest::newRow("Yes saves") << true << "new=baru" << QMessageBox::Yes << false
                               << QStringList{"Confirmation"} << false << false
                               << QByteArray("old=lama\r\nnew=baru");
    // "bad" has no '=', so the save is refused with a second box. The choice still unlocks, the
    // mark stays and the file is untouched.
    QTest::newRow("Yes with a bad line warns, unlocks")
        << true << "bad" << QMessageBox::Yes << false << QStringList{"Confirmation", "Warning"} << false
        << true << old;
    // A directory stands where the file was, so the write fails; the choice then stays locked and
    // the file bytes are not compared.
    QTest::newRow("Yes, write fails: stays locked")
        << true << "new=baru" << QMessageBox::Yes << true << QStringList{"Confirmation", "Warning"} << true
        << true << QByteArray();
    QTest::newRow("No unlocks, keeps the mark") << true << "new=baru" << QMessageBox::No << false
                                                << QStringList{"Confirmation"} << false << true << old;
    QTest::newRow("Cancel changes nothing") << true << "new=baru" << QMessageBox::Cancel << false
                                            << QStringList{"Confirmation"} << true << true << old;
    // NoButton stands for a dismissed box, which the window handles like Cancel.
    QTest::newRow("box closed: as Cancel") << true << "new=baru" << QMessageBox::NoButton << false
                                           << QStringList{"Confirmation"} << true << true << old;
  }
  void Open_MarksFollowTheAnswer() {
    QFETCH(bool, modify);
    QFETCH(QString, typed);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, fileInTheWay);
    QFETCH(QStringList, captions);
    QFETCH(bool, locked);
    QFETCH(bool, modified);
    QFETCH(QByteArray, file);

    const fs::path english = FileOf(UserWordKind::English);
    WriteBytes(english, "old=lama\r\n");
    AddWordWindow& window = Open();
    QCOMPARE(EditText(), QString("old=lama\n"));
    if (modify) {
      TypeText(typed);
      QVERIFY(window.Modified());
      QVERIFY(window.ChoiceLocked());
    }
    // The directory replaces the file only after loading, so the editor holds real text when the
    // later write fails.
    if (fileInTheWay) {
      fs::remove(english);
      fs::create_directory(english);
    }
    const QString textBefore = EditText();
    desktop_.answers = {answer};
    Click("AddWordOpenButton");

    QStringList shown;
    for (const FakeDesktop::Box& box : desktop_.boxes) shown << box.caption;
    QCOMPARE(shown, captions);
    if (!captions.isEmpty()) {
      const FakeDesktop::Box& ask = desktop_.boxes.front();
      QCOMPARE(ask.text, QString("Do you want to save changes ?"));
      QCOMPARE(ask.icon, QMessageBox::Question);
      QCOMPARE(ask.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      QCOMPARE(ask.parent, &window);
    }
    QCOMPARE(window.ChoiceLocked(), locked);
    QVERIFY(locked ? ChoiceDisabled() : ChoiceEnabled());
    QCOMPARE(window.Modified(), modified);
    // The open button alone never changes the editor text; new text comes only once a choice is
    // clicked afterwards.
    QCOMPARE(EditText(), textBefore);
    if (!fileInTheWay) QCOMPARE(QByteArray::fromStdString(ReadBytes(english)), file);
  }

  void Save_EmptyEditor_DoesNothing() {
    WriteBytes(FileOf(UserWordKind::English), "a=1");
    AddWordWindow& window = Open();
    Edit()->selectAll();
    // Deleting a full selection leaves the editor empty but modified.
    QTest::keyClick(Edit(), Qt::Key_Delete);
    QVERIFY(window.Modified());
    Click("AddWordSaveButton");
    // An empty editor is neither saved nor warned about, and the mark stays set.
    QVERIFY(desktop_.boxes.isEmpty());
    QVERIFY(window.Modified());
    QCOMPARE(ReadBytes(FileOf(UserWordKind::English)), std::string("a=1"));  // never emptied here
  }

  void Save_IncompleteLine_WarnsWithItsNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("first line") << "foo\nbar" << 1;
    QTest::newRow("blank line not counted") << "a=1\n\nfoo\nb=2" << 2;
    QTest::newRow("blank lines of spaces") << "a=1\n \t \nc=3\nfoo" << 3;
  }
  void Save_IncompleteLine_WarnsWithItsNumber() {
    QFETCH(QString, text);
    QFETCH(int, line);
    AddWordWindow& window = Open();
    ReplaceText(text);
    QCOMPARE(EditText(), text);
    Click("AddWordSaveButton");
    QCOMPARE(desktop_.boxes.size(), 1);
    const FakeDesktop::Box& box = desktop_.boxes.front();
    QCOMPARE(box.caption, QString("Warning"));
    QCOMPARE(box.text, QString("Incomplete data at lines %1\nThe format for every line is : "
                               "the_word=the_translation_of_word")
                           .arg(line));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(window.Modified());
    QVERIFY(window.ChoiceLocked());
    // A refused save writes nothing, so the file is never created.
    QVERIFY(!fs::exists(FileOf(UserWordKind::English)));

    // Corrected, the same text saves: each check looks only at its text.
    ReplaceText(QString(text).replace("foo", "foo=x").replace("bar", "bar=y"));
    Click("AddWordSaveButton");
    // Still one box: the corrected save shows none.
    QCOMPARE(desktop_.boxes.size(), 1);
    QVERIFY(!window.Modified());
    QCOMPARE(
        ReadBytes(FileOf(UserWordKind::English)),
        QString(text).replace("foo", "foo=x").replace("bar", "bar=y").replace("\n", "\r\n").toStdString());
  }

  void Save_WriteFails_TellsWhyAndKeepsTextAndMark_data() {
    QTest::addColumn<QString>("why");
    // A directory where the file should be; and a file size limit, which
    // fails the write part way as a full disk does. Both work for root.
    QTest::newRow("directory in the way") << "Is a directory";
    QTest::newRow("disk full part way") << "File too large";
  }
  void Save_WriteFails_TellsWhyAndKeepsTextAndMark() {
    QFETCH(QString, why);
    const fs::path english = FileOf(UserWordKind::English);
    const bool directory = why == "Is a directory";
    if (!directory) WriteBytes(english, "old=lama\r\n");
    AddWordWindow& window = Open();
    // The 8000 x's make the text larger than the 4096-byte limit set below, so the write breaks
    // off part way.
    ReplaceText("apple=apel\nword=" + QString(8000, 'x'));
    const QString text = EditText();
    if (directory) fs::create_directory(english);

    rlimit oldLimit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // Passing RLIMIT_FSIZE raises SIGXFSZ, which would end the process; ignoring it turns the
    // overflow into a write error ("File too large").
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (!directory) {
      rlimit small = oldLimit;
      small.rlim_cur = 4096;
      QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    Click("AddWordSaveButton");
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(desktop_.boxes.size(), 1);
    const FakeDesktop::Box& box = desktop_.boxes.front();
    QCOMPARE(box.caption, QString("Warning"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains("Lexra_en.dat\" could not be written: " + why), qPrintable(box.text));
    QVERIFY(window.Modified());
    QCOMPARE(EditText(), text);
    if (directory) {
      QVERIFY(fs::is_directory(english));
    } else {
      QCOMPARE(ReadBytes(english), std::string("old=lama\r\n"));  // the old words survive
    }
    // Once the cause is gone, the same text saves.
    if (directory) fs::remove(english);
    Click("AddWordSaveButton");
    QCOMPARE(desktop_.boxes.size(), 1);
    QVERIFY(!window.Modified());
    // The retry writes the full text, each "\n" turned into "\r\n".
    QCOMPARE(ReadBytes(english), QString(text).replace("\n", "\r\n").toStdString());
  }

  void SortData_SortsTheEditorOnly() {
    WriteBytes(FileOf(UserWordKind::English), "b=2\r\na=1");
    AddWordWindow& window = Open();
    QVERIFY(!window.Modified());
    Click("AddWordSortButton");
    // Sorting also ends the last line with a break: "b=2\na=1" becomes "a=1\nb=2\n".
    QCOMPARE(EditText(), QString("a=1\nb=2\n"));
    QCOMPARE(ReadBytes(FileOf(UserWordKind::English)), std::string("b=2\r\na=1"));
    // Not on disk yet, so "Open" will ask.
    QVERIFY(window.Modified());
    QVERIFY(desktop_.boxes.isEmpty());
    // A single undo brings back the unsorted text, so the sort counts as one edit.
    Edit()->undo();
    QCOMPARE(EditText(), QString("b=2\na=1"));
    Edit()->redo();
    Click("AddWordSaveButton");
    QCOMPARE(ReadBytes(FileOf(UserWordKind::English)), std::string("a=1\r\nb=2\r\n"));

    // Sorting a sorted text changes nothing, not even the mark.
    QVERIFY(!window.Modified());
    Click("AddWordSortButton");
    QVERIFY(!window.Modified());
    QCOMPARE(EditText(), QString("a=1\nb=2\n"));
  }

  void Editor_LowerCasesAToZAsTextEnters_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString mixed = QString("Apple=APEL \u00C9\u0160 [@]");
    const QString lowered = QString("apple=apel \u00C9\u0160 [@]");
    // One mixed text enters four ways. É and Š lie outside A to Z, so they stay upper case, as do
    // the brackets and '@'.
    for (const char* how : {"typed", "pasted", "input method", "loaded"}) {
      QTest::newRow(how) << how << mixed << lowered;
    }
  }
  void Editor_LowerCasesAToZAsTextEnters() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The "loaded" row writes the text as code page bytes, so the loading path is lowered as well;
    // loading does not set the mark.
    if (how == "loaded") WriteBytes(FileOf(UserWordKind::English), lexra::FromQString(text));
    AddWordWindow& window = Open();
    Edit()->setFocus();
    if (how == "typed") {
      TypeText(text);
    } else if (how == "pasted") {
      QGuiApplication::clipboard()->setText(text);
      Edit()->paste();
    } else if (how == "input method") {
      QInputMethodEvent event;
      event.setCommitString(text);
      QCoreApplication::sendEvent(Edit(), &event);
    }
    QCOMPARE(EditText(), shown);
    QCOMPARE(window.Modified(), how != "loaded");
    Click("AddWordSaveButton");
    // The saved bytes equal the lowered text converted back to the code page.
    QCOMPARE(QByteArray::fromStdString(ReadBytes(FileOf(UserWordKind::English))),
             QByteArray::fromStdString(lexra::FromQString(shown)));
  }

  void Editor_PastedLineBreaksBecomeLines() {
    Open();
    // The CR LF, the lone CR and the lone LF each become one editor line, and pasting lowers the
    // letters too.
    QGuiApplication::clipboard()->setText("A=1\r\nB=2\rC=3\nD=4");
    Edit()->paste();
    QCOMPARE(EditText(), QString("a=1\nb=2\nc=3\nd=4"));
  }

  void Choice_PhraseAndDirection_PickTheFile_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("phrase");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English - Indonesian") << true << false << "english_word = indonesian_word"
                                          << "en=1";
    QTest::newRow("Indonesian - English") << false << false << "indonesian_word = english_word"
                                          << "id=1";
    QTest::newRow("Phrase over English") << true << true << "indonesian_word = english_word"
                                         << "phrase=1";
    QTest::newRow("Phrase over Indonesian") << false << true << "indonesian_word = english_word"
                                            << "phrase=1";
  }
  void Choice_PhraseAndDirection_PickTheFile() {
    QFETCH(bool, english);
    QFETCH(bool, phrase);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    WriteBytes(FileOf(UserWordKind::English), "en=1");
    WriteBytes(FileOf(UserWordKind::Indonesian), "id=1");
    WriteBytes(FileOf(UserWordKind::Phrase), "phrase=1");
    AddWordWindow& window = Open();
    auto* enId = Find<QRadioButton>("AddWordEnIdRadio");
    auto* idEn = Find<QRadioButton>("AddWordIdEnRadio");
    auto* phraseCheck = Find<QCheckBox>("AddWordPhraseCheck");

    // Pick the direction first (after "Open"), then tick "Phrase" (after
    // "Open" again), then untick it: the direction's file comes back.
    Click("AddWordOpenButton");
    Click(english ? "AddWordEnIdRadio" : "AddWordIdEnRadio");
    QVERIFY(window.ChoiceLocked());
    QCOMPARE(enId->isChecked(), english);
    if (phrase) {
      Click("AddWordOpenButton");
      Click("AddWordPhraseCheck");
    }
    QCOMPARE(Find<QLabel>("AddWordFormatLabel")->text(), label);
    QCOMPARE(EditText(), shown);
    // With "Phrase" ticked the direction radios are hidden. The format label then puts the
    // Indonesian word first, whatever direction was picked.
    QCOMPARE(enId->isVisible(), !phrase);
    QCOMPARE(idEn->isVisible(), !phrase);
    QCOMPARE(phraseCheck->isChecked(), phrase);
    QVERIFY(window.ChoiceLocked());
    QVERIFY(!window.Modified());

    // Saving goes to the file that was picked.
    TypeText("\nnew=baru");
    Click("AddWordSaveButton");
    // Phrase outranks the direction when naming the file that must have received the save.
    const UserWordKind kind = phrase    ? UserWordKind::Phrase
                              : english ? UserWordKind::English
                                        : UserWordKind::Indonesian;
    QCOMPARE(window.ChosenKind(), kind);
    // The typed text starts with Return, so the file holds the old line, CR LF, then the new line.
    QCOMPARE(ReadBytes(FileOf(kind)), (shown + "\r\nnew=baru").toStdString());

    // Unticking "Phrase" reloads the direction's own file and label.
    if (phrase) {
      Click("AddWordOpenButton");
      Click("AddWordPhraseCheck");
      QVERIFY(enId->isVisible());
      QVERIFY(idEn->isVisible());
      QCOMPARE(EditText(), QString(english ? "en=1" : "id=1"));
      QCOMPARE(Find<QLabel>("AddWordFormatLabel")->text(),
               QString(english ? "english_word = indonesian_word" : "indonesian_word = english_word"));
    }
  }

  void Open_NoThenOtherFile_ReplacesWithoutQuestion() {
    WriteBytes(FileOf(UserWordKind::Indonesian), "kucing=cat");
    AddWordWindow& window = Open();
    TypeText("unsaved=text");
    // Answering No keeps the unsaved text and unlocks the choice. Picking Indonesian then loads
    // its file with no second question, dropping that text.
    desktop_.answers = {QMessageBox::No};
    Click("AddWordOpenButton");
    QCOMPARE(EditText(), QString("unsaved=text"));
    Click("AddWordIdEnRadio");
    QCOMPARE(desktop_.boxes.size(), 1);
    QCOMPARE(EditText(), QString("kucing=cat"));
    QVERIFY(!window.Modified());
    // The unsaved text was never written, so no English file appears.
    QVERIFY(!fs::exists(FileOf(UserWordKind::English)));
  }

  void Close_Modified_ClosesWithoutQuestion() {
    WriteBytes(FileOf(UserWordKind::English), "en=1");
    Open();
    TypeText("x");
    Click("AddWordCloseButton");
    // The close button removes the window without a question or a save, so the file keeps "en=1".
    QTRY_VERIFY(window_.isNull());
    QVERIFY(desktop_.boxes.isEmpty());
    QCOMPARE(ReadBytes(FileOf(UserWordKind::English)), std::string("en=1"));
    // A new window reads the file afresh and starts on the English choice again.
    AddWordWindow& fresh = Open();
    QCOMPARE(EditText(), QString("en=1"));
    QCOMPARE(fresh.ChosenKind(), UserWordKind::English);
  }

  void CloseImage_FollowsItsStateTable() {
    Open();
    auto* image = Find<lexra::TitleImage>("AddWordCloseImage");
    QCOMPARE(image->imageIndex(), 3);
    struct Step {
      const char* event;
      int image;
    };
    // Before any press, moving over the image gives 4. After a press, moving gives 5 for the rest
    // of the window's life, even after a release outside; leaving always gives 3.
    const Step steps[] = {
        {"move", 4},
        {"leave", 3},
        {"press", 5},
        {"move", 5},
        {"leave", 3},
        {"move", 5},  // the press mark stays while the window lives
        {"release outside", 3},
        {"move", 5},
    };
    for (const Step& s : steps) {
      const QString event(s.event);
      if (event == "move") emit image->pointerMoved();
      if (event == "leave") emit image->pointerLeft();
      if (event == "press") emit image->buttonPressed();
      if (event == "release outside") emit image->buttonReleased(false);
      QVERIFY2(image->imageIndex() == s.image, s.event);
      QVERIFY(!window_.isNull());
    }
    // Only a release over the image closes the window.
    emit image->buttonReleased(true);
    QTRY_VERIFY(window_.isNull());
  }

  void CloseImage_ClickWithTheMouse_Closes() {
    Open();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    auto* image = Find<lexra::TitleImage>("AddWordCloseImage");
    // Real mouse events at the centre of the 16 by 16 image take the same press and release path
    // as the signals above.
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(image->imageIndex(), 5);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(8, 8));
    QTRY_VERIFY(window_.isNull());
  }

  void Paint_ReadsTheSkinAtEachPaint() {
    AddWordWindow& window = Open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Copied before the skin changes, because the background must keep these build-time colours.
    const lexra::SkinColors built = skin_.state.colors;
    QImage shot = window.grab().toImage();
    auto check = [&](const lexra::SkinColors& colors) {
      QCOMPARE(Pixel(shot, 10, 0), lexra::ToQColor(colors.EdgeColor));    // title outline
      QCOMPARE(Pixel(shot, 0, 345), lexra::ToQColor(colors.EdgeColor));   // frame, outer line
      QCOMPARE(Pixel(shot, 1, 200), lexra::ToQColor(colors.FrameColor));  // frame, middle line
      // Just inside the edit panel, the colour is white blended with the skin colour.
      QCOMPARE(Pixel(shot, 14, 89),
               lexra::ToQColor(lexra::BlendColor(lexra::kWhite, colors.SkinColor, 0.7f)));
      QCOMPARE(Pixel(shot, 200, 31), lexra::ToQColor(colors.ToolPanelTop));      // choice panel, first row
      QCOMPARE(Pixel(shot, 200, 308), lexra::ToQColor(built.WindowBackground));  // kept from building
    };
    check(built);
    // Another skin reaches title, frame and panels at the next paint; the
    // background stays the one the window was built with.
    skin_.state = lexra::LoadSkinState(14);
    shot = window.grab().toImage();
    check(skin_.state.colors);
  }

  void SavedWord_FoundByTheNextLookup() {
    Open();
    TypeText("Zebrafish=ikan zebra");
    Click("AddWordSaveButton");

    lexra::DictionarySets sets;
    lexra::MemoryLookupInputs inputs;
    lexra::MemoryListView wordList, relatedList, phraseList;
    lexra::MemoryRichTextView translation, relatedView;
    lexra::MemoryStatusLine status;
    // A lookup over the same user directory reads the saved file, and memory views capture its
    // status line and translation.
    lexra::WordLookup lookup(
        sets, inputs,
        lexra::LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status}, userDir_);
    inputs.direction = lexra::LookupDirection::EnId;
    inputs.wordEditText = "zebrafish";
    QVERIFY(lookup.FindFromEdit());
    // "Zebrafish" was stored lowered, so the lower-case query finds it as an English word.
    QCOMPARE(QString::fromStdString(status.Text()), QString(" English word"));
    QVERIFY(QString::fromStdString(translation.Text()).contains("ikan zebra"));
  }
};

QTEST_MAIN(AddWordWindowTest)
#include "add_word_window_test.moc"
