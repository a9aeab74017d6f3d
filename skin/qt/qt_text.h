// The one conversion between the core's Windows-1252 text and Qt's strings.
//
// Every widget that shows or takes core text converts here and nowhere
// else. The mapping is Latin-1 plus the code page's 32 characters at
// 0x80-0x9F (the core's table in data/charset.h), so it never depends on a
// codec Qt may have been built without.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lexra {

// Windows-1252 bytes -> QString. Every byte maps to one character; the five
// bytes the code page leaves undefined become the C1 controls of the same
// value, so FromQString(ToQString(s)) == s for every s.
QString ToQString(std::string_view cp1252);

// QString -> Windows-1252 bytes, one byte per character. A character the
// code page lacks (including a lone surrogate) becomes `replacement`; a
// surrogate pair counts as one character.
std::string FromQString(const QString& text, char replacement = '?');

}  // namespace lexra
