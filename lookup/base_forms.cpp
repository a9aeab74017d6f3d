#include "lookup/base_forms.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

#include "data/file_io.h"
#include "lookup/english_inflections.h"
#include "lookup/text_line_ends.h"

namespace lexra {

EnglishExceptions EnglishExceptions::Parse(std::string_view text) {
  EnglishExceptions out;
  ForEachLine(text, [&out](std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    const std::size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos) return;
    const std::string_view form = line.substr(0, tab);
    std::vector<std::string>* bases = nullptr;
    std::string_view rest = line.substr(tab + 1);
    while (true) {
      const std::size_t next = rest.find('\t');
      const std::string_view base = rest.substr(0, next);
      if (!base.empty() && base != form) {
        if (bases == nullptr) {
          auto it = out.forms_.find(form);
          if (it == out.forms_.end())
            it = out.forms_.emplace(std::string(form), std::vector<std::string>{}).first;
          bases = &it->second;
        }
        if (std::find(bases->begin(), bases->end(), base) == bases->end()) bases->emplace_back(base);
      }
      if (next == std::string_view::npos) break;
      rest = rest.substr(next + 1);
    }
  });
  return out;
}

std::vector<std::string> EnglishExceptions::BaseForms(std::string_view word) {
  const auto it = forms_.find(word);
  return it == forms_.end() ? std::vector<std::string>{} : it->second;
}

std::optional<EnglishExceptions> ReadEnglishExceptions(const std::filesystem::path& dir) {
  std::string text;
  if (ReadWholeFile(dir / kEnglishBaseFormsFileName, text) != ReadOutcome::Read) return std::nullopt;
  try {
    return EnglishExceptions::Parse(text);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

BaseFormSources::BaseFormSources() = default;
BaseFormSources::~BaseFormSources() = default;

void BaseFormSources::PublishEnglishLexicon(std::unique_ptr<EnglishLexicon> lexicon) noexcept {
  if (!lexicon || lexiconSlot_.owned) return;
  EnglishLexicon* const view = lexicon.get();
  lexiconSlot_.owned = std::move(lexicon);
  lexicon_.store(view, std::memory_order_release);
}

std::vector<std::string> IndonesianCliticForms(std::string_view word) {
  std::vector<std::string> out;
  const auto add = [&out](std::string_view form) {
    if (form.size() >= 2 && std::find(out.begin(), out.end(), form) == out.end()) {
      out.emplace_back(form);
    }
  };
  constexpr std::array<std::string_view, 3> kParticles = {"lah", "kah", "pun"};
  constexpr std::array<std::string_view, 3> kPossessives = {"nya", "ku", "mu"};
  const auto withoutEnclitics = [&](std::string_view w) {
    std::vector<std::string_view> forms;
    for (const auto group :
         {std::span<const std::string_view>(kParticles), std::span<const std::string_view>(kPossessives)}) {
      for (const std::string_view suffix : group) {
        if (w.size() > suffix.size() + 1 && w.ends_with(suffix)) {
          forms.push_back(w.substr(0, w.size() - suffix.size()));
          break;
        }
      }
      if (!forms.empty()) w = forms.back();  // a possessive under a particle
    }
    return forms;
  };
  // The word with its enclitics taken off, one at a time; several steps below start from these.
  const std::vector<std::string_view> stripped = withoutEnclitics(word);

  // "anak-anak", "anak-anaknya": the first half, when the second half is it
  // again (with its clitics). Input clean-up turns the dash into a space
  // ("anak anak"), so a space joins the halves as well.
  if (const std::size_t dash = word.find_first_of("- "); dash != std::string_view::npos && dash > 0) {
    const std::string_view first = word.substr(0, dash);
    const std::string_view second = word.substr(dash + 1);
    bool doubled = second == first;
    for (const std::string_view f : withoutEnclitics(second)) doubled = doubled || f == first;
    if (doubled) add(first);
  } else {
    // Clean-up of copied text drops the dash altogether: "anakanak".
    std::vector<std::string_view> bare{word};
    bare.insert(bare.end(), stripped.begin(), stripped.end());
    for (const std::string_view w : bare) {
      const std::size_t half = w.size() / 2;
      if (half >= 2 && w.size() % 2 == 0 && w.substr(0, half) == w.substr(half)) add(w.substr(0, half));
    }
  }
  for (const std::string_view f : stripped) add(f);
  for (const std::string_view prefix : {std::string_view("kau"), std::string_view("ku")}) {
    if (word.size() > prefix.size() + 2 && word.starts_with(prefix)) {
      const std::string_view rest = word.substr(prefix.size());
      add(rest);
      for (const std::string_view f : withoutEnclitics(rest)) add(f);
      break;
    }
  }
  // The verb suffixes "-kan" and "-i" on words Hunspell's list has without
  // them ("tinggalkan" -> "tinggal", "ikuti" -> "ikut"), on the word and on
  // each form above.
  std::vector<std::string> bases{std::string(word)};
  bases.insert(bases.end(), out.begin(), out.end());
  for (const std::string& w : bases) {
    if (w.size() >= 6 && w.ends_with("kan")) add(std::string_view(w).substr(0, w.size() - 3));
    // Not after a vowel: "-ai" is mostly the word's own diphthong
    // ("pandai", "andai", "sampai").
    if (w.size() >= 5 && w.ends_with('i') &&
        std::string_view("aeiou").find(w[w.size() - 2]) == std::string_view::npos) {
      add(std::string_view(w).substr(0, w.size() - 1));
    }
  }
  // A preposition written together with its word: "kemana" -> "ke mana";
  // then the word alone after "di" ("disini" -> "sini") and after "ke"
  // only for the place words ("kesini" -> "sini", but "ketua" is no "tua").
  constexpr std::array<std::string_view, 11> kPlaceWords = {
      "sini", "sana", "situ", "mana", "mari", "luar", "dalam", "atas", "bawah", "depan", "belakang"};
  std::vector<std::string_view> joined{word};  // "kemarilah": "kemari" too
  joined.insert(joined.end(), stripped.begin(), stripped.end());
  for (const std::string_view f : joined) {
    for (const std::string_view preposition : {std::string_view("di"), std::string_view("ke")}) {
      if (f.size() < preposition.size() + 3 || !f.starts_with(preposition) ||
          f.find(' ') != std::string_view::npos) {
        continue;
      }
      const std::string_view rest = f.substr(preposition.size());
      add(std::string(preposition) + " " + std::string(rest));
      // "di-" is also the passive prefix ("dimulai", "dipenjara"), which
      // leaves a verb; "ke-" in front of any other word makes a new one.
      if (preposition == "di" ||
          std::find(kPlaceWords.begin(), kPlaceWords.end(), rest) != kPlaceWords.end()) {
        add(rest);
      }
    }
  }
  return out;
}

}  // namespace lexra
