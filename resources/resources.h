// The program's compiled-in pictures, found by resource path.
#pragma once

#include <QString>

namespace lexra {

// ":/lexra/<name>.png", for the names of the bitmaps ("BTNADD_BITMAP",
// "F1_IMAGELIST1", "MAINICON", "MAINICON_16", ...).
QString ResourcePath(const char* name);

}  // namespace lexra
