// Saying words aloud on a thread of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "speech/espeak.h"

namespace lexra {

// Where speech is played: a sound device (PcAudioOutput) or, in tests, a
// stand-in. Open, Write, Drain and Close are called on the speaker's
// thread; Interrupt from any thread, to cut short a Write or Drain that is
// under way (later Writes of that utterance are not made).
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Prepares mono 16-bit output at `sampleRate`; false when there is no
  // device to play on.
  virtual bool Open(int sampleRate) = 0;
  virtual bool Write(const std::int16_t* samples, std::size_t count) = 0;
  // Waits until what was written has been heard.
  virtual void Drain() = 0;
  virtual void Interrupt() = 0;
  virtual void Close() = 0;
};

// The system's sound output through pcaudiolib (PulseAudio, ALSA or OSS,
// whichever answers), loaded on first use like eSpeak NG, whose package
// brings it.
std::unique_ptr<AudioOutput> MakeSystemAudioOutput();

// Why a word was not said.
enum class SpeechProblem : std::uint8_t {
  NoEspeak,       // libespeak-ng is not installed
  NoData,         // eSpeak NG's data (or the language's voice) is missing
  NoSoundDevice,  // nothing to play on
};

// The status line's text for a problem: " no sound device for speech" and
// the like.
std::string_view SpeechProblemStatus(SpeechProblem problem) noexcept;

// Says one word or phrase at a time on its own thread. A new Speak stops
// the one still being said. Problems are reported through `onProblem`, on
// the speaker's thread.
class Speaker {
 public:
  using MakeOutput = std::function<std::unique_ptr<AudioOutput>()>;
  Speaker(MakeOutput makeOutput, std::function<void(SpeechProblem)> onProblem);
  // Stops what is being said and joins the thread.
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Says `utf8` in `language`'s voice, after stopping what is being said.
  void Speak(std::string utf8, SpeechLanguage language);
  void Stop();
  // The number of utterances finished (said in full, stopped or failed);
  // for waiting in tests.
  std::uint64_t Finished() const noexcept { return finished_.load(); }
  // Waits until `count` utterances have finished.
  void WaitUntilFinished(std::uint64_t count);

 private:
  void Run();
  void Say(const std::string& text, SpeechLanguage language, std::uint64_t generation);

  MakeOutput makeOutput_;
  std::function<void(SpeechProblem)> onProblem_;
  std::unique_ptr<AudioOutput> output_;  // made on the speaker's thread
  int openRate_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool quit_ = false;
  std::optional<std::pair<std::string, SpeechLanguage>> next_;
  std::uint64_t generation_ = 0;          // counts requests and stops; guarded by mutex_
  std::atomic<bool> cancel_{false};       // what is being said should stop
  std::atomic<std::uint64_t> finished_{0};
  AudioOutput* playing_ = nullptr;        // guarded by mutex_
  std::thread thread_;
};

}  // namespace lexra
