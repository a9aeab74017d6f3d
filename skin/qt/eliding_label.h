// A one-line label for texts that vary, such as a status line: when its
// text is wider than the label, it shows the text cut short with an
// ellipsis ("...") instead of clipping it in the middle of a letter. text()
// and what assistive technology reads stay the whole text.
#pragma once

#include <QLabel>

namespace lexra {

class ElidingLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  // The text as the label shows it: the whole text when it fits.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRect() const;
};

}  // namespace lexra
