// FAddWord: the small borderless window in which the user edits one of his
// three word files as text, sorts it and saves it. Modeless; the main
// window keeps at most one and forgets it when it closes (the window
// deletes itself on close).
#pragma once

#include <QWidget>
#include <filesystem>

#include "data/user_words.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lexra {

class Desktop;
class GradientPanel;
class LowerCaseEdit;
class ShadowLabel;
class SkinSource;
class SkinTitlePanel;
class TitleImage;

class AddWordWindow : public QWidget {
  Q_OBJECT
 public:
  // Builds the window over `owner` (the main window), which it stays in
  // front of, with its background taken from `skin` now; title, frame and
  // panels read `skin` again at every paint. Opens "Lexra_en.dat" of
  // `userDir` and locks the choice. `skin` and `desktop` must outlive it.
  // With MissingDirectory::Create a save makes `userDir` when it is missing.
  AddWordWindow(const SkinSource& skin, Desktop& desktop, std::filesystem::path userDir, QWidget* owner,
                MissingDirectory missingDirectory = MissingDirectory::Fail);

  // The file the choice controls select.
  UserWordKind ChosenKind() const;
  // Whether the user changed the text since it was loaded or saved.
  bool Modified() const { return modified_; }
  // Whether a file is open, so the choice controls are disabled.
  bool ChoiceLocked() const { return choiceLocked_; }

  // Enables the three choice controls exactly when not `locked`.
  void SetChoiceLocked(bool locked);
  // Replaces the editor's text by the chosen file (empty when it is
  // missing), enables the editor, locks the choice, clears Modified.
  void LoadChosenFile();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void ChoiceEvent();
  void EditorChanged();
  enum class SaveOutcome { Empty, IncompleteLine, WriteFailed, Saved };
  // The Save button.
  SaveOutcome Save();
  void SortData();
  void Open();
  void CloseImageMoved();
  void CloseImageLeft();
  void CloseImagePressed();
  void CloseImageReleased(bool inside);

  const SkinSource& skin_;
  Desktop& desktop_;
  const std::filesystem::path userDir_;
  const MissingDirectory missingDirectory_;

  bool modified_ = false;
  bool choiceLocked_ = false;
  bool closePressed_ = false;

  QLabel* formatLabel_ = nullptr;
  SkinTitlePanel* titlePanel_ = nullptr;
  ShadowLabel* titleLabel_ = nullptr;
  TitleImage* closeImage_ = nullptr;
  QPushButton* sortButton_ = nullptr;
  QWidget* editPanel_ = nullptr;
  LowerCaseEdit* edit_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  GradientPanel* choicePanel_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QRadioButton* enIdRadio_ = nullptr;
  QRadioButton* idEnRadio_ = nullptr;
  QCheckBox* phraseCheck_ = nullptr;
};

}  // namespace lexra
