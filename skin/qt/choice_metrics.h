// The radio buttons and check boxes of every window: a 13-pixel mark with
// 4 pixels between it and the caption, the metrics their fixed places are
// made for. Qt's own styles draw the mark larger and leave a wider gap,
// which pushes captions into the next control or past a panel's edge.
#pragma once

#include <QProxyStyle>

class QWidget;

namespace lexra {

inline constexpr int kChoiceMarkSize = 13;
inline constexpr int kChoiceCaptionGap = 4;

class ChoiceMetricsStyle final : public QProxyStyle {
  Q_OBJECT
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

  // One style object for the whole program, owned by the application
  // (a style set on a widget is not owned by it).
  static ChoiceMetricsStyle* Instance();
};

// Gives every radio button and check box inside `window` the shared style.
// Call once the window's controls exist; sizes taken from the old style are
// not recomputed, so call it before sizing the controls to their captions.
void UseChoiceMetrics(QWidget& window);

}  // namespace lexra
