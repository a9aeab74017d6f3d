// Base forms beyond the English ending rules: where the irregular English
// forms ("children" -> "child", "went" -> "go") and the stems of affixed
// Indonesian words ("bukunya" -> "buku", "permainannya" -> "main") come from.
//
// The lookup asks a `BaseFormSource` for candidates and searches them itself
// (lookup/word_lookup.h). This header has the interface, the English
// exception lists read from "BaseEn.dat" (format in docs/base-forms.md), a
// fixed-list source for tests, and `BaseFormSources`, the two slots a
// background loader publishes the sources in. The Hunspell-backed Indonesian
// source and the loader live in lookup/hunspell_stems.h and
// lookup/base_form_loader.h, a separate library, so this one needs nothing
// but the standard library.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lexra {

class EnglishLexicon;  // lookup/english_inflections.h

// The files in the working directory the two sources are read from.
inline constexpr std::string_view kEnglishBaseFormsFileName = "BaseEn.dat";
inline constexpr std::string_view kIndonesianAffixFileName = "id_ID.aff";
inline constexpr std::string_view kIndonesianWordFileName = "id_ID.dic";

// Candidate base forms of a word.
class BaseFormSource {
 public:
  virtual ~BaseFormSource() = default;
  // The base forms of `word` (a prepared, lower-case Windows-1252 word), in
  // the order they are to be tried; empty when the source knows none. The
  // list may hold the word itself or repeat a form: the lookup skips those.
  // Called on one thread at a time (the user-interface thread); a source
  // need not be safe to call from two threads at once.
  virtual std::vector<std::string> BaseForms(std::string_view word) = 0;
};

// The forms of an Indonesian word without its clitics and reduplication,
// which Hunspell's affix rules leave alone, in the order to try them:
// a reduplicated word as its single half ("anak-anak", "anak anak" and,
// after input clean-up dropped the dash, "anakanak" -> "anak";
// "baik-baiknya" -> "baik"); the word without one enclitic ("-lah",
// "-kah", "-pun", "-nya", "-ku", "-mu": "padaku" -> "pada",
// "kemarilah" -> "kemari"), and then without a possessive under a particle
// ("bukunyalah" -> "bukunya" -> "buku"); the word without a proclitic
// ("ku-", "kau-": "kubilang" -> "bilang"); each of those without the verb
// suffix "-kan" or "-i" where Hunspell's word list lacks the suffixed form
// ("tinggalkan" -> "tinggal", "ikuti" -> "ikut"); a preposition written
// together with its word, as two words and then alone ("disini" ->
// "di sini", "sini"; alone after "ke" only for place words such as "sini"
// and "mana", since "ketua" is no "tua"); the word after the passive
// prefix "di-" ("dipenjara" -> "penjara"). Only forms of at least two
// letters; the lookup keeps those the dictionary holds, so a false base
// ("kuda" -> "da") finds nothing unless it is a word.
std::vector<std::string> IndonesianCliticForms(std::string_view word);

// A source with a fixed answer per word (tests, benchmarks).
class FixedBaseForms final : public BaseFormSource {
 public:
  FixedBaseForms() = default;
  explicit FixedBaseForms(std::map<std::string, std::vector<std::string>, std::less<>> forms)
      : forms_(std::move(forms)) {}

  std::vector<std::string> BaseForms(std::string_view word) override {
    ++calls_;
    const auto it = forms_.find(word);
    return it == forms_.end() ? std::vector<std::string>{} : it->second;
  }
  // How many times BaseForms was asked.
  int Calls() const noexcept { return calls_; }

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> forms_;
  int calls_ = 0;
};

// WordNet's exception lists of irregular English forms, merged: for each
// inflected form the base forms of the noun, verb, adjective and adverb
// lists, in that order, without repeats ("better" -> "good", "well").
class EnglishExceptions final : public BaseFormSource {
 public:
  // Parses the text of "BaseEn.dat" (docs/base-forms.md): one line per
  // form, "form TAB base [TAB base]...", lines ended by CR LF, LF or CR.
  // Lines starting with '#', lines without a base and empty fields are
  // skipped; a form given on several lines gets the bases of all of them,
  // in order, each once, and a base equal to its form is dropped. Never
  // fails: any text gives a (possibly empty) list.
  static EnglishExceptions Parse(std::string_view text);

  std::vector<std::string> BaseForms(std::string_view word) override;

  // Number of forms with at least one base.
  std::size_t size() const noexcept { return forms_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> forms_;
};

// Reads "BaseEn.dat" from `dir`; nullopt when the file is missing or cannot
// be read (the lookup then simply has no English exceptions).
std::optional<EnglishExceptions> ReadEnglishExceptions(const std::filesystem::path& dir);

// The sources a lookup consults, each published once by a loader thread
// and read by the user-interface thread without waiting: a source is
// reachable only after it is complete (release store of its pointer, acquire
// load by the reader), and until then the lookup skips its step. The object
// owns the sources; destroy it only after the loader that fills it has
// ended.
class BaseFormSources {
 public:
  BaseFormSources();
  ~BaseFormSources();
  BaseFormSources(const BaseFormSources&) = delete;
  BaseFormSources& operator=(const BaseFormSources&) = delete;

  // Loader only, at most once each: takes the source and makes it visible.
  // A null source publishes nothing.
  void PublishEnglish(std::unique_ptr<BaseFormSource> source) noexcept { Publish(english_, source); }
  void PublishIndonesian(std::unique_ptr<BaseFormSource> source) noexcept { Publish(indonesian_, source); }
  // WordNet's lemmas (the lemma lines of "BaseEn.dat"): the regular English
  // step and the inflected forms the suggestions consider.
  void PublishEnglishLexicon(std::unique_ptr<EnglishLexicon> lexicon) noexcept;

  // The published source, or nullptr while it is not loaded (or missing).
  BaseFormSource* English() const noexcept { return english_.ready.load(std::memory_order_acquire); }
  BaseFormSource* Indonesian() const noexcept { return indonesian_.ready.load(std::memory_order_acquire); }
  EnglishLexicon* Lexicon() const noexcept { return lexicon_.load(std::memory_order_acquire); }

 private:
  struct Slot {
    std::unique_ptr<BaseFormSource> owned;  // written by the loader before `ready`, never read by lookups
    std::atomic<BaseFormSource*> ready{nullptr};
  };
  static void Publish(Slot& slot, std::unique_ptr<BaseFormSource>& source) noexcept {
    if (!source || slot.owned) return;
    slot.owned = std::move(source);
    slot.ready.store(slot.owned.get(), std::memory_order_release);
  }

  Slot english_;
  Slot indonesian_;
  Slot lexiconSlot_;  // owns the lexicon; lexicon_ is its typed view
  std::atomic<EnglishLexicon*> lexicon_{nullptr};
};

}  // namespace lexra
