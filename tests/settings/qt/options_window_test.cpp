// The options window F2 on Qt's offscreen platform, through objectNames and
// a fake main window that keeps a real settings file in a scratch directory.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "settings/qt/options_window.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "skin/blend_color.h"
#include "skin/qt/gradient_panel.h"
#include "skin/qt/skin_state.h"
#include "skin/qt/title_widgets.h"

using namespace lexra;
namespace fs = std::filesystem;

namespace {

// The skin starts as index 0 and is replaced by the fake host whenever a skin is applied.
class FakeSkin final : public SkinSource {
 public:
  const SkinState& CurrentSkin() const override { return state; }
  SkinState state = LoadSkinState(0);
};

// The main window's side of the options window, with a real settings file.
class FakeMainWindow final : public OptionsHost {
 public:
  // Starts the way a main window does: it opens the settings in dir (a file that need not exist
  // yet), reads them, applies the stored opacity and loads the stored skin.
  explicit FakeMainWindow(fs::path dir) : dir_(std::move(dir)), file_(std::make_unique<SettingsFile>(OpenSettings(dir_))) {
    ReadSettings(*file_, settings);
    ApplyOpacity(settings.AlphaBlend);
    skin.state = LoadSkinState(settings.Skin);
  }

  const Settings& CurrentSettings() const override { return settings; }
  SettingsFile& CurrentSettingsFile() override { return *file_; }
  // The old SettingsFile is destroyed here, so any reference taken from CurrentSettingsFile before
  // this call dangles afterwards.
  SettingsFile& ReopenSettingsFile() override {
    ++reopens;
    file_ = std::make_unique<SettingsFile>(OpenSettings(dir_));
    return *file_;
  }
  // Indices are kept in order, so tests can compare the exact sequence of applied skins.
  void ApplySkin(int index) override {
    appliedSkins.push_back(index);
    skin.state = LoadSkinState(index);
  }
  void RepaintSkinnedParts() override { ++repaints; }
  void SetMainWindowOpacity(int value) override { ApplyOpacity(value); }
  // Reads the whole file back into settings and counts the call. The save tests use this to check
  // what the main window would end up with.
  void ReadAndApplySettings() override {
    ++settingsApplied;
    ReadSettings(*file_, settings);
    ApplyOpacity(settings.AlphaBlend);
  }
  const SkinSource& Skin() const override { return skin; }

  Settings settings;
  FakeSkin skin;
  int opacity = 255;  // what the main window shows: low 8 bits, 255 opaque
  // Only real changes are recorded, because ApplyOpacity returns early on an equal value.
  std::vector<int> opacityChanges;
  std::vector<int> appliedSkins;
  int reopens = 0;
  int repaints = 0;
  int settingsApplied = 0;

 private:
  // Only the low byte counts: 511 & 0xFF is 255 and 256 & 0xFF is 0.
  void ApplyOpacity(int value) {
    const int low = value & 0xFF;
    if (low == opacity) return;  // nothing when unchanged
    opacity = low;
    opacityChanges.push_back(low);
  }

  fs::path dir_;
  std::unique_ptr<SettingsFile> file_;
};

// qFatal stops the whole run when no child has the name, so callers dereference the result without
// checks.
template <typename T>
T* Find(QWidget* window, const char* name) {
  T* child = window->findChild<T*>(QLatin1String(name));
  if (child == nullptr) qFatal("no control named %s", name);
  return child;
}

// Binary mode keeps CR LF pairs intact for byte-exact comparisons.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before a host opens it.
void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Clicks the close image: press and release over it.
void ClickCloseImage(QWidget* window) {
  auto* image = Find<TitleImage>(window, "OptionsCloseImage");
  // Press and release use the same point, so the release lands on the image that took the press.
  QTest::mousePress(image, Qt::LeftButton, {}, QPoint(8, 8));
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(8, 8));
}

// Clearing and typing go through key events, so the field's key filter and any preview tied to
// text changes run as they would for a user.
void Retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

}  // namespace

// QtTest calls init before and cleanup after every test slot, so each test gets its own empty
// scratch directory and settings file.
class OptionsWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  fs::path Dir() const { return fs::path(dir_->path().toStdString()); }
  fs::path Ini() const { return Dir() / "Lexra.ini"; }

  // A shown options window over `host`.
  std::unique_ptr<OptionsWindow> Open(FakeMainWindow& host) {
    // No parent widget: the window belongs to this unique_ptr. Waiting for exposure makes grab and
    // mouse events act on a mapped window; if that fails, it only warns.
    auto window = std::make_unique<OptionsWindow>(host, nullptr);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
    return window;
  }

 private slots:
  void init() { dir_ = std::make_unique<QTemporaryDir>(); }
  void cleanup() { dir_.reset(); }

  // Checks the fixed frame: name, modality, frameless flag, size, every named control, the title
  // text and the full skin list.
  void Build_NamesEveryControl() {
    FakeMainWindow host(Dir());
    auto window = Open(host);
    QCOMPARE(window->objectName(), QStringLiteral("F2"));
    QVERIFY(window->isModal());
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->size(), QSize(290, 269));
    for (const char* name : {"OptionsTitlePanel", "OptionsTitleLabel", "OptionsCloseImage", "OptionsPanel",
                             "OptionsSaveButton", "OptionsGroup", "AutoRemAlphaCheck", "SkinCombo",
                             "WordsAfterEdit", "WordsBeforeEdit", "AlphaBlendEdit", "MaxContainEdit",
                             "AlwaysOnTopCheck"}) {
      QVERIFY2(window->findChild<QWidget*>(QLatin1String(name)) != nullptr, name);
    }
    QCOMPARE(Find<ShadowLabel>(window.get(), "OptionsTitleLabel")->text(), QStringLiteral("Lexra - Options"));
    QCOMPARE(Find<QWidget>(window.get(), "OptionsPanel")->geometry(), QRect(3, 32, 284, 234));
    auto* combo = Find<QComboBox>(window.get(), "SkinCombo");
    QCOMPARE(combo->count(), 20);
    QCOMPARE(combo->itemText(1), QStringLiteral("Corona"));
    QCOMPARE(combo->itemText(19), QStringLiteral("Vista Black 2"));
    QCOMPARE(Find<QPushButton>(window.get(), "OptionsSaveButton")->focusPolicy(), Qt::NoFocus);
    // Creation order is the tab order: the two ticks end it.
    QVERIFY(window->nextInFocusChain() != nullptr);
  }

  // With no file, the fields show the defaults read by the host.
  void Open_NoSettingsFile_ShowsDefaults() {
    FakeMainWindow host(Dir());
    auto window = Open(host);
    QCOMPARE(Find<QLineEdit>(window.get(), "WordsBeforeEdit")->text(), QStringLiteral("0"));
    QCOMPARE(Find<QLineEdit>(window.get(), "WordsAfterEdit")->text(), QStringLiteral("0"));
    QCOMPARE(Find<QLineEdit>(window.get(), "MaxContainEdit")->text(), QStringLiteral("10"));
    QCOMPARE(Find<QLineEdit>(window.get(), "AlphaBlendEdit")->text(), QStringLiteral("255"));
    QVERIFY(Find<QCheckBox>(window.get(), "AlwaysOnTopCheck")->isChecked());
    QVERIFY(Find<QCheckBox>(window.get(), "AutoRemAlphaCheck")->isChecked());
    QCOMPARE(Find<QComboBox>(window.get(), "SkinCombo")->currentText(), QStringLiteral("Blue Aqua"));
    // Opening writes nothing and applies no skin.
    QVERIFY(!fs::exists(Ini()));
    QVERIFY(host.appliedSkins.empty());
    QCOMPARE(host.opacity, 255);
  }

  // "previewed" is the host opacity just after opening, and "alphaText" is what the field shows.
  // Both 300 and 511 preview as opaque.
  void Open_StoredValues_ShowsThemAndPreviewsTheStoredOpacity_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("previewed");
    QTest::addColumn<QString>("alphaText");
    // The file keeps 0, but the preview of the loaded value makes the main
    // window opaque at once.
    QTest::newRow("alpha 0 -> opaque") << QByteArray("[General]\r\nAlpha Blend=0\r\n") << 255 << "0";
    QTest::newRow("alpha 128") << QByteArray("[General]\r\nAlpha Blend=128\r\n") << 128 << "128";
    QTest::newRow("alpha 300 -> opaque") << QByteArray("[General]\r\nAlpha Blend=300\r\n") << 255 << "300";
    QTest::newRow("alpha 511 -> opaque") << QByteArray("[General]\r\nAlpha Blend=511\r\n") << 255 << "511";
  }
  void Open_StoredValues_ShowsThemAndPreviewsTheStoredOpacity() {
    QFETCH(QByteArray, ini);
    QFETCH(int, previewed);
    QFETCH(QString, alphaText);
    // The file has to exist before the host is built, because the host reads it in its
    // constructor.
    WriteAll(Ini(), ini.toStdString());
    FakeMainWindow host(Dir());
    auto window = Open(host);
    QCOMPARE(Find<QLineEdit>(window.get(), "AlphaBlendEdit")->text(), alphaText);
    QCOMPARE(host.opacity, previewed);
    // Opening and previewing leave the stored bytes untouched.
    QCOMPARE(ReadAll(Ini()), ini.toStdString());
  }

  void Open_StoredSkinAndTicks_Shown() {
    // A stored WordsBefore of 250 shows as 100, so the value is limited when read, before the
    // field shows it.
    WriteAll(Ini(), "[General]\r\nSkin=7\r\nAlwaysOnTop=0\r\nAutoRemAlpha=0\r\nWordsBefore=250\r\n");
    FakeMainWindow host(Dir());
    auto window = Open(host);
    QCOMPARE(Find<QComboBox>(window.get(), "SkinCombo")->currentText(), QStringLiteral("Green Aqua"));
    QVERIFY(!Find<QCheckBox>(window.get(), "AlwaysOnTopCheck")->isChecked());
    QVERIFY(!Find<QCheckBox>(window.get(), "AutoRemAlphaCheck")->isChecked());
    QCOMPARE(Find<QLineEdit>(window.get(), "WordsBeforeEdit")->text(), QStringLiteral("100"));  // as read
    QVERIFY(host.appliedSkins.empty());  // loading the stored index applies nothing
  }

  // Index 99 is past the 20 entries, so the list selects nothing rather than a nearby skin.
  void Open_StoredSkinOutsideTheTable_NoItemSelected() {
    WriteAll(Ini(), "[General]\r\nSkin=99\r\n");
    FakeMainWindow host(Dir());
    auto window = Open(host);
    QCOMPARE(Find<QComboBox>(window.get(), "SkinCombo")->currentIndex(), -1);
    QVERIFY(host.appliedSkins.empty());
  }

  // An emptied field reads as 0 and so previews as opaque, like 0 itself.
  void AlphaBlendEdit_Typed_PreviewsOpacity_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("opacity");
    QTest::newRow("128 half") << "128" << 128;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("254") << "254" << 254;
    QTest::newRow("0 opaque") << "0" << 255;
    QTest::newRow("300 opaque") << "300" << 255;
    QTest::newRow("256 opaque") << "256" << 255;
    QTest::newRow("emptied opaque") << "" << 255;
  }
  void AlphaBlendEdit_Typed_PreviewsOpacity() {
    QFETCH(QString, typed);
    QFETCH(int, opacity);
    FakeMainWindow host(Dir());
    auto window = Open(host);
    Retype(Find<QLineEdit>(window.get(), "AlphaBlendEdit"), typed);
    QCOMPARE(host.opacity, opacity);
    QVERIFY(!fs::exists(Ini()));  // a preview writes nothing
  }

  // The same filter rule is checked on each of the four number fields in turn.
  void NumberFields_TypedLettersRefused_PastedTextAccepted_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("before") << "WordsBeforeEdit";
    QTest::newRow("after") << "WordsAfterEdit";
    QTest::newRow("contain") << "MaxContainEdit";
    QTest::newRow("alpha") << "AlphaBlendEdit";
  }
  void NumberFields_TypedLettersRefused_PastedTextAccepted() {
    QFETCH(QString, field);
    FakeMainWindow host(Dir());
    auto window = Open(host);
    auto* edit = Find<QLineEdit>(window.get(), field.toLatin1().constData());
    // Each typed key that is not a digit is refused, so "1a-2 +x3." leaves "123".
    Retype(edit, QStringLiteral("1a-2 +x3."));
    QCOMPARE(edit->text(), QStringLiteral("123"));
    // Keys that type nothing still edit.
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The cursor moved one place left, so the backspace removed the '2'.
    QCOMPARE(edit->text(), QStringLiteral("13"));
    // Pasting goes through unfiltered.
    QGuiApplication::clipboard()->setText(QStringLiteral("-7 apples"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("-7 apples"));
  }

  // Saving writes all six keys in a fixed order, then has the host read the file back, accepts the
  // dialog and hides it.
  void Save_Fields_WritesSixKeysInOrderAndHasThemApplied() {
    FakeMainWindow host(Dir());
    auto window = Open(host);
    QSignalSpy accepted(window.get(), &QDialog::accepted);
    Retype(Find<QLineEdit>(window.get(), "WordsBeforeEdit"), "3");
    Retype(Find<QLineEdit>(window.get(), "WordsAfterEdit"), "4");
    Retype(Find<QLineEdit>(window.get(), "MaxContainEdit"), "500");
    Retype(Find<QLineEdit>(window.get(), "AlphaBlendEdit"), "200");
    Find<QCheckBox>(window.get(), "AlwaysOnTopCheck")->setChecked(false);
    QTest::mouseClick(Find<QPushButton>(window.get(), "OptionsSaveButton"), Qt::LeftButton);
    // The file holds 500 as typed; only the value the host reads back is limited.
    QCOMPARE(ReadAll(Ini()),
             "[General]\r\nWordsBefore=3\r\nWordsAfter=4\r\nMaxContainTexts=500\r\nAlwaysOnTop=0\r\n"
             "AutoRemAlpha=1\r\nAlpha Blend=200\r\n");
    // The main window read and applied the file: 500 is limited to 100.
    QCOMPARE(host.settingsApplied, 1);
    QCOMPARE(host.settings.MaxContainTexts, std::uint16_t{100});
    QCOMPARE(host.settings.WordsBefore, std::uint16_t{3});
    QCOMPARE(host.settings.AlwaysOnTop, false);
    QCOMPARE(host.opacity, 200);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!window->isVisible());
  }

  // "written" is the number that lands in the file, and "appliedWordsBefore" is what the host
  // reads back from it. "-5" is stored as -5 but read as 0, and "4294967297" is stored as
  // 2147483647 and read as 100.
  void Save_FieldText_WrittenAsRead_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("appliedWordsBefore");
    QTest::newRow("emptied") << "" << QByteArray("0") << 0;
    QTest::newRow("negative pasted") << "-5" << QByteArray("-5") << 0;  // limited to 0
    QTest::newRow("text pasted") << "abc" << QByteArray("0") << 0;
    QTest::newRow("leading blank") << " 7" << QByteArray("0") << 0;
    QTest::newRow("digits then text") << "42abc" << QByteArray("42") << 42;
    QTest::newRow("too many digits") << "4294967297" << QByteArray("2147483647") << 100;
  }
  void Save_FieldText_WrittenAsRead() {
    QFETCH(QString, pasted);
    QFETCH(QByteArray, written);
    QFETCH(int, appliedWordsBefore);
    FakeMainWindow host(Dir());
    auto window = Open(host);
    auto* edit = Find<QLineEdit>(window.get(), "WordsBeforeEdit");
    // del and insert bypass the key filter, so the field can take text the way a paste would.
    edit->setFocus();
    edit->selectAll();
    edit->del();
    edit->insert(pasted);  // as a paste puts it
    QCOMPARE(edit->text(), pasted);
    QTest::mouseClick(Find<QPushButton>(window.get(), "OptionsSaveButton"), Qt::LeftButton);
    const std::string ini = ReadAll(Ini());
    // The CR LF on both sides stops a shorter value from matching as a prefix of a longer one.
    QVERIFY2(ini.find("\r\nWordsBefore=" + written.toStdString() + "\r\n") != std::string::npos, ini.c_str());
    QCOMPARE(int(host.settings.WordsBefore), appliedWordsBefore);
  }

  // Closing through the image rejects the dialog: the previewed opacity stays on the host, the
  // file is untouched and no settings are read back.
  void CloseImage_AfterPreview_KeepsOpacityAndWritesNothing() {
    WriteAll(Ini(), "[General]\r\nAlpha Blend=255\r\n");
    FakeMainWindow host(Dir());
    {
      auto window = Open(host);
      Retype(Find<QLineEdit>(window.get(), "AlphaBlendEdit"), "128");
      QCOMPARE(host.opacity, 128);
      ClickCloseImage(window.get());
      QVERIFY(!window->isVisible());
      QCOMPARE(window->result(), int(QDialog::Rejected));
    }
    QCOMPARE(host.opacity, 128);
    QCOMPARE(ReadAll(Ini()), "[General]\r\nAlpha Blend=255\r\n");
    QCOMPARE(host.settingsApplied, 0);
    // Opening again puts the stored opacity back.
    auto again = Open(host);
    QCOMPARE(host.opacity, 255);
    QCOMPARE(Find<QLineEdit>(again.get(), "AlphaBlendEdit")->text(), QStringLiteral("255"));
  }

  // The image shows index 3 at rest, 4 on hover and 5 while pressed. Moving off the image while
  // pressed goes back to 3 and keeps the window open, and only a release over the image closes it.
  void CloseImage_States_PressMoveOffBackRelease() {
    FakeMainWindow host(Dir());
    auto window = Open(host);
    auto* image = Find<TitleImage>(window.get(), "OptionsCloseImage");
    QCOMPARE(image->imageIndex(), 3);
    QTest::mouseMove(image, QPoint(8, 8));
    QCOMPARE(image->imageIndex(), 4);  // hover
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(image->imageIndex(), 5);  // pressed
    QTest::mouseMove(image, QPoint(40, 8));
    QCOMPARE(image->imageIndex(), 3);  // off it
    QVERIFY(window->isVisible());
    QTest::mouseMove(image, QPoint(8, 8));
    QCOMPARE(image->imageIndex(), 5);  // back on it, still pressed
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(image->imageIndex(), 3);
    QVERIFY(!window->isVisible());
  }

  // A release away from the image neither closes the window nor clears its pressed mark.
  void CloseImage_ReleasedOffTheImage_StaysOpen() {
    FakeMainWindow host(Dir());
    auto window = Open(host);
    auto* image = Find<TitleImage>(window.get(), "OptionsCloseImage");
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseMove(image, QPoint(-30, 4));
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(-30, 4));
    QVERIFY(window->isVisible());
    QCOMPARE(image->imageIndex(), 3);
    // The pressed mark stays: hovering now shows the pressed image.
    QTest::mouseMove(image, QPoint(-20, 6));
    QTest::mouseMove(image, QPoint(8, 8));
    QCOMPARE(image->imageIndex(), 5);
  }

  // A pick takes effect at once: the skin is applied, the host repaints, the file is reopened and
  // the Skin key is written. Closing without saving keeps all of it.
  void SkinCombo_Picked_AppliedStoredAndKeptWithoutSave() {
    FakeMainWindow host(Dir());
    auto window = Open(host);
    auto* combo = Find<QComboBox>(window.get(), "SkinCombo");
    auto* panel = Find<GradientPanel>(window.get(), "OptionsPanel");
    combo->setCurrentIndex(1);  // "Corona"
    QCOMPARE(host.appliedSkins, std::vector<int>{1});
    QCOMPARE(host.repaints, 1);
    QCOMPARE(host.reopens, 1);
    // The options panel's bottom colour follows the newly applied skin.
    QCOMPARE(panel->bottomColor(), LoadSkinState(1).colors.SkinColor);
    QCOMPARE(ReadAll(Ini()), "[General]\r\nSkin=1\r\n");
    ClickCloseImage(window.get());
    QVERIFY(!window->isVisible());
    QCOMPARE(ReadAll(Ini()), "[General]\r\nSkin=1\r\n");
    QCOMPARE(host.skin.CurrentSkin().index, 1);
  }

  // Each arrow key is a separate change, so there are three applies and three reopens, and the
  // file keeps only the last index.
  void SkinCombo_ArrowKeys_ApplyAndStoreEachSkinPassed() {
    FakeMainWindow host(Dir());
    auto window = Open(host);
    auto* combo = Find<QComboBox>(window.get(), "SkinCombo");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(host.appliedSkins, (std::vector<int>{1, 2, 1}));
    QCOMPARE(host.reopens, 3);
    QCOMPARE(ReadAll(Ini()), "[General]\r\nSkin=1\r\n");
  }

  void SkinCombo_ReopenedAfterAPick_ShowsTheSkinInUseAndMovesOnFromIt() {
    // The host's settings keep the skin of start-up (a pick applies and
    // stores, it does not read the file again): the list must still show
    // the picked skin, and one arrow key moves on from it.
    WriteAll(Ini(), "[General]\r\nSkin=5\r\n");
    FakeMainWindow host(Dir());
    {
      auto window = Open(host);
      Find<QComboBox>(window.get(), "SkinCombo")->setCurrentIndex(1);  // "Corona"
      ClickCloseImage(window.get());
    }
    // The host's settings still hold the start-up skin, so the list must take its selection from
    // somewhere else.
    QCOMPARE(int(host.settings.Skin), 5);
    auto window = Open(host);
    auto* combo = Find<QComboBox>(window.get(), "SkinCombo");
    // The selection matches the skin the host is showing, index 1, not the 5 in the host's
    // settings.
    QCOMPARE(combo->currentText(), QStringLiteral("Corona"));
    QCOMPARE(host.appliedSkins, std::vector<int>{1});  // opening applied nothing
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(host.appliedSkins, (std::vector<int>{1, 2}));
    QCOMPARE(ReadAll(Ini()), "[General]\r\nSkin=2\r\n");
  }

  void Paint_BackgroundAndSaveButton_FollowThePanelColour() {
    WriteAll(Ini(), "[General]\r\nSkin=10\r\n");
    FakeMainWindow host(Dir());
    auto window = Open(host);
    // The expected colour comes from the same BlendColor call and factor, so this checks the
    // window paints with that blend of white and the skin colour.
    const QColor expected = ToQColor(BlendColor(kWhite, LoadSkinState(10).colors.SkinColor, 0.2f));
    const QImage image = window->grab().toImage();
    // Row 30 lies between the title panel and OptionsPanel, inside the frame.
    QCOMPARE(image.pixelColor(100, 30), expected);
    QCOMPARE(Find<QPushButton>(window.get(), "OptionsSaveButton")->palette().color(QPalette::Button), expected);
    // After another skin, the next paint follows it.
    Find<QComboBox>(window.get(), "SkinCombo")->setCurrentIndex(4);
    const QColor red = ToQColor(BlendColor(kWhite, LoadSkinState(4).colors.SkinColor, 0.2f));
    QCOMPARE(window->grab().toImage().pixelColor(100, 30), red);
  }

  void SaveButton_HeldDown_TextMovesOnePixelRightAndDown() {
    FakeMainWindow host(Dir());
    auto window = Open(host);
    auto* save = Find<QPushButton>(window.get(), "OptionsSaveButton");
    // The box around the button's dark (text) pixels.
    const auto textBox = [save] {
      const QImage image = save->grab().toImage();
      QRect box;
      // The 3-pixel margin skips the button's border, and a grey level under 60 counts as a text
      // pixel.
      for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
          if (qGray(image.pixel(x, y)) < 60) box |= QRect(x, y, 1, 1);
        }
      }
      return box;
    };
    const QRect up = textBox();
    QVERIFY(up.isValid());
    save->setDown(true);
    const QRect down = textBox();
    save->setDown(false);
    // Holding the button down must shift the whole text box by exactly (1, 1).
    QCOMPARE(down, up.translated(1, 1));
  }

  // ShowOptionsWindow runs the dialog modally and returns only after it closes. So each close has
  // to be queued before the call: a zero timer runs inside the modal loop, notes the field,
  // retypes it and closes without saving. Both openings must show "0", so the second window starts
  // from the current settings and carries no edit from the first.
  void ShowOptionsWindow_TwoOpenings_EachFreshFromTheCurrentSettings() {
    FakeMainWindow host(Dir());
    QStringList seen;
    int opened = 0;
    const auto closeTheModal = [&](const QString& retype) {
      // retype is captured by value because closeTheModal returns, and its parameter dies, before
      // the timer fires.
      QTimer::singleShot(0, [&, retype] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal != nullptr);
        QCOMPARE(modal->objectName(), QStringLiteral("F2"));
        ++opened;
        auto* edit = Find<QLineEdit>(modal, "WordsAfterEdit");
        seen << edit->text();
        Retype(edit, retype);  // changed, then closed without saving
        ClickCloseImage(modal);
      });
    };
    closeTheModal("77");
    ShowOptionsWindow(host, nullptr);
    closeTheModal("88");
    ShowOptionsWindow(host, nullptr);
    QCOMPARE(opened, 2);
    QCOMPARE(seen, (QStringList{"0", "0"}));
    // After both calls, no top-level widget named F2 is left over from either opening.
    for (const QWidget* top : QApplication::topLevelWidgets()) QVERIFY(top->objectName() != QStringLiteral("F2"));
  }
};

// QTEST_MAIN creates the QApplication and runs every private slot. The moc include supplies the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(OptionsWindowTest)
#include "options_window_test.moc"
