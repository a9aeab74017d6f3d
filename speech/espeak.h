// eSpeak NG, loaded on first use: IPA transcriptions and speech samples.
//
// libespeak-ng is opened with dlopen the first time a transcription or
// speech is asked for, so a program that never asks pays nothing at start
// and runs without it. eSpeak NG keeps its state in globals, so there is one
// engine per process (Espeak::Instance()); every call into the library is
// serialised by the engine's mutex and may come from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexra {

// The voice a word is said with: eSpeak NG's "en-gb-x-rp" (British English,
// Received Pronunciation) or "id".
enum class SpeechLanguage : std::uint8_t { English, Indonesian };

enum class EspeakStatus : std::uint8_t {
  NotLoaded,  // nothing asked yet
  Ready,
  NoLibrary,  // libespeak-ng.so.1 missing or incomplete
  NoData,     // the library is there, its data (espeak-ng-data) is not
};

// Mono 16-bit samples at `sampleRate` per second.
struct SpeechSamples {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
};

class Espeak {
 public:
  static Espeak& Instance();

  // Opens the library and its data unless done already; the outcome of the
  // first attempt stays for the rest of the run.
  EspeakStatus Load();
  EspeakStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }

  // eSpeak NG's IPA of `utf8` (words separated by spaces, clauses joined
  // with spaces), as the library writes it: stress marks before the
  // stressed vowel. Empty when the engine or the voice is unavailable.
  std::string RawIpa(std::string_view utf8, SpeechLanguage language);

  // The speech of `utf8`. Stops early, returning what was made so far,
  // once `cancel` (when given) becomes true. nullopt when the engine or the
  // voice is unavailable.
  std::optional<SpeechSamples> Synthesize(std::string_view utf8, SpeechLanguage language,
                                          const std::atomic<bool>* cancel = nullptr);

 private:
  Espeak() = default;
  struct Library;
  EspeakStatus LoadLocked();
  bool SetVoiceLocked(SpeechLanguage language);
  // Prepares synthesis, on the first one.
  bool OutputLocked();

  std::mutex mutex_;
  std::atomic<EspeakStatus> status_{EspeakStatus::NotLoaded};
  const Library* lib_ = nullptr;
  int sampleRate_ = 0;
  bool outputReady_ = false;
  std::optional<SpeechLanguage> voice_;
  bool voiceFailed_[2] = {false, false};
};

// The name of the voice eSpeak NG gives `language`.
std::string_view VoiceName(SpeechLanguage language) noexcept;

}  // namespace lexra
