#include "lookup/hunspell_stems.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "data/charset.h"

#if LEXRA_HAVE_HUNSPELL
#include <dlfcn.h>
#include <hunspell.h>
#endif

namespace lexra {
namespace {

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

#if LEXRA_HAVE_HUNSPELL

// Hunspell's C interface, loaded with the first dictionary opened: a run
// that never needs an Indonesian stem (every word found directly) never
// maps Hunspell, nor the shared C++ runtime it brings along.
struct HunspellApi {
  decltype(&::Hunspell_create) create = nullptr;
  decltype(&::Hunspell_destroy) destroy = nullptr;
  decltype(&::Hunspell_get_dic_encoding) encoding = nullptr;
  decltype(&::Hunspell_stem) stem = nullptr;
  decltype(&::Hunspell_free_list) freeList = nullptr;
};

namespace {

// nullptr when the library or one of its functions is not there.
const HunspellApi* LoadHunspell() noexcept {
  static const HunspellApi* const api = []() -> const HunspellApi* {
    void* const library = ::dlopen(LEXRA_HUNSPELL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static HunspellApi loaded;
    const auto find = [library](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
      return function != nullptr;
    };
    if (!find(loaded.create, "Hunspell_create") || !find(loaded.destroy, "Hunspell_destroy") ||
        !find(loaded.encoding, "Hunspell_get_dic_encoding") || !find(loaded.stem, "Hunspell_stem") ||
        !find(loaded.freeList, "Hunspell_free_list")) {
      ::dlclose(library);
      return nullptr;
    }
    return &loaded;  // the library stays loaded for the rest of the run
  }();
  return api;
}

}  // namespace

HunspellStems::HunspellStems(const HunspellApi& api, Hunhandle* handle, bool utf8)
    : api_(&api), handle_(handle), utf8_(utf8) {}

HunspellStems::~HunspellStems() {
  if (handle_ != nullptr) api_->destroy(handle_);
}

bool HunspellStems::Available() noexcept { return LoadHunspell() != nullptr; }

std::unique_ptr<HunspellStems> HunspellStems::Open(const std::filesystem::path& aff,
                                                   const std::filesystem::path& dic) {
  // Hunspell reports missing files on standard error; the program writes no
  // such noise, so the files are checked first.
  if (!IsRegularFile(aff) || !IsRegularFile(dic)) return nullptr;
  const HunspellApi* const api = LoadHunspell();
  if (api == nullptr) return nullptr;
  Hunhandle* const handle = api->create(aff.c_str(), dic.c_str());
  if (handle == nullptr) return nullptr;
  const char* const encoding = api->encoding(handle);
  const bool utf8 = encoding != nullptr && std::string_view(encoding) == "UTF-8";
  return std::unique_ptr<HunspellStems>(new HunspellStems(*api, handle, utf8));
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

std::vector<std::string> HunspellStems::RawStems(const std::string& word) {
  char** list = nullptr;
  const int n = api_->stem(handle_, &list, word.c_str());
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.emplace_back(list[i]);
  if (list != nullptr) api_->freeList(handle_, &list, n);
  return out;
}

std::vector<std::string> HunspellStems::Stems(std::string_view word) {
  if (!utf8_) return RawStems(std::string(word));
  std::vector<std::string> out;
  for (const std::string& stem : RawStems(Cp1252ToUtf8(word))) {
    // A stem with a letter the code page lacks can match no headword.
    const std::string converted = Utf8ToCp1252(stem, '\0');
    if (converted.find('\0') == std::string::npos) out.push_back(converted);
  }
  return out;
}

#else  // built without Hunspell: there is never an Indonesian stem source

struct HunspellApi {};

HunspellStems::HunspellStems(const HunspellApi& api, Hunhandle* handle, bool utf8)
    : api_(&api), handle_(handle), utf8_(utf8) {}
HunspellStems::~HunspellStems() = default;

bool HunspellStems::Available() noexcept { return false; }

std::unique_ptr<HunspellStems> HunspellStems::Open(const std::filesystem::path&,
                                                   const std::filesystem::path&) {
  return nullptr;
}

std::vector<std::string> HunspellStems::BaseForms(std::string_view) { return {}; }

#endif

}  // namespace lexra
