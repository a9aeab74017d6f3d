// Fuzzes the parsing of pivot dictionary entries and the terms made of
// them: whatever the bytes, every translation and headword comes out as
// Windows-1252 without a byte below 32, and a term key is lower case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/pack/triangulate.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

void RequireClean(std::string_view s) {
  for (const char c : s) Require(static_cast<unsigned char>(c) >= 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto article = lexra::pack::ParsePivotArticle(text, "key");
  RequireClean(article.headword);
  for (const auto& sense : article.senses) {
    for (const auto& t : sense.translations) {
      RequireClean(t);
      const std::string key = lexra::pack::TermKey(t);
      RequireClean(key);
      Require(key.size() <= 60);
      for (const char c : key) Require(c < 'A' || c > 'Z');
    }
  }
  return 0;
}
