// The stems of affixed Indonesian words, from a Hunspell dictionary
// ("id_ID.aff" and "id_ID.dic"): "bukunya" -> "buku", "dimakan" -> "makan",
// "permainannya" -> "main". Built in its own library (lexra_base_forms), so
// that only the code that opens a dictionary uses Hunspell; Hunspell's
// shared library is loaded (dlopen) when the first dictionary is opened, so
// that a run that never opens one does not pay for loading it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/base_forms.h"

struct Hunhandle;

namespace lexra {

struct HunspellApi;

class HunspellStems final : public BaseFormSource {
 public:
  // Opens the dictionary made of the affix file `aff` and the word file
  // `dic`; nullptr when either is missing, is not a regular file, or when
  // Hunspell was not available at build time. Takes about 25 ms for the
  // Indonesian dictionary; call it off the user-interface thread.
  static std::unique_ptr<HunspellStems> Open(const std::filesystem::path& aff,
                                             const std::filesystem::path& dic);

  // Whether Hunspell is there: built with it, and its shared library can be
  // loaded (without it Open always fails). Loads the library.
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
  std::vector<std::string> RawStems(const std::string& word);
  HunspellStems(const HunspellApi& api, Hunhandle* handle, bool utf8);
  const HunspellApi* api_;
  Hunhandle* handle_;
  bool utf8_;  // the dictionary's encoding is UTF-8 (else a single-byte one, used as is)
};

}  // namespace lexra
