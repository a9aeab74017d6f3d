// Checks FindFormattingWholeWord against a plain position-by-position
// search, and that formatting any text with any headword leaves the text
// alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/charset.h"
#include "lookup/format_translation.h"
#include "lookup/formatting_whole_word.h"
#include "lookup/memory_rich_text_view.h"

namespace {

// Casts to unsigned char so that bytes above 127 reach IsWordChar as 128 to 255 rather than as
// negative values.
bool Word(std::string_view s, std::size_t i) { return lexra::IsWordChar(static_cast<unsigned char>(s[i])); }

long SlowFind(std::string_view text, std::string_view what, std::size_t from) {
  if (what.empty()) return -1;
  for (std::size_t p = from; p + what.size() <= text.size(); ++p) {
    if (text.substr(p, what.size()) != what) continue;
    const std::size_t last = p + what.size() - 1;
    // An edge fails only when both bytes across it are word characters. For example, "kb" in "x
    // kbz" fails at its end, because "b" and "z" are both word bytes.
    const bool startOk = p == 0 || !Word(text, p - 1) || !Word(text, p);
    const bool endOk = last + 1 == text.size() || !Word(text, last + 1) || !Word(text, last);
    if (startOk && endOk) return static_cast<long>(p);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // from is 0 to 255 and may lie past the text. what takes up to 8 bytes after the three header
  // bytes, and text is the rest. So bytes 5, 12, 1 followed by "kbc x" give from 5, what "kbc" and
  // text " x".
  const std::size_t from = data[0];
  const std::size_t whatLength = data[1] % 9;
  const auto language = static_cast<lexra::FoundLanguage>(data[2] & 1);
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::string_view what = rest.substr(0, std::min(whatLength, rest.size()));
  const std::string_view text = rest.substr(what.size());

  if (lexra::FindFormattingWholeWord(text, what, from) != SlowFind(text, what, from)) std::abort();

  lexra::MemoryRichTextView view;
  view.SetText(text);
  lexra::FormatTranslation(view, what, language);
  if (view.Text() != text || view.Attributes().size() != text.size()) std::abort();
  return 0;
}
