#include "lookup/hunspell_stems.h"

#include <algorithm>
#include <system_error>

#include "data/charset.h"

#if LEXRA_HAVE_HUNSPELL
#include <hunspell.hxx>
#endif

namespace lexra {
namespace {

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

#if LEXRA_HAVE_HUNSPELL

HunspellStems::HunspellStems(std::unique_ptr<Hunspell> hunspell, bool utf8)
    : hunspell_(std::move(hunspell)), utf8_(utf8) {}

HunspellStems::~HunspellStems() = default;

bool HunspellStems::Available() noexcept { return true; }

std::unique_ptr<HunspellStems> HunspellStems::Open(const std::filesystem::path& aff,
                                                   const std::filesystem::path& dic) {
  // Hunspell reports missing files on standard error; the program writes no
  // log, so a missing dictionary is caught here first.
  if (!IsRegularFile(aff) || !IsRegularFile(dic)) return nullptr;
  auto hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
  const bool utf8 = hunspell->get_dict_encoding() == "UTF-8";
  return std::unique_ptr<HunspellStems>(new HunspellStems(std::move(hunspell), utf8));
}

std::vector<std::string> HunspellStems::BaseForms(std::string_view word) {
  if (word.empty()) return {};
  std::vector<std::string> out;
  const auto add = [&out](std::string form) {
    if (std::find(out.begin(), out.end(), form) == out.end()) out.push_back(std::move(form));
  };
  for (std::string& stem : Stems(word)) add(std::move(stem));
  // Clitics and reduplication are no affixes to Hunspell: each form without
  // them is tried, then its stems ("memberitahumu" -> "memberitahu" -> "beritahu").
  for (const std::string& form : IndonesianCliticForms(word)) {
    add(form);
    for (std::string& stem : Stems(form)) add(std::move(stem));
  }
  return out;
}

std::vector<std::string> HunspellStems::Stems(std::string_view word) {
  if (!utf8_) return hunspell_->stem(std::string(word));
  std::vector<std::string> out;
  for (const std::string& stem : hunspell_->stem(Cp1252ToUtf8(word))) {
    // A stem with a letter the code page lacks can match no headword.
    const std::string converted = Utf8ToCp1252(stem, '\0');
    if (converted.find('\0') == std::string::npos) out.push_back(converted);
  }
  return out;
}

#else  // built without Hunspell: there is never an Indonesian stem source

}  // namespace lexra
class Hunspell {};
namespace lexra {

HunspellStems::HunspellStems(std::unique_ptr<Hunspell>, bool utf8) : utf8_(utf8) {}
HunspellStems::~HunspellStems() = default;

bool HunspellStems::Available() noexcept { return false; }

std::unique_ptr<HunspellStems> HunspellStems::Open(const std::filesystem::path&,
                                                   const std::filesystem::path&) {
  return nullptr;
}

std::vector<std::string> HunspellStems::BaseForms(std::string_view) { return {}; }

#endif

}  // namespace lexra
