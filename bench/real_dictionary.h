// The real dictionary for the benchmarks: Debian's FreeDict
// English-Indonesian dictionary, converted as lexra-pack converts it and
// published once per process. The benchmark links lexra_packtool.
#pragma once

#include <memory>
#include <string>

#include "data/dictionary_set.h"
#include "tools/pack/dictd.h"
#include "tools/pack/freedict_convert.h"

namespace lexra::bench {

inline void Publish(DictionarySet& set, const pack::DictionaryLines& lines) {
  set.Publish(TextLines::FromLines(lines.headwords), TextLines::FromLines(lines.meanings));
}

// The converted sets; null when dict-freedict-eng-ind is not installed.
inline const DictionarySets* RealSets() {
  static const std::unique_ptr<DictionarySets> sets = []() -> std::unique_ptr<DictionarySets> {
    std::string error;
    const auto dict = pack::LoadDictd("/usr/share/dictd/freedict-eng-ind.index",
                                      "/usr/share/dictd/freedict-eng-ind.dict.dz", error);
    if (!dict) return nullptr;
    const pack::ConvertedDictionary converted = pack::ConvertFreedict(*dict);
    auto s = std::make_unique<DictionarySets>();
    Publish(s->EnglishSet, converted.english);
    Publish(s->IndonesianSet, converted.indonesian);
    Publish(s->PhraseSet, converted.phrases);
    return s;
  }();
  return sets.get();
}

}  // namespace lexra::bench
