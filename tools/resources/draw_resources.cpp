// lexra-draw-resources: draws the program's small pictures (title images,
// button glyphs, program icon) and writes them as PNG files into the
// directory given, normally resources/. The PNGs are checked in; run this
// again only to change a picture:
//   build/tools/lexra-draw-resources resources
//
// Every picture is pixel art: a character grid with one colour per
// character, '.' being the background. The title image list keeps white as
// its background (the windows make white transparent); the glyphs have a
// transparent background.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

namespace {

using Palette = std::map<char, QColor>;
using Grid = std::vector<std::string_view>;

// Draws `grid` into `image` with its top-left pixel at (left, top).
// Characters missing from the palette leave the pixel as it is.
void Blit(QImage& image, int left, int top, const Grid& grid, const Palette& palette) {
  for (int y = 0; y < static_cast<int>(grid.size()); ++y) {
    for (int x = 0; x < static_cast<int>(grid[y].size()); ++x) {
      const auto it = palette.find(grid[y][x]);
      if (it != palette.end()) image.setPixelColor(left + x, top + y, it->second);
    }
  }
}

QImage Blank(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(fill);
  return image;
}

// Checks every grid row against the picture's width before drawing, so a
// mistyped row fails loudly instead of drawing a crooked picture.
bool CheckGrid(const char* name, const Grid& grid, int width, int height) {
  bool ok = static_cast<int>(grid.size()) == height;
  for (std::string_view row : grid) ok = ok && static_cast<int>(row.size()) == width;
  if (!ok) std::fprintf(stderr, "lexra-draw-resources: grid of %s is not %dx%d\n", name, width, height);
  return ok;
}

// The title images, 16 x 16 each. 'o' outline, 'f' fill, 'h' the lighter
// upper part of the fill.
const Grid kArrowDown = {
    "................", "................", ".....oooooo.....", ".....ohhhho.....",
    ".....ohhhho.....", ".....ohhhho.....", ".....offffo.....", ".oooooffffooooo.",
    "..offffffffffo..", "...offffffffo...", "....offffffo....", ".....offffo.....",
    "......offo......", ".......oo.......", "................", "................",
};
const Grid kCross = {
    "................", "................", "..ooo......ooo..", "..ohho....ohho..",
    "..ohhho..ohhho..", "...ohhhoohhho...", "....ohhhhhho....", ".....offffo.....",
    ".....offffo.....", "....offffffo....", "...offfoofffo...", "..offfo..offfo..",
    "..offo....offo..", "..ooo......ooo..", "................", "................",
};
const Grid kBar = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "...oooooooooo...", "...ohhhhhhhho...", "...offffffffo...",
    "...offffffffo...", "...oooooooooo...", "................", "................",
};
const Grid kEmpty16(16, "................");

Grid FlipVertically(const Grid& grid) { return Grid(grid.rbegin(), grid.rend()); }

Palette Shades(QColor outline, QColor fill, QColor light) {
  return {{'o', outline}, {'f', fill}, {'h', light}};
}

QImage TitleImageList() {
  QImage image = Blank(144, 16, Qt::white);
  const Palette green = Shades(QColor(0x1A, 0x66, 0x1A), QColor(0x2E, 0xA8, 0x2E), QColor(0x6C, 0xD0, 0x6C));
  const Palette red = Shades(QColor(0x8C, 0x14, 0x14), QColor(0xD2, 0x2A, 0x2A), QColor(0xEC, 0x6A, 0x6A));
  const Palette redLight = Shades(QColor(0xB4, 0x32, 0x32), QColor(0xF0, 0x5A, 0x5A), QColor(0xFA, 0x9C, 0x9C));
  const Palette redDark = Shades(QColor(0x5A, 0x08, 0x08), QColor(0x9E, 0x14, 0x14), QColor(0xBE, 0x3C, 0x3C));
  const Palette blue = Shades(QColor(0x14, 0x2C, 0x78), QColor(0x2E, 0x5C, 0xCC), QColor(0x6E, 0x96, 0xE6));
  const Palette blueLight = Shades(QColor(0x2C, 0x4C, 0xA8), QColor(0x5A, 0x8A, 0xF0), QColor(0x9C, 0xBC, 0xF8));
  const Palette blueDark = Shades(QColor(0x0A, 0x18, 0x50), QColor(0x1C, 0x3C, 0x9A), QColor(0x40, 0x64, 0xBE));
  Blit(image, 0, 0, kArrowDown, green);
  Blit(image, 16, 0, FlipVertically(kArrowDown), green);
  Blit(image, 32, 0, kEmpty16, {});
  Blit(image, 48, 0, kCross, red);
  Blit(image, 64, 0, kCross, redLight);
  Blit(image, 80, 0, kCross, redDark);
  Blit(image, 96, 0, kBar, blue);
  Blit(image, 112, 0, kBar, blueLight);
  Blit(image, 128, 0, kBar, blueDark);
  return image;
}

// The button glyphs, 12 x 14 (the camera 14 x 12).
const Grid kPlus = {
    "............", "............", "....oooo....", "....offo....", "....offo....",
    ".ooooffoooo.", ".offffffffo.", ".offffffffo.", ".ooooffoooo.", "....offo....",
    "....offo....", "....oooo....", "............", "............",
};
const Grid kExclamation = {
    "............", ".....oo.....", "....offo....", "....offo....", "....offo....",
    "....offo....", "....offo....", "....offo....", ".....oo.....", "............",
    ".....oo.....", "....offo....", ".....oo.....", "............",
};
const Grid kQuestion = {
    "............", "............", "....ffff....", "...ff..ff...", "...ff..ff...",
    ".......ff...", "......ff....", ".....ff.....", ".....ff.....", "............",
    ".....ff.....", ".....ff.....", "............", "............",
};
const Grid kChecks = {
    "............", ".........ff.", "........ff..", ".ff....ff...", "..ff..ff....",
    "...ffff.....", "....ff......", ".........ff.", "........ff..", ".ff....ff...",
    "..ff..ff....", "...ffff.....", "....ff......", "............",
};
const Grid kMagnifier = {
    "............", "...oooo.....", "..ohhhho....", ".ohhllllo...", ".ohlllllo...",
    ".olllllloo..", ".ollllllo...", "..ollllo....", "...ooooHH...", "........HH..",
    ".........HH.", "..........HH", "...........H", "............",
};
const Grid kCamera = {
    "..............", "....kkkk......", ".kkkkggkkkkkk.", ".kggggggggyyk.",
    ".kgggkkkkgggk.", ".kggkbbbbkggk.", ".kggkbwbbkggk.", ".kggkbbbbkggk.",
    ".kgggkkkkgggk.", ".kggggggggggk.", ".kkkkkkkkkkkk.", "..............",
};
const Grid kLetterP = {
    "............", "............", "..fffffff...", "..ff....ff..", "..ff....ff..",
    "..ff....ff..", "..fffffff...", "..ff........", "..ff........", "..ff........",
    "..ff........", "..ff........", "............", "............",
};
const Grid kLetterC = {
    "............", "............", "....fffff...", "...ff...ff..", "..ff........",
    "..ff........", "..ff........", "..ff........", "..ff........", "..ff........",
    "...ff...ff..", "....fffff...", "............", "............",
};

QImage Glyph(const char* name, const Grid& grid, int width, int height, const Palette& palette,
             bool* ok) {
  *ok = CheckGrid(name, grid, width, height) && *ok;
  QImage image = Blank(width, height, Qt::transparent);
  Blit(image, 0, 0, grid, palette);
  return image;
}

// The program icon: a closed blue book with white page edges, a gold
// bookmark and two lines of "text" on its cover.
QImage ProgramIcon(int size) {
  QImage image = Blank(size, size, Qt::transparent);
  const int u = size / 16;  // 1 at 16 x 16, 2 at 32 x 32
  auto fill = [&](int x, int y, int w, int h, QColor c) {
    for (int yy = y * u; yy < (y + h) * u; ++yy)
      for (int xx = x * u; xx < (x + w) * u; ++xx) image.setPixelColor(xx, yy, c);
  };
  const QColor outline(0x10, 0x24, 0x5C), cover(0x2C, 0x5C, 0xC0), spine(0x1C, 0x40, 0x94);
  const QColor pages(0xF4, 0xF4, 0xEC), pageLine(0xC8, 0xC8, 0xBC), gold(0xF0, 0xC0, 0x30);
  const QColor text(0xDC, 0xE8, 0xFC);
  fill(2, 1, 12, 14, outline);   // the book's outline
  fill(3, 2, 10, 11, cover);     // front cover
  fill(3, 2, 2, 11, spine);      // spine
  fill(3, 13, 10, 1, pages);     // page edges at the bottom
  fill(5, 14, 8, 1, pageLine);
  fill(7, 5, 5, 1, text);        // title lines on the cover
  fill(7, 7, 4, 1, text);
  fill(10, 1, 2, 5, gold);       // bookmark hanging from the top
  fill(10, 6, 1, 1, gold);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: lexra-draw-resources <output directory>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  bool ok = CheckGrid("arrow", kArrowDown, 16, 16) && CheckGrid("cross", kCross, 16, 16) &&
            CheckGrid("bar", kBar, 16, 16);

  const Palette green = {{'o', QColor(0x1A, 0x66, 0x1A)}, {'f', QColor(0x2E, 0xB0, 0x2E)}};
  const Palette red = {{'o', QColor(0x8C, 0x14, 0x14)}, {'f', QColor(0xDC, 0x28, 0x28)}};
  const Palette blue = {{'f', QColor(0x1E, 0x46, 0xC8)}};
  const Palette checks = {{'f', QColor(0xD0, 0x1C, 0x1C)}};
  const Palette glass = {{'o', QColor(0x30, 0x30, 0x30)}, {'h', QColor(0xE8, 0xF4, 0xFC)},
                         {'l', QColor(0xA8, 0xD0, 0xF0)}, {'H', QColor(0x70, 0x48, 0x20)}};
  const Palette camera = {{'k', QColor(0x28, 0x28, 0x28)}, {'g', QColor(0x90, 0x90, 0x98)},
                          {'y', QColor(0xF0, 0xD0, 0x40)}, {'b', QColor(0x30, 0x50, 0x90)},
                          {'w', QColor(0xE0, 0xE8, 0xF8)}};
  const Palette letter = {{'f', QColor(0x1C, 0x2C, 0x70)}};

  struct Out {
    const char* file;
    QImage image;
  };
  const std::vector<Out> files = {
      {"F1_IMAGELIST1.png", TitleImageList()},
      {"BTNADD_BITMAP.png", Glyph("plus", kPlus, 12, 14, green, &ok)},
      {"BTNINFO_BITMAP.png", Glyph("exclamation", kExclamation, 12, 14, red, &ok)},
      {"BTNQUESTION_BITMAP.png", Glyph("question", kQuestion, 12, 14, blue, &ok)},
      {"BTNSETTING_BITMAP.png", Glyph("checks", kChecks, 12, 14, checks, &ok)},
      {"BTNFIND_BITMAP.png", Glyph("magnifier", kMagnifier, 12, 14, glass, &ok)},
      {"BBCLIPBOARD_BITMAP.png", Glyph("camera", kCamera, 14, 12, camera, &ok)},
      {"BBADD_BITMAP.png", Glyph("P", kLetterP, 12, 14, letter, &ok)},
      {"BBREL_BITMAP.png", Glyph("C", kLetterC, 12, 14, letter, &ok)},
      {"MAINICON.png", ProgramIcon(32)},
      {"MAINICON_16.png", ProgramIcon(16)},
  };
  if (!ok) return 1;
  // The program icon for the desktop's icon theme, at the usual sizes (the
  // drawing is made of 16 x 16 cells, so every multiple of 16 is exact):
  // icons/hicolor/SIZExSIZE/apps/lexra.png.
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const QString dir = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
    if (!out.mkpath(dir) || !ProgramIcon(size).save(out.filePath(dir + QStringLiteral("/lexra.png")), "PNG")) {
      std::fprintf(stderr, "lexra-draw-resources: cannot write the %dx%d icon\n", size, size);
      return 1;
    }
  }
  for (const Out& f : files) {
    // The title image list is opaque (white marks transparency); the rest
    // keep their alpha channel.
    const QImage image = f.image.hasAlphaChannel() && QString(f.file) == "F1_IMAGELIST1.png"
                             ? f.image.convertToFormat(QImage::Format_RGB32)
                             : f.image;
    if (!image.save(out.filePath(QString::fromLatin1(f.file)), "PNG")) {
      std::fprintf(stderr, "lexra-draw-resources: cannot write %s\n", f.file);
      return 1;
    }
  }
  return 0;
}
