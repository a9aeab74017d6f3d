// How long the shared window drawing takes per paint: the title strip, the
// window frame, a gradient panel's rows, one list row and the window
// region, at device pixel ratios 1 and 2. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "skin/qt/list_rows.h"
#include "skin/qt/skin_state.h"
#include "skin/qt/window_paint.h"
#include "skin/skin_colors.h"

namespace {

// A SkinSource that hands back the same skin state, loaded once with LoadSkinState(0), so
// DrawListRow can be timed with the source it expects rather than a bare state.
class BenchSkin : public lexra::SkinSource {
 public:
  const lexra::SkinState& CurrentSkin() const override { return state_; }

 private:
  lexra::SkinState state_ = lexra::LoadSkinState(0);
};

// Sizes the image in device pixels and sets the ratio, so painting in logical coordinates covers
// it all: 354 x 29 at ratio 2 gives a 708 x 58 image.
QImage Target(int w, int h, int ratio) {
  QImage image(w * ratio, h * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  return image;
}

void BM_PaintTitleStrip(benchmark::State& state) {
  const int ratio = static_cast<int>(state.range(0));
  const lexra::SkinState skin = lexra::LoadSkinState(0);
  QImage image = Target(354, 29, ratio);
  for (auto _ : state) {
    // A new painter per iteration, so each iteration includes beginning and ending the paint as a
    // paint event would.
    QPainter painter(&image);
    lexra::PaintTitleStrip(painter, QSize(354, 29), skin);
  }
}
BENCHMARK(BM_PaintTitleStrip)->Arg(1)->Arg(2);

void BM_PaintWindowFrame(benchmark::State& state) {
  const int ratio = static_cast<int>(state.range(0));
  const lexra::SkinState skin = lexra::LoadSkinState(0);
  QImage image = Target(354, 432, ratio);
  for (auto _ : state) {
    QPainter painter(&image);
    lexra::PaintWindowFrame(painter, QSize(354, 432), skin);
  }
}
BENCHMARK(BM_PaintWindowFrame)->Arg(1)->Arg(2);

// The rows of a 353 x 33 gradient panel, as GradientPanel paints them.
void BM_GradientRows(benchmark::State& state) {
  const int ratio = static_cast<int>(state.range(0));
  QImage image = Target(353, 33, ratio);
  const lexra::SkinColors colors = lexra::DeriveSkinColors(0);
  for (auto _ : state) {
    QPainter painter(&image);
    // One logical row per fill, 33 fills per paint; at ratio 2 each fill covers two device rows.
    for (int row = 0; row < 33; ++row) {
      painter.fillRect(QRect(0, row, 353, 1),
                       lexra::ToQColor(lexra::GradientRow(colors.ToolPanelTop, colors.ToolPanelBottom, row, 33)));
    }
  }
}
BENCHMARK(BM_GradientRows)->Arg(1)->Arg(2);

void BM_DrawListRow(benchmark::State& state) {
  BenchSkin skin;
  QImage image = Target(105, 16, 1);
  QFont font("Liberation Sans");
  font.setPixelSize(14);
  bool selected = false;
  for (auto _ : state) {
    QPainter painter(&image);
    lexra::DrawListRow(painter, QRect(0, 0, 105, 16), QStringLiteral("pembelajaran"), selected, Qt::white,
                       Qt::black, font, skin);
    // Alternates the selection so the selected and unselected rows are each timed on half the
    // iterations.
    selected = !selected;
  }
}
BENCHMARK(BM_DrawListRow);

void BM_RoundedWindowRegion(benchmark::State& state) {
  // DoNotOptimize keeps the returned region from being dropped unbuilt.
  for (auto _ : state) benchmark::DoNotOptimize(lexra::RoundedWindowRegion(QSize(354, 432)));
}
BENCHMARK(BM_RoundedWindowRegion);

}  // namespace

int main(int argc, char** argv) {
  // Chooses the offscreen platform only when none is set, so a platform given in the environment
  // is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Created before any benchmark runs, since the fonts and painting they use need a Qt application
  // object.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
