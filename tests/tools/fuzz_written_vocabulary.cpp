// Fuzzes the reader of the written vocabulary's sources: whatever the
// bytes, a text is either refused with a line number inside it, or every
// entry comes out with a headword, a known code and non-empty renderings,
// all Windows-1252 without a byte below 32; an accepted entry written back
// in the source format reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/charset.h"
#include "tools/pack/written_vocabulary.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

void RequireClean(std::string_view s) {
  Require(!s.empty());
  for (const char c : s) Require(static_cast<unsigned char>(c) >= 32);
}

// The source line an entry reads back from.
std::string SourceLine(const lexra::pack::WrittenEntry& e) {
  std::string line = e.headword + " | " + e.code + " | ";
  for (std::size_t i = 0; i < e.senses.size(); ++i) {
    if (i) line += " ; ";
    for (std::size_t k = 0; k < e.senses[i].renderings.size(); ++k) {
      if (k) line += ", ";
      line += e.senses[i].renderings[k];
    }
    if (!e.senses[i].gloss.empty()) line += " (" + e.senses[i].gloss + ")";
  }
  return lexra::Cp1252ToUtf8(line) + "\n";
}

bool Same(const lexra::pack::WrittenEntry& a, const lexra::pack::WrittenEntry& b) {
  if (a.headword != b.headword || a.code != b.code || a.senses.size() != b.senses.size()) return false;
  for (std::size_t i = 0; i < a.senses.size(); ++i) {
    if (a.senses[i].renderings != b.senses[i].renderings || a.senses[i].gloss != b.senses[i].gloss) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<lexra::pack::WrittenEntry> entries;
  lexra::pack::VocabularyError error;
  if (!lexra::pack::ParseWrittenVocabulary(text, "f", entries, error)) {
    Require(entries.empty());
    Require(error.line >= 1 && !error.reason.empty());
    return 0;
  }
  for (const auto& e : entries) {
    RequireClean(e.headword);
    RequireClean(e.code);
    Require(!e.senses.empty());
    for (const auto& s : e.senses) {
      Require(!s.renderings.empty());
      for (const auto& r : s.renderings) RequireClean(r);
    }
    std::vector<lexra::pack::WrittenEntry> again;
    Require(lexra::pack::ParseWrittenVocabulary(SourceLine(e), "g", again, error));
    Require(again.size() == 1 && Same(again[0], e));
  }
  const auto en = lexra::pack::WrittenEnglishLines(entries, false);
  const auto id = lexra::pack::WrittenIndonesianLines(entries, true);
  for (const auto& m : en.meanings) RequireClean(m);
  for (const auto& m : id.meanings) RequireClean(m);
  return 0;
}
