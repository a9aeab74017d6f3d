#include "speech/espeak.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstring>

namespace lexra {

// The entry points, resolved by name from the opened library.
struct Espeak::Library {
  decltype(&::espeak_ng_InitializePath) InitializePath;
  decltype(&::espeak_ng_Initialize) Initialize;
  decltype(&::espeak_ng_InitializeOutput) InitializeOutput;
  decltype(&::espeak_ng_SetVoiceByName) SetVoiceByName;
  decltype(&::espeak_ng_GetSampleRate) GetSampleRate;
  decltype(&::espeak_ng_ClearErrorContext) ClearErrorContext;
  decltype(&::espeak_SetSynthCallback) SetSynthCallback;
  decltype(&::espeak_TextToPhonemes) TextToPhonemes;
  decltype(&::espeak_Synth) Synth;
};

namespace {

template <typename F>
bool Resolve(void* handle, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(handle, name));
  return fn != nullptr;
}

// Where the synthesis callback puts its samples; set while the engine's
// mutex is held, so one synthesis at a time uses it.
struct SynthTarget {
  std::vector<std::int16_t>* samples = nullptr;
  const std::atomic<bool>* cancel = nullptr;
};
SynthTarget g_target;

int OnSamples(short* wav, int count, espeak_EVENT*) {
  if (g_target.samples == nullptr) return 1;
  if (wav != nullptr && count > 0) g_target.samples->insert(g_target.samples->end(), wav, wav + count);
  return g_target.cancel != nullptr && g_target.cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

std::string_view VoiceName(SpeechLanguage language) noexcept {
  return language == SpeechLanguage::Indonesian ? "id" : "en-gb-x-rp";
}

Espeak& Espeak::Instance() {
  static Espeak engine;
  return engine;
}

EspeakStatus Espeak::Load() {
  const EspeakStatus s = Status();
  if (s != EspeakStatus::NotLoaded) return s;
  std::lock_guard lock(mutex_);
  return LoadLocked();
}

EspeakStatus Espeak::LoadLocked() {
  if (status_.load(std::memory_order_relaxed) != EspeakStatus::NotLoaded) return status_;
  auto fail = [this](EspeakStatus why) {
    status_.store(why, std::memory_order_release);
    return why;
  };
  // The handle stays open for the rest of the run: eSpeak NG's globals
  // live in it.
  void* handle = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return fail(EspeakStatus::NoLibrary);
  static Library lib;
  if (!Resolve(handle, "espeak_ng_InitializePath", lib.InitializePath) ||
      !Resolve(handle, "espeak_ng_Initialize", lib.Initialize) ||
      !Resolve(handle, "espeak_ng_InitializeOutput", lib.InitializeOutput) ||
      !Resolve(handle, "espeak_ng_SetVoiceByName", lib.SetVoiceByName) ||
      !Resolve(handle, "espeak_ng_GetSampleRate", lib.GetSampleRate) ||
      !Resolve(handle, "espeak_ng_ClearErrorContext", lib.ClearErrorContext) ||
      !Resolve(handle, "espeak_SetSynthCallback", lib.SetSynthCallback) ||
      !Resolve(handle, "espeak_TextToPhonemes", lib.TextToPhonemes) ||
      !Resolve(handle, "espeak_Synth", lib.Synth)) {
    return fail(EspeakStatus::NoLibrary);
  }
  // The data directory: ESPEAK_DATA_PATH when set, else the library's own.
  lib.InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  const espeak_ng_STATUS init = lib.Initialize(&context);
  if (context != nullptr) lib.ClearErrorContext(&context);
  if (init != ENS_OK) return fail(EspeakStatus::NoData);
  lib_ = &lib;
  if (!SetVoiceLocked(SpeechLanguage::English) && !SetVoiceLocked(SpeechLanguage::Indonesian))
    return fail(EspeakStatus::NoData);
  return fail(EspeakStatus::Ready);
}

bool Espeak::OutputLocked() {
  if (outputReady_) return true;
  // Synchronous output: a synthesis hands its samples to OnSamples and
  // returns when done; the library itself never plays anything. Made only
  // for speech: it also makes eSpeak NG's sound device object (a PulseAudio
  // client, which sets up its files in the home directory), which the IPA
  // does not need.
  if (lib_->InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return false;
  lib_->SetSynthCallback(&OnSamples);
  sampleRate_ = lib_->GetSampleRate();
  outputReady_ = true;
  return true;
}

bool Espeak::SetVoiceLocked(SpeechLanguage language) {
  if (voice_ == language) return true;
  const auto index = static_cast<std::size_t>(language);
  if (voiceFailed_[index]) return false;
  const std::string name(VoiceName(language));
  if (lib_->SetVoiceByName(name.c_str()) != ENS_OK) {
    voiceFailed_[index] = true;
    voice_.reset();
    return false;
  }
  voice_ = language;
  return true;
}

std::string Espeak::RawIpa(std::string_view utf8, SpeechLanguage language) {
  std::lock_guard lock(mutex_);
  if (LoadLocked() != EspeakStatus::Ready || !SetVoiceLocked(language)) return {};
  const std::string text(utf8.substr(0, utf8.find('\0')));
  std::string ipa;
  const void* at = text.c_str();
  // One clause a call; the library moves `at` on, and to null at the end.
  while (at != nullptr && *static_cast<const char*>(at) != '\0') {
    const void* before = at;
    const char* clause = lib_->TextToPhonemes(&at, espeakCHARS_UTF8, espeakPHONEMES_IPA);
    if (clause != nullptr && *clause != '\0') {
      if (!ipa.empty()) ipa.push_back(' ');
      ipa.append(clause);
    }
    if (at == before) break;
  }
  return ipa;
}

std::optional<SpeechSamples> Espeak::Synthesize(std::string_view utf8, SpeechLanguage language,
                                                const std::atomic<bool>* cancel) {
  std::lock_guard lock(mutex_);
  if (LoadLocked() != EspeakStatus::Ready || !OutputLocked() || !SetVoiceLocked(language)) return std::nullopt;
  const std::string text(utf8.substr(0, utf8.find('\0')));
  SpeechSamples out;
  out.sampleRate = sampleRate_;
  g_target = {&out.samples, cancel};
  lib_->Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  g_target = {};
  return out;
}

}  // namespace lexra
