#include "skin/qt/choice_metrics.h"

#include "skin/qt/application_style.h"

namespace lexra {

int ChoiceMetricsStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                    const QWidget* widget) const {
  switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
      return kChoiceMarkSize;
    case PM_RadioButtonLabelSpacing:
      return kChoiceCaptionGap;
    case PM_CheckBoxLabelSpacing:
      // Qt counts a check box's gap from the mark's last column, a radio
      // button's from the column after it.
      return kChoiceCaptionGap + 1;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

ChoiceMetricsStyle* ChoiceMetricsStyle::Instance() { return ApplicationStyle<ChoiceMetricsStyle>(); }

}  // namespace lexra
