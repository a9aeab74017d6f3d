/*
 * Plays speech on a worker thread, and loads pcaudiolib at run time for the system's sound output.
 * Speak and Stop may be called from any thread. Under the mutex they replace the single pending
 * request, raise the generation, set cancel_ and interrupt whatever output is playing. Run waits
 * for a request, takes it, has Say synthesize and play it, and counts it as finished. Just before
 * playback, Say compares the generation it took with the current one. This drops an utterance that
 * a later Speak or Stop overtook during synthesis. Problems go to the onProblem callback on the
 * worker thread.
 */
#include "speech/speaker.h"

#include <dlfcn.h>
#include <pcaudiolib/audio.h>

#include <algorithm>

namespace lexra {

namespace {

// A table of function pointers with pcaudiolib's own signatures, filled through dlsym.
struct PcAudio {
  decltype(&::create_audio_device_object) Create;
  decltype(&::audio_object_open) Open;
  decltype(&::audio_object_write) Write;
  decltype(&::audio_object_drain) Drain;
  decltype(&::audio_object_flush) Flush;
  decltype(&::audio_object_close) Close;
  decltype(&::audio_object_destroy) Destroy;
};

// ALSA's own complaints (no card, no "default" device) would go to the
// program's standard error at every attempt; the speaker reports the
// problem itself, once.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// First looks for a copy of ALSA that is already loaded, then loads one itself. Without ALSA, or
// without the handler setter, nothing changes.
void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (alsa == nullptr) alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
}

const PcAudio* LoadPcAudio() {
  // A function-local static is set up once, even with several threads. A failed load is kept as
  // nullptr, so later calls do not try again.
  static const PcAudio* lib = []() -> const PcAudio* {
    void* handle = dlopen("libpcaudio.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static PcAudio p;
    // Casts dlsym's result to the type of the field it fills, and reports whether the symbol was
    // found.
    auto get = [handle](const char* name, auto& fn) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      return fn != nullptr;
    };
    SilenceAlsa();
    // If any one symbol is missing, the whole library counts as unavailable.
    if (!get("create_audio_device_object", p.Create) || !get("audio_object_open", p.Open) ||
        !get("audio_object_write", p.Write) || !get("audio_object_drain", p.Drain) ||
        !get("audio_object_flush", p.Flush) || !get("audio_object_close", p.Close) ||
        !get("audio_object_destroy", p.Destroy))
      return nullptr;
    return &p;
  }();
  return lib;
}

class PcAudioOutput final : public AudioOutput {
 public:
  ~PcAudioOutput() override {
    Close();
    if (object_ != nullptr) lib_->Destroy(object_);
  }
  bool Open(int sampleRate) override {
    // Closing first lets the same object reopen at a new sample rate.
    Close();
    if (lib_ == nullptr) lib_ = LoadPcAudio();
    if (lib_ == nullptr) return false;
    // The device object is made once and reused by every later Open. The destructor destroys it.
    if (object_ == nullptr) object_ = lib_->Create(nullptr, "Lexra", "Pronunciation");
    if (object_ == nullptr) return false;
    // Mono, 16-bit little-endian, at the given rate. A return of 0 counts as success.
    open_ = lib_->Open(object_, AUDIO_OBJECT_FORMAT_S16LE, static_cast<std::uint32_t>(sampleRate), 1) == 0;
    return open_;
  }
  bool Write(const std::int16_t* samples, std::size_t count) override {
    // count is in samples and pcaudiolib takes bytes: 2205 samples are 4410 bytes.
    return open_ && lib_->Write(object_, samples, count * sizeof(std::int16_t)) == 0;
  }
  void Drain() override {
    if (open_) lib_->Drain(object_);
  }
  void Interrupt() override {
    // Called from other threads to cut short a Write or Drain that is under way.
    if (open_) lib_->Flush(object_);
  }
  void Close() override {
    if (open_) lib_->Close(object_);
    open_ = false;
  }

 private:
  const PcAudio* lib_ = nullptr;
  audio_object* object_ = nullptr;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSystemAudioOutput() { return std::make_unique<PcAudioOutput>(); }

std::string_view SpeechProblemStatus(SpeechProblem problem) noexcept {
  switch (problem) {
    case SpeechProblem::NoEspeak:
      return " no speech: eSpeak NG (libespeak-ng1) is not installed";
    case SpeechProblem::NoData:
      return " no speech: eSpeak NG's data (espeak-ng-data) is missing";
    case SpeechProblem::NoSoundDevice:
      return " no sound device for speech";
  }
  // Reached only for a value outside the enum's named ones.
  return " no speech";
}

// thread_ is declared last, so it is built after every other member. Run only starts once they are
// ready.
Speaker::Speaker(MakeOutput makeOutput, std::function<void(SpeechProblem)> onProblem)
    : makeOutput_(std::move(makeOutput)), onProblem_(std::move(onProblem)), thread_([this] { Run(); }) {}

// Under the lock: the request that is still pending is dropped, and the utterance under way is
// cancelled and interrupted, so the join below does not wait for it.
Speaker::~Speaker() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    next_.reset();
    cancel_ = true;
    if (playing_ != nullptr) playing_->Interrupt();
  }
  wake_.notify_all();
  thread_.join();
  // Closed only after the join, so the worker can no longer be using output_.
  if (output_) output_->Close();
}

void Speaker::Speak(std::string utf8, SpeechLanguage language) {
  {
    std::lock_guard lock(mutex_);
    // Replaces a request not yet taken: two quick calls say only the second.
    next_.emplace(std::move(utf8), language);
    ++generation_;
    cancel_ = true;
    // playing_ is non-null only while Say is writing or draining, so this cuts off the sound
    // itself.
    if (playing_ != nullptr) playing_->Interrupt();
  }
  wake_.notify_all();
}

// No notify: there is no new request to wake the worker for.
void Speaker::Stop() {
  std::lock_guard lock(mutex_);
  next_.reset();
  ++generation_;
  cancel_ = true;
  if (playing_ != nullptr) playing_->Interrupt();
}

// finished_ is raised under the same mutex before done_ is notified, so the wait cannot miss the
// last increase.
void Speaker::WaitUntilFinished(std::uint64_t count) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this, count] { return finished_.load() >= count; });
}

void Speaker::Run() {
  for (;;) {
    std::pair<std::string, SpeechLanguage> request;
    std::uint64_t generation = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || next_.has_value(); });
      if (quit_) return;
      request = std::move(*next_);
      next_.reset();
      // The generation at the time of taking is kept for Say's later check. cancel_ is reset for
      // this utterance only.
      generation = generation_;
      cancel_ = false;
    }
    // Runs outside the lock, so Speak and Stop can cancel and interrupt it.
    Say(request.first, request.second, generation);
    {
      std::lock_guard lock(mutex_);
      finished_.fetch_add(1);
    }
    done_.notify_all();
  }
}

void Speaker::Say(const std::string& text, SpeechLanguage language, std::uint64_t generation) {
  Espeak& espeak = Espeak::Instance();
  // Load gives the current status. Statuses other than these two go on to synthesis.
  switch (espeak.Load()) {
    case EspeakStatus::NoLibrary:
      onProblem_(SpeechProblem::NoEspeak);
      return;
    case EspeakStatus::NoData:
      onProblem_(SpeechProblem::NoData);
      return;
    default:
      break;
  }
  // Synthesis sees cancel_ too, so a new request can stop a long synthesis early.
  std::optional<SpeechSamples> speech = espeak.Synthesize(text, language, &cancel_);
  if (!speech) {
    onProblem_(SpeechProblem::NoData);
    return;
  }
  // Nothing is played when the utterance was cancelled or the speech is empty. Run still counts it
  // as finished.
  if (cancel_ || speech->samples.empty()) return;
  // The output is made on the worker thread, as AudioOutput requires.
  if (!output_) output_ = makeOutput_();
  // The device is reopened only when the rate changes. A second word at 22050 Hz reuses the open
  // device, and openRate_ 0 means it is not open.
  if (openRate_ != speech->sampleRate) {
    openRate_ = output_->Open(speech->sampleRate) ? speech->sampleRate : 0;
    if (openRate_ == 0) {
      onProblem_(SpeechProblem::NoSoundDevice);
      return;
    }
  }
  {
    std::lock_guard lock(mutex_);
    // A Speak or Stop since this request was taken changed the generation, so this utterance is
    // not played. playing_ is set under the lock, so an interrupt from another thread is never
    // missed.
    if (generation != generation_) return;
    playing_ = output_.get();
  }
  // A tenth of a second at a time, so a stop is heard at once.
  const std::size_t step = static_cast<std::size_t>(std::max(1, speech->sampleRate / 10));
  bool ok = true;
  for (std::size_t at = 0; at < speech->samples.size() && ok && !cancel_; at += step)
    ok = output_->Write(speech->samples.data() + at, std::min(step, speech->samples.size() - at));
  // Drain runs only after every sample has been written and nothing cancelled.
  if (ok && !cancel_) output_->Drain();
  std::lock_guard lock(mutex_);
  playing_ = nullptr;
  // A failed write marks the device closed, so the next utterance reopens it.
  if (!ok) {
    // The device went away: open it afresh next time.
    output_->Close();
    openRate_ = 0;
  }
}

}  // namespace lexra
