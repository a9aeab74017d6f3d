#include "skin/qt/qt_text.h"

#include "data/charset.h"

namespace lexra {

QString ToQString(std::string_view cp1252) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1252.size()));
  for (unsigned char c : cp1252) {
    // Windows-1252 lies wholly inside the Basic Multilingual Plane.
    out.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(c))));
  }
  return out;
}

std::string FromQString(const QString& text, char replacement) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;  // outside the BMP: the code page has none of these
      out.push_back(replacement);
      continue;
    }
    if (ch.isSurrogate()) {
      out.push_back(replacement);
      continue;
    }
    const int byte = UnicodeToCp1252(ch.unicode());
    out.push_back(byte < 0 ? replacement : static_cast<char>(byte));
  }
  return out;
}

}  // namespace lexra
