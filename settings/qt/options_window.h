// The options window F2: the option values of the main window, edited and
// saved to "Lexra.ini". A picked skin and the "Alpha Blend" preview act at
// once; the other values reach the file and the main window on "Save".
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lexra {

struct Settings;
class SettingsFile;
class SkinSource;
class GradientPanel;
class SkinTitlePanel;
class ShadowLabel;
class TitleImage;

// What the options window needs of the main window, which implements it.
// The options window keeps no copy of the settings or of the skin: it asks
// through this interface each time.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;

  // The option values as the main window last read them from the file.
  virtual const Settings& CurrentSettings() const = 0;
  // The main window's handle on "Lexra.ini".
  virtual SettingsFile& CurrentSettingsFile() = 0;
  // Opens a new handle on "Lexra.ini" in the working directory, which the
  // main window keeps from now on in place of the old one, and returns it.
  virtual SettingsFile& ReopenSettingsFile() = 0;
  // Loads skin `index` (any value; outside 0-19 the fallback skin) into the
  // main window's skin state and recolours its controls. Stores nothing.
  virtual void ApplySkin(int index) = 0;
  // Repaints the main window and its title panel, which draw themselves
  // from the skin state.
  virtual void RepaintSkinnedParts() = 0;
  // Sets the main window's opacity: only the low 8 bits of `value` count,
  // 255 makes an ordinary opaque window, anything else a translucent one
  // (0 fully transparent); nothing happens when the value equals the one
  // last applied.
  virtual void SetMainWindowOpacity(int value) = 0;
  // Reads the settings file again and applies it: the Settings values,
  // always-on-top and the opacity (the direction buttons keep their state).
  virtual void ReadAndApplySettings() = 0;
  // The skin the windows paint with.
  virtual const SkinSource& Skin() const = 0;
};

// F2. Built anew for each opening (see ShowOptionsWindow); everything it
// shows is loaded from the host when it is built.
class OptionsWindow : public QDialog {
  Q_OBJECT
 public:
  OptionsWindow(OptionsHost& host, QWidget* owner);
  ~OptionsWindow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void SetUp();
  void OnSkinChosen(int index);
  void OnAlphaBlendChanged();
  void OnSave();
  void SetCloseImage(int index);

  OptionsHost& host_;
  bool closePressed_ = false;

  SkinTitlePanel* titlePanel_ = nullptr;
  ShadowLabel* titleLabel_ = nullptr;
  TitleImage* closeImage_ = nullptr;
  GradientPanel* panel_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QGroupBox* group_ = nullptr;
  QCheckBox* autoRemAlphaCheck_ = nullptr;
  QComboBox* skinCombo_ = nullptr;
  QLineEdit* wordsAfterEdit_ = nullptr;
  QLineEdit* wordsBeforeEdit_ = nullptr;
  QLineEdit* alphaBlendEdit_ = nullptr;
  QLineEdit* maxContainEdit_ = nullptr;
  QCheckBox* alwaysOnTopCheck_ = nullptr;
};

// The options button's action: builds a fresh F2 owned by `owner`, shows it
// modally (the owner takes no input meanwhile) and deletes it once closed.
void ShowOptionsWindow(OptionsHost& host, QWidget* owner);

}  // namespace lexra
