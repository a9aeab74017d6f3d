#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "speech/espeak.h"
#include "speech/pronunciation.h"
#include "speech/speaker.h"
#include "speech/wav.h"

namespace lexra {
namespace {

// eSpeak NG's British output turned into the dictionaries' notation.
TEST(DictionaryIpa, MovesStressToTheSyllableAndUsesTheDictionariesSymbols) {
  struct Case {
    const char* espeak;
    const char* dictionary;
  } cases[] = {
      {"kˈɜːnəl", "ˈkɜːnəl"},             // the mark goes before the onset
      {"ɹɪsˈiːt", "rɪˈsiːt"},             // ... of one consonant, ɹ written r
      {"ɪndˈʌstɹɪ", "ɪnˈdʌstrɪ"},         // "nd" cannot begin a syllable: only d moves
      {"ɪkstɹˈiːm", "ɪkˈstriːm"},         // "str" can
      {"saɪkˈɒlədʒɪ", "saɪˈkɒlədʒɪ"},
      {"ˈaɪlənd", "ˈaɪlənd"},             // already at the start
      {"ðˌəʊ", "ðəʊ"},                    // one syllable: no mark
      {"kwˈaɪə", "kwaɪə"},                // one (triphthong) syllable
      {"ˈaʊɐɹ", "aʊə"},                   // ɐ written ə; the linking r goes
      {"ʃˈʊɡɐɹ", "ˈʃʊɡə"},
      {"dˈɛt", "det"},                    // ɛ written e
      {"ɹᵻmˈuːv", "rɪˈmuːv"},
      {"ˈaɪs kɹˈiːm", "aɪs kriːm"},       // word by word
      {"tʃˈɒklət", "ˈtʃɒklət"},           // an affricate is one consonant
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DictionaryIpa(c.espeak), c.dictionary) << c.espeak;
}

TEST(DictionaryIpa, SurvivesBrokenUtf8) {
  EXPECT_EQ(DictionaryIpa("\xFF" "a\xC3"), "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
}

class WithEspeak : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Espeak::Instance().Load() != EspeakStatus::Ready) GTEST_SKIP() << "eSpeak NG is not installed";
  }
};

TEST_F(WithEspeak, HeadwordPronunciation_EnglishOnly) {
  struct Case {
    const char* headword;
    const char* ipa;
  } cases[] = {
      {"though", "/ðəʊ/"},
      {"colonel", "/ˈkɜːnəl/"},
      {"island", "/ˈaɪlənd/"},
      {"receipt", "/rɪˈsiːt/"},
      {"  yacht ", "/jɒt/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeadwordPronunciation(c.headword, FoundLanguage::English), c.ipa) << c.headword;
  EXPECT_EQ(HeadwordPronunciation("rumah", FoundLanguage::Indonesian), std::nullopt);
  EXPECT_EQ(HeadwordPronunciation("   ", FoundLanguage::English), std::nullopt);
  // Windows-1252 reaches eSpeak NG as UTF-8: "café" has its é.
  const std::optional<std::string> cafe = HeadwordPronunciation("caf\xE9", FoundLanguage::English);
  ASSERT_TRUE(cafe);
  EXPECT_NE(cafe->find("eɪ"), std::string::npos) << *cafe;
}

// Speech that is a plausible length and loudness for one word.
void ExpectSpokenWord(const SpeechSamples& speech) {
  ASSERT_GT(speech.sampleRate, 8000);
  const double seconds = static_cast<double>(speech.samples.size()) / speech.sampleRate;
  EXPECT_GT(seconds, 0.2);
  EXPECT_LT(seconds, 2.0);
  double sum = 0;
  int peak = 0;
  for (std::int16_t s : speech.samples) {
    sum += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  const double rms = std::sqrt(sum / static_cast<double>(speech.samples.size()));
  EXPECT_GT(rms, 300.0);  // not silence
  EXPECT_GT(peak, 3000);
}

TEST_F(WithEspeak, Synthesize_BothVoicesThroughAWavFile) {
  for (auto [word, language] : {std::pair{"colonel", SpeechLanguage::English},
                                std::pair{"terima kasih", SpeechLanguage::Indonesian}}) {
    SCOPED_TRACE(word);
    const std::optional<SpeechSamples> speech = Espeak::Instance().Synthesize(word, language);
    ASSERT_TRUE(speech);
    const std::optional<SpeechSamples> back = ParseWav(WavBytes(*speech));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, speech->sampleRate);
    EXPECT_EQ(back->samples, speech->samples);
    ExpectSpokenWord(*back);
  }
}

TEST(Wav, DamagedFilesAreRefused) {
  const std::string good = WavBytes({16000, {1, -2, 3}});
  EXPECT_TRUE(ParseWav(good));
  EXPECT_FALSE(ParseWav(""));
  EXPECT_FALSE(ParseWav(good.substr(0, 30)));                   // cut in the format chunk
  std::string notPcm = good;
  notPcm[20] = 3;                                               // float samples
  EXPECT_FALSE(ParseWav(notPcm));
  std::string huge = good;
  huge[40] = huge[41] = huge[42] = huge[43] = '\xFF';           // data larger than the file
  EXPECT_FALSE(ParseWav(huge));
}

// A sound output that records what it is given; it can refuse to open, and
// can hold each Write until released, so a test sees speech under way.
class FakeOutput : public AudioOutput {
 public:
  struct Log {
    std::mutex mutex;
    std::condition_variable changed;
    bool opens = true;
    bool holdWrites = false;
    int writes = 0;
    std::size_t samples = 0;
    int interrupts = 0;
  };
  explicit FakeOutput(Log& log) : log_(log) {}
  bool Open(int) override { return log_.opens; }
  bool Write(const std::int16_t*, std::size_t count) override {
    std::unique_lock lock(log_.mutex);
    ++log_.writes;
    log_.samples += count;
    log_.changed.notify_all();
    log_.changed.wait(lock, [this] { return !log_.holdWrites || interrupted_; });
    interrupted_ = false;
    return true;
  }
  void Drain() override {}
  void Interrupt() override {
    std::lock_guard lock(log_.mutex);
    ++log_.interrupts;
    interrupted_ = true;
    log_.changed.notify_all();
  }
  void Close() override {}

 private:
  Log& log_;
  bool interrupted_ = false;
};

TEST_F(WithEspeak, Speaker_NoSoundDevice_IsReportedAndNothingPlays) {
  FakeOutput::Log log;
  log.opens = false;
  std::vector<SpeechProblem> problems;
  {
    Speaker speaker([&log] { return std::make_unique<FakeOutput>(log); },
                    [&problems](SpeechProblem p) { problems.push_back(p); });
    speaker.Speak("colonel", SpeechLanguage::English);
    speaker.WaitUntilFinished(1);
    speaker.Speak("rumah", SpeechLanguage::Indonesian);
    speaker.WaitUntilFinished(2);
  }
  EXPECT_EQ(problems, (std::vector<SpeechProblem>{SpeechProblem::NoSoundDevice, SpeechProblem::NoSoundDevice}));
  EXPECT_EQ(log.writes, 0);
  EXPECT_EQ(SpeechProblemStatus(SpeechProblem::NoSoundDevice), " no sound device for speech");
}

TEST_F(WithEspeak, Speaker_NewRequestStopsTheOneStillSpeaking) {
  const char* sentence = "the quick brown fox jumps over the lazy dog";
  const std::optional<SpeechSamples> whole = Espeak::Instance().Synthesize(sentence, SpeechLanguage::English);
  const std::optional<SpeechSamples> rumah = Espeak::Instance().Synthesize("rumah", SpeechLanguage::Indonesian);
  ASSERT_TRUE(whole && rumah);
  const std::size_t tenth = static_cast<std::size_t>(whole->sampleRate / 10);  // what one write plays
  ASSERT_GT(whole->samples.size(), 5 * tenth);

  FakeOutput::Log log;
  log.holdWrites = true;
  std::vector<SpeechProblem> problems;
  Speaker speaker([&log] { return std::make_unique<FakeOutput>(log); },
                  [&problems](SpeechProblem p) { problems.push_back(p); });
  speaker.Speak(sentence, SpeechLanguage::English);
  {
    std::unique_lock lock(log.mutex);
    log.changed.wait(lock, [&log] { return log.writes == 1; });  // its first tenth of a second is playing
  }
  speaker.Speak("rumah", SpeechLanguage::Indonesian);
  speaker.WaitUntilFinished(1);
  {
    std::lock_guard lock(log.mutex);
    EXPECT_GE(log.interrupts, 1);
    log.holdWrites = false;
    log.changed.notify_all();
  }
  speaker.WaitUntilFinished(2);
  std::lock_guard lock(log.mutex);
  // The sentence stopped after the part under way; the second word was said
  // whole (its length varies by a few samples from one synthesis to the next).
  EXPECT_NEAR(static_cast<double>(log.samples), static_cast<double>(tenth + rumah->samples.size()),
              static_cast<double>(tenth) / 4);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace lexra
