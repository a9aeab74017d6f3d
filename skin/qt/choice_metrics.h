// The radio buttons and check boxes of every window: a 13-pixel mark with
// 4 pixels between it and the caption, the metrics their fixed places are
// made for. Qt's own styles draw the mark larger and leave a wider gap,
// which pushes captions into the next control or past a panel's edge.
#pragma once

#include <QProxyStyle>

namespace lexra {

inline constexpr int kChoiceMarkSize = 13;
inline constexpr int kChoiceCaptionGap = 4;

class ChoiceMetricsStyle final : public QProxyStyle {
  Q_OBJECT
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

  // One style object for the whole program, owned by the application
  // (a style set on a widget is not owned by it). Each window sets it on
  // its radio buttons and check boxes before sizing them to their captions.
  static ChoiceMetricsStyle* Instance();
};

}  // namespace lexra
