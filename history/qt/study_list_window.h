// FStudy: the study-list window. Lists the study words with their
// translations; a click (or Enter) opens a word in the main window, "Remove"
// (or Delete) takes it off the list, and the two export buttons write the
// list for a flash-card program (tab-separated) or a spreadsheet (CSV);
// Escape closes it.
// Modeless; the main window keeps at most one, which deletes itself on
// close.
#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>

#include "history/study_list.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace lexra {

class GradientPanel;
class ShadowLabel;
class SkinSource;
class SkinTitlePanel;
class TitleImage;

// What the window reads and asks of the main window.
class StudyListSource {
 public:
  virtual ~StudyListSource() = default;
  virtual const StudyList& Study() const = 0;
  virtual bool RemoveStudyWord(std::size_t row) = 0;
  // Looks the word up in the main window.
  virtual bool OpenStudyWord(std::size_t row) = 0;
};

class StudyListWindow : public QWidget {
  Q_OBJECT
 public:
  // Asks where to save an export: caption, a suggested file name and a
  // filter; an empty answer cancels.
  using ChooseFile = std::function<QString(QWidget* parent, const QString& caption, const QString& suggested,
                                           const QString& filter)>;

  // `skin` and `source` must outlive the window.
  StudyListWindow(const SkinSource& skin, StudyListSource& source, QWidget* owner);

  // Fills the list again from the source (the main window calls it after
  // every change of the list).
  void Refresh();
  // Replaces the file dialog (tests).
  void SetChooseFile(ChooseFile choose) { chooseFile_ = std::move(choose); }

  enum class ExportFormat { Tsv, Csv };
  // Writes the list to `path` in `format`; says how it went on the
  // window's status line. True when the file was written.
  bool ExportTo(const QString& path, ExportFormat format);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void Export(ExportFormat format);
  void RemoveSelected();
  void ShowCount();

  const SkinSource& skin_;
  StudyListSource& source_;
  ChooseFile chooseFile_;
  bool closePressed_ = false;

  SkinTitlePanel* titlePanel_ = nullptr;
  ShadowLabel* titleLabel_ = nullptr;
  TitleImage* closeImage_ = nullptr;
  GradientPanel* toolPanel_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QPushButton* exportTsvButton_ = nullptr;
  QPushButton* exportCsvButton_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

}  // namespace lexra
