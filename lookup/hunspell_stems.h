// The stems of affixed Indonesian words, from a Hunspell dictionary
// ("id_ID.aff" and "id_ID.dic"): "bukunya" -> "buku", "dimakan" -> "makan",
// "permainannya" -> "main". Built in its own library (lexra_base_forms), so
// that only the code that opens a dictionary links Hunspell.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/base_forms.h"

class Hunspell;

namespace lexra {

class HunspellStems final : public BaseFormSource {
 public:
  // Opens the dictionary made of the affix file `aff` and the word file
  // `dic`; nullptr when either is missing, is not a regular file, or when
  // Hunspell was not available at build time. Takes about 25 ms for the
  // Indonesian dictionary; call it off the user-interface thread.
  static std::unique_ptr<HunspellStems> Open(const std::filesystem::path& aff,
                                             const std::filesystem::path& dic);

  // Whether this build has Hunspell at all (without it Open always fails).
  static bool Available() noexcept;

  ~HunspellStems() override;
  HunspellStems(const HunspellStems&) = delete;
  HunspellStems& operator=(const HunspellStems&) = delete;

  // Hunspell's stems of `word` (Windows-1252), in Hunspell's order,
  // converted to Windows-1252; a stem the code page cannot hold is left
  // out. Then each form of IndonesianCliticForms followed by its stems;
  // each form once.
  // Not safe to call from two threads at once.
  std::vector<std::string> BaseForms(std::string_view word) override;

 private:
  std::vector<std::string> Stems(std::string_view word);
  HunspellStems(std::unique_ptr<Hunspell> hunspell, bool utf8);
  std::unique_ptr<Hunspell> hunspell_;
  bool utf8_;  // the dictionary's encoding is UTF-8 (else a single-byte one, used as is)
};

}  // namespace lexra
