// The about window F3: version, maker and credits lines, and the entry
// counts and data years of the three packed dictionaries.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <filesystem>

#include "data/file_locations.h"

class QLabel;

namespace lexra {

struct DictionarySets;
class Desktop;
class SkinSource;
class GradientPanel;
class SkinTitlePanel;
class ShadowLabel;
class TitleImage;

// What the about window needs of the main window, which implements it.
class AboutHost {
 public:
  virtual ~AboutHost() = default;

  // The three sets the loader fills. The window reads only their counts
  // (acquire loads), so it may open while the loader runs: a set not yet
  // published counts 0.
  virtual const DictionarySets& Dictionaries() const = 0;
  // Where "DataEn.dat", "DataId.dat" and "DataPr.dat" lie (the loader's
  // directory); the window reads their trailer dates from there.
  virtual std::filesystem::path DataDirectory() const = 0;
  // Where every kind of file was found; the window tells it on its
  // statistics. Every file in DataDirectory() unless told otherwise.
  virtual FileLocations Locations() const { return PortableLocations(DataDirectory()); }
  // The skin the windows paint with.
  virtual const SkinSource& Skin() const = 0;
};

// F3. Built anew for each opening (see ShowAboutWindow); the counts and
// dates are read once, while it is built.
class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  AboutWindow(AboutHost& host, Desktop& desktop, QWidget* owner);
  ~AboutWindow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void SetUp();

  AboutHost& host_;
  Desktop& desktop_;
  bool closePressed_ = false;
  QPixmap icon_;  // AboutIcon: the program icon at 32 x 32, released at close

  SkinTitlePanel* titlePanel_ = nullptr;
  ShadowLabel* titleLabel_ = nullptr;
  TitleImage* closeImage_ = nullptr;
  GradientPanel* body_ = nullptr;
  QWidget* versionLabel_ = nullptr;
  QLabel* makerLabel_ = nullptr;
  QLabel* descriptionLabel_ = nullptr;
  QLabel* statisticsLabel_ = nullptr;
  QLabel* creditsLink_ = nullptr;
  QLabel* locationsLabel_ = nullptr;
  QWidget* iconFrame_ = nullptr;
  GradientPanel* iconBackdrop_ = nullptr;
  QWidget* iconPanel_ = nullptr;
};

// The about button's action: builds a fresh F3 owned by `owner`, shows it
// modally and deletes it once closed.
void ShowAboutWindow(AboutHost& host, Desktop& desktop, QWidget* owner);

}  // namespace lexra
