/*
 * Builds the Qt resource path of a compiled-in PNG picture from its bitmap name.
 */
#include "resources/resources.h"

namespace lexra {

QString ResourcePath(const char* name) {
  // Each byte of the name becomes one character, read as Latin-1.
  return QStringLiteral(":/lexra/") + QString::fromLatin1(name) + QStringLiteral(".png");
}

}  // namespace lexra
