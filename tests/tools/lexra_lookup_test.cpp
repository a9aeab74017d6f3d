/*
 * Tests the lexra-lookup command-line tool in two ways. Most tests call RunLookupCli in the
 * process with string streams, while the last group forks the built program and talks to it over
 * pipes. The fixture's SetUp writes three small packed dictionaries into a scratch directory. Each
 * test then overwrites them or adds a settings file, user word files or base-form lists before it
 * runs the tool. Run and RunBatch keep the latest standard output and error in out_ and err_, so
 * each check must follow the run it is about. JSON output goes through a strict reader, so any
 * malformed output throws and fails the test, besides the values compared.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/packed_file.h"
#include "data/user_words.h"
#include "support/scratch_dir.h"
#include "speech/espeak.h"
#include "speech/wav.h"
#include "tools/lookup/lookup_cli.h"
#include "tools/pack/packed_writer.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using lexra::testing::WriteFile;

// Just enough of a JSON reader to check what the tool prints: any malformed
// text (a bad escape, a raw control character, a missing comma) throws.
struct Json {
  // The kind says which of the fields below carries the value. A default-built Json is Null, the
  // kind tests compare against when the tool prints null, as for an unset colour or pronunciation.
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  std::vector<std::string> keys;  // object members in document order
  // Values run parallel to keys, index by index. A key that appears twice is kept twice, and
  // operator[] finds the first.
  std::vector<Json> values;

  // Searches the keys in order and returns the first match. An absent key throws runtime_error
  // naming it, so a typo in a test fails loudly. With EXPECT_THROW, the same throw proves that the
  // tool left a member out.
  const Json& operator[](const std::string& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) return values[i];
    }
    throw std::runtime_error("no key " + key);
  }
  // The keys come back in the printed order, so comparing them with a vector checks both which
  // members exist and their order.
  const std::vector<std::string>& Keys() const { return keys; }
};

// Recursive-descent reader over a string_view with one forward-moving offset. It keeps only the
// view, so the text must outlive the reader. Every error throws runtime_error carrying the offset
// where reading stopped.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : t_(text) {}
  // Accepts exactly one value, with only whitespace after it. Two answers on one line fail with
  // "trailing text", which is why batch tests split the output into lines before reading each one.
  Json Document() {
    Json v = Value();
    Space();
    // Space has already run, so a trailing newline after the value is accepted, as in a single
    // run's output.
    if (p_ != t_.size()) Fail("trailing text");
    return v;
  }

 private:
  // Adds the offset so that a failure message points at the byte where the output went wrong.
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why + " at " + std::to_string(p_));
  }
  // Skips only the four whitespace characters JSON allows.
  void Space() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\t' || t_[p_] == '\r')) ++p_;
  }
  // Skips whitespace, then matches the literal text. On a mismatch the offset stays after the
  // skipped spaces, and every caller skips them again anyway.
  bool Take(std::string_view s) {
    Space();
    // substr clamps at the end of the text, so a literal longer than what is left simply fails to
    // match.
    if (t_.substr(p_, s.size()) != s) return false;
    p_ += s.size();
    return true;
  }
  void Expect(std::string_view s) {
    if (!Take(s)) Fail("expected " + std::string(s));
  }
  // Reads from the opening quote to the closing one. Bytes of 0x20 and above, other than a
  // backslash, are copied as they are, so UTF-8 passes through byte for byte. A raw byte below
  // 0x20 fails, which is how the escaping test proves the tool escaped its tab and \x01.
  std::string String() {
    Expect("\"");
    std::string out;
    while (true) {
      if (p_ >= t_.size()) Fail("unterminated string");
      const unsigned char c = static_cast<unsigned char>(t_[p_++]);
      if (c == '"') return out;
      if (c < 0x20) Fail("raw control character");
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      // A backslash as the very last byte leaves no escape letter.
      if (p_ >= t_.size()) Fail("bad escape");
      const char e = t_[p_++];
      // Only these three escape letters, n, t and u, are read. Any other letter, \r among them,
      // throws "bad escape".
      if (e == '"' || e == '\\' || e == '/') {
        out.push_back(e);
      } else if (e == 'n') {
        out.push_back('\n');
      } else if (e == 't') {
        out.push_back('\t');
      } else if (e == 'u') {
        if (p_ + 4 > t_.size()) Fail("bad \\u");
        const unsigned long cp = std::stoul(std::string(t_.substr(p_, 4)), nullptr, 16);
        p_ += 4;
        // Code points of 0x80 and above throw, so a non-ASCII letter must reach these tests as raw
        // UTF-8 bytes, as "café" does.
        if (cp >= 0x80) Fail("test reader handles ASCII escapes only");
        out.push_back(static_cast<char>(cp));
      } else {
        Fail("bad escape");
      }
    }
  }
  // Chooses the kind of value by its first non-space character. Literals are tried before numbers,
  // so "null" never reaches the number branch.
  Json Value() {
    Json v;
    Space();
    if (p_ >= t_.size()) Fail("missing value");
    const char c = t_[p_];
    if (c == '{') {
      v.kind = Json::Kind::Object;
      Expect("{");
      // The empty object is handled before the loop because the loop always starts by reading a
      // key.
      if (Take("}")) return v;
      // Members are separated by commas. After a trailing comma, String expects a quote, meets '}'
      // and throws.
      do {
        v.keys.push_back(String());
        Expect(":");
        v.values.push_back(Value());
      } while (Take(","));
      Expect("}");
    } else if (c == '[') {
      v.kind = Json::Kind::Array;
      Expect("[");
      // The same early exit for the empty array, which the tool prints for an empty suggestion or
      // history list.
      if (Take("]")) return v;
      do v.items.push_back(Value());
      while (Take(","));
      Expect("]");
    } else if (c == '"') {
      v.kind = Json::Kind::String;
      v.string = String();
    } else if (Take("null")) {
      v.kind = Json::Kind::Null;
    } else if (Take("true")) {
      v.kind = Json::Kind::Bool;
      v.boolean = true;
    } else if (Take("false")) {
      v.kind = Json::Kind::Bool;
    } else {
      // A number is a run of digits and minus signs converted with stod, enough for the integers
      // these tests compare, such as 1700000060. Text that starts with none of these fails as "bad
      // value".
      const std::size_t start = p_;
      while (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '-')) ++p_;
      if (start == p_) Fail("bad value");
      v.kind = Json::Kind::Number;
      v.number = std::stod(std::string(t_.substr(start, p_ - start)));
    }
    return v;
  }

  // Offset of the next unread byte in the viewed text. It only moves forward.
  std::string_view t_;
  std::size_t p_ = 0;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// dir_ comes from ScratchDirTest. Every run hands it to RunLookupCli, so the tool finds its data
// files, settings and user words there.
class LexraLookupCliTest : public lexra::testing::ScratchDirTest {
 protected:
  // English headwords, Indonesian headwords, and phrases. "caf\xE9" is a Windows-1252 é, which the
  // tool prints as the UTF-8 "caf\xC3\xA9". The "quote" meaning holds a quote, a backslash, a tab
  // and byte 1 to exercise JSON escaping.
  void SetUp() override {
    WritePacked("DataEn.dat", {{"bank", "kb tepi sungai"},
                               {"bankrupt", "ks bangkrut"},
                               {"caf\xE9", "kb warung kopi"},
                               {"cat", "kb kucing"},
                               {"quote", "kb \"kutipan\" \\ a\tb\x01"}});
    WritePacked("DataId.dat", {{"bank", "bank (money)"}, {"rumah", "house"}});
    WritePacked("DataPr.dat", {{"tepi sungai", "river bank"}, {"bank sentral", "central bank"}});
  }
  // `sources`, when given, is the file's source block (a byte per entry).
  void WritePacked(const std::string& name, const Entries& entries, const std::string& sources = {}) {
    // Splits the pairs into two parallel lists joined line by line, so the word and the meaning of
    // an entry share an index.
    std::vector<std::string> words, meanings;
    for (const auto& [w, m] : entries) {
      words.push_back(w);
      meanings.push_back(m);
    }
    // A fatal assertion in a void helper returns only from the helper, and the test goes on with
    // whatever file is there.
    ASSERT_TRUE(pack::WriteBinaryFile(dir_ / name,
                                      pack::BuildPackedFile(pack::JoinLines(words), pack::JoinLines(meanings),
                                                            pack::DayCount(2024, 5, 1), 1, sources)));
  }

  // Runs with no input stream. Both captured streams are replaced on each call.
  int Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunLookupCli(args, out, err, dir_);
    out_ = out.str();
    err_ = err.str();
    return code;
  }
  // Runs with `input` as standard input, not a terminal.
  int RunBatch(const std::vector<std::string>& args, const std::string& input) {
    // The false after the stream says that standard input is not a terminal. With no word given,
    // the tool then reads its queries from input, as the batch tests expect.
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunLookupCli(args, in, false, out, err, dir_);
    out_ = out.str();
    err_ = err.str();
    return code;
  }
  // The option is put first, so it also lands before any "--" in args. The exit-code check does
  // not stop the test, so the output is parsed even after a wrong code, and a parse failure
  // throws.
  Json RunJson(std::vector<std::string> args, int expectedCode = 0) {
    args.insert(args.begin(), "--json");
    EXPECT_EQ(Run(args), expectedCode) << err_;
    return JsonReader(out_).Document();
  }
  // Throws if any row lacks a "headword", which also checks the rows' shape.
  static std::vector<std::string> Headwords(const Json& rows) {
    std::vector<std::string> out;
    for (const Json& r : rows.items) out.push_back(r["headword"].string);
    return out;
  }

  // Output and error of the latest Run or RunBatch.
  std::string out_, err_;
};

// Each row says where it comes from: the dictionary, the written
// vocabulary, an inference through pivot languages, or the user's own
// words; "inferred" stays for the inferred rows, wherever the rows appear.
TEST_F(LexraLookupCliTest, Json_RowsTellWhereTheyComeFrom) {
  // The source block "diwd" gives one byte per entry in order, so bank, bankroll, banker and
  // banking come out as eng-ind, inferred, written and eng-ind.
  WritePacked("DataEn.dat",
              {{"bank", "kb tepi sungai"},
               {"bankroll", "~ modal [inferred via fi p\xE4\xE4oma, pl kapital; 2 languages agree]"},
               {"banker", "kb bankir"},
               {"banking", "kb perbankan"}},
              "diwd");
  // A user English word that falls in the same range. It appears in the related list with source
  // "user", ahead of the dictionary rows.
  WriteFile(dir_ / UserWordFileName(UserWordKind::English), "bankside=tepi bank\r\n");
  // With --after 3, the word list holds bank and the three headwords after it: four rows.
  const Json j = RunJson({"--after", "3", "bank"});
  ASSERT_EQ(j["wordList"].items.size(), 4u);
  EXPECT_EQ(j["wordList"].items[0].Keys(), (std::vector<std::string>{"headword", "meaning", "source", "inferred"}));
  const auto sources = [](const Json& rows) {
    std::vector<std::string> out;
    for (const Json& r : rows.items) out.push_back(r["source"].string + (r["inferred"].boolean ? "+" : "-"));
    return out;
  };
  EXPECT_EQ(sources(j["wordList"]),
            (std::vector<std::string>{"eng-ind-", "inferred+", "written-", "eng-ind-"}));
  EXPECT_EQ(Headwords(j["related"]), (std::vector<std::string>{"bankside", "bankroll", "banker", "banking"}));
  EXPECT_EQ(sources(j["related"]),
            (std::vector<std::string>{"user-", "inferred+", "written-", "eng-ind-"}));

  // A source block that does not fit the file is ignored, not trusted.
  fs::remove(dir_ / UserWordFileName(UserWordKind::English));
  // Three source bytes for two entries do not fit, so both rows fall back to eng-ind.
  WritePacked("DataEn.dat", {{"bank", "kb tepi sungai"}, {"banker", "kb bankir"}}, "www");
  EXPECT_EQ(sources(RunJson({"--after", "1", "bank"})["wordList"]),
            (std::vector<std::string>{"eng-ind-", "eng-ind-"}));

  // Written without a source block, so "inferred" here must come from the meaning text itself.
  WritePacked("DataEn.dat",
              {{"bank", "kb tepi sungai"},
               {"bankroll", "~ modal [inferred via fi p\xE4\xE4oma, pl kapital; 2 languages agree]"}});
  // The related view shows the inferred meaning in grey after the bold headword.
  EXPECT_EQ(RunJson({"bank"})["relatedView"].string.substr(0, 11), "bankroll ~ ");

  // The translation reads "bankroll ~ modal [...]". The second mark starts at 9, just after
  // "bankroll ", where the grey 808080 begins.
  const Json inferred = RunJson({"bankroll"});
  const Json& marks = inferred["translationMarks"];
  ASSERT_EQ(marks.items.size(), 2u);
  EXPECT_EQ(marks.items[1]["start"].number, 9);
  EXPECT_EQ(marks.items[1]["color"].string, "808080");
}

TEST_F(LexraLookupCliTest, Json_HasExactlyTheDocumentedKeysAndShapes) {
  // --after 1 adds "bankrupt" to the word list, and --phrases adds the phrase search.
  const Json j = RunJson({"--after", "1", "--phrases", "bank"});
  EXPECT_EQ(j.Keys(), (std::vector<std::string>{"status", "foundLanguage", "wordList", "translation",
                                                "translationMarks", "pronunciation", "related", "relatedView",
                                                "phrases", "suggestions"}));
  // The status keeps its leading space. Each phrase fills two items of "phrases", its meaning then
  // its headword, so the 2 phrases of "(2 Phrase)" give the 4 items checked below.
  EXPECT_EQ(j["status"].string, " English word (2 Phrase)");
  // 0 when the word was found in the English list. The direction test sees 1 for the Indonesian
  // one.
  EXPECT_EQ(j["foundLanguage"].number, 0);
  EXPECT_EQ(Headwords(j["wordList"]), (std::vector<std::string>{"bank", "bankrupt"}));
  EXPECT_EQ(j["wordList"].items[1]["meaning"].string, "ks bangkrut");
  EXPECT_EQ(j["translation"].string, "bank kb tepi sungai");
  EXPECT_EQ(Headwords(j["related"]), (std::vector<std::string>{"bankrupt"}));
  EXPECT_EQ(j["relatedView"].string, "bankrupt ks bangkrut");
  ASSERT_EQ(j["phrases"].items.size(), 4u);
  EXPECT_EQ(j["phrases"].items[0].string, "river bank");
  EXPECT_EQ(j["phrases"].items[1].string, "tepi sungai");
  EXPECT_EQ(j["phrases"].items[3].string, "bank sentral");

  // "bank" bold, then the label "kb": bold, blue, on the view's own background.
  const Json& marks = j["translationMarks"];
  ASSERT_EQ(marks.items.size(), 2u);
  EXPECT_EQ(marks.items[0].Keys(),
            (std::vector<std::string>{"start", "length", "bold", "color", "background"}));
  // Mark 0 covers "bank", offsets 0 to 3. Mark 1 starts at 5, after "bank ", and covers the 2
  // letters of "kb".
  EXPECT_EQ(marks.items[0]["start"].number, 0);
  EXPECT_EQ(marks.items[0]["length"].number, 4);
  EXPECT_TRUE(marks.items[0]["bold"].boolean);
  EXPECT_EQ(marks.items[0]["color"].kind, Json::Kind::Null);
  EXPECT_EQ(marks.items[1]["start"].number, 5);
  EXPECT_EQ(marks.items[1]["length"].number, 2);
  EXPECT_EQ(marks.items[1]["color"].string, "0000FF");
  EXPECT_EQ(marks.items[1]["background"].kind, Json::Kind::Null);
}

TEST_F(LexraLookupCliTest, Json_EscapesQuotesBackslashesAndControlCharacters) {
  RunJson({"quote"});
  EXPECT_NE(out_.find(R"("kb \"kutipan\" \\ a\u0009b\u0001")"), std::string::npos) << out_;
  const Json j = JsonReader(out_).Document();
  // After reading, the escapes give back the exact stored meaning.
  EXPECT_EQ(j["wordList"].items[0]["meaning"].string, "kb \"kutipan\" \\ a\tb\x01");
}

TEST_F(LexraLookupCliTest, ExitStatus_FoundNotFoundAndBadUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Exit codes used here: 0 for found or --help, 1 for not found, including a blank word, and 2
  // for bad usage. "--before 101" is out of range, and "--" lets "--cat" through as a word, which
  // cleaning turns into "cat".
  const std::vector<Case> cases = {
      {{"cat"}, 0},
      {{"cats"}, 0},  // found by the inflection fallback
      {{"dog"}, 1},
      {{"  "}, 1},
      {{"--help"}, 0},
      {{}, 2},
      {{"--compact"}, 2},
      {{"--frobnicate", "cat"}, 2},
      {{"--before", "x", "cat"}, 2},
      {{"--before", "101", "cat"}, 2},
      {{"--after", "-1", "cat"}, 2},
      {{"--max-contain", "0", "cat"}, 2},
      {{"--max-contain"}, 2},
      {{"--direction", "sideways", "cat"}, 2},
      {{"--", "--cat"}, 0},  // a word after "--", cleaned to "cat"
      {{"--no-clean", "--", "--cat"}, 1},
      {{"--speak"}, 2},
      {{"--speak-to"}, 2},
      {{"--speak-to", "x.wav"}, 2},
      {{"--speak", "--stdin"}, 2},
      {{"--speak-to", "x.wav", "dog"}, 1},  // not found: nothing to say
  };
  // Brackets around each argument make empty and all-space arguments visible in a failure message.
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += "[" + a + "]";
    EXPECT_EQ(Run(c.args), c.code) << joined << "\n" << err_;
    // Every usage error must also print the usage text on standard error.
    if (c.code == 2) {
      EXPECT_NE(err_.find("usage:"), std::string::npos) << joined;
    }
  }
}

// ---- Pronunciation ----------------------------------------------------------

bool EspeakReady() { return Espeak::Instance().Load() == EspeakStatus::Ready; }

TEST_F(LexraLookupCliTest, Pronunciation_OfEnglishHeadwordsInTextAndJson) {
  // The pronunciation checks need eSpeak NG, so the test is skipped rather than failed without it.
  if (!EspeakReady()) GTEST_SKIP() << "eSpeak NG is not installed";
  EXPECT_EQ(RunJson({"cat"})["pronunciation"].string, "/kæt/");
  // "cats" is found through the inflection fallback, and the pronunciation is that of the headword
  // shown, "cat".
  EXPECT_EQ(RunJson({"cats"})["pronunciation"].string, "/kæt/");  // the headword shown, not the word typed
  EXPECT_EQ(RunJson({"--direction", "id-en", "rumah"})["pronunciation"].kind, Json::Kind::Null);
  EXPECT_EQ(RunJson({"dog"}, 1)["pronunciation"].kind, Json::Kind::Null);
  EXPECT_EQ(RunJson({"--no-pronunciation", "cat"})["pronunciation"].kind, Json::Kind::Null);
  // ShowPronunciation=0 in the settings file turns the pronunciation off, and --pronunciation
  // turns it back on for one run.
  WriteFile(dir_ / "Lexra.ini", "[General]\r\nShowPronunciation=0\r\n");
  EXPECT_EQ(RunJson({"cat"})["pronunciation"].kind, Json::Kind::Null);
  EXPECT_EQ(RunJson({"--pronunciation", "cat"})["pronunciation"].string, "/kæt/");
  EXPECT_EQ(Run({"--pronunciation", "bank"}), 0);
  // In text output the pronunciation line comes between the word list and the translation.
  EXPECT_NE(out_.find("Words:\n  bank = kb tepi sungai\nPronunciation: bank /bæŋk/\nTranslation: "),
            std::string::npos)
      << out_;
}

TEST_F(LexraLookupCliTest, SpeakTo_WritesTheSpeechOfEachLanguage) {
  if (!EspeakReady()) GTEST_SKIP() << "eSpeak NG is not installed";
  // Each direction speaks its headword in that direction's own language.
  for (auto [word, direction] : {std::pair{"cat", "en-id"}, std::pair{"rumah", "id-en"}}) {
    SCOPED_TRACE(word);
    const fs::path wav = dir_ / (std::string(word) + ".wav");
    ASSERT_EQ(Run({"--direction", direction, "--speak-to", wav.string(), word}), 0) << err_;
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<SpeechSamples> speech = ParseWav(bytes);
    ASSERT_TRUE(speech);
    // One word: a few tenths of a second, and loud enough to hear.
    const double seconds = static_cast<double>(speech->samples.size()) / speech->sampleRate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 1.5);
    double sum = 0;
    for (std::int16_t s : speech->samples) sum += static_cast<double>(s) * s;
    // Root mean square of the 16-bit samples, summed in double so that squares cannot overflow.
    // Above 300 means more than near silence.
    EXPECT_GT(std::sqrt(sum / static_cast<double>(speech->samples.size())), 300.0);
  }
  // A WAV path whose directory does not exist gives exit 3 and a message, while the lookup itself
  // succeeded.
  EXPECT_EQ(Run({"--speak-to", (dir_ / "no-such-dir" / "x.wav").string(), "cat"}), 3);
  EXPECT_NE(err_.find("could not be written"), std::string::npos) << err_;
}

TEST_F(LexraLookupCliTest, Direction_OptionOverridesTheSettingsFile) {
  // With no settings file, "bank" is taken as English.
  EXPECT_EQ(RunJson({"bank"})["status"].string, " English word");
  const Json idEn = RunJson({"--direction", "id-en", "bank"});
  EXPECT_EQ(idEn["status"].string, " Indonesian word");
  EXPECT_EQ(idEn["foundLanguage"].number, 1);
  EXPECT_EQ(idEn["translation"].string, "bank bank (money)");
  EXPECT_EQ(RunJson({"--direction", "en-id", "rumah"}, 1)["status"].string, " not found");

  // The settings file sets Language=3, one word after, and the phrase search. The same "bank" is
  // then answered from the Indonesian list, with "rumah" after it.
  WriteFile(dir_ / "Lexra.ini", "[General]\r\nLanguage=3\r\nWordsAfter=1\r\nShowPhrase=1\r\n");
  const Json fromIni = RunJson({"bank"});
  EXPECT_EQ(fromIni["status"].string, " Indonesian word (1 Phrase)");
  EXPECT_EQ(Headwords(fromIni["wordList"]), (std::vector<std::string>{"bank", "rumah"}));
  // The options win over the settings file: "auto" finds the English word again, and --after 0
  // leaves a single row.
  const Json overridden = RunJson({"--direction", "auto", "--after", "0", "bank"});
  EXPECT_EQ(overridden["status"].string, " English word (2 Phrase)");
  EXPECT_EQ(Headwords(overridden["wordList"]), (std::vector<std::string>{"bank"}));
  // Compact mode: the first match only and no phrase search.
  EXPECT_EQ(RunJson({"--compact", "bank"})["status"].string, " Indonesian word");
}

TEST_F(LexraLookupCliTest, Utf8_AccentedWordRoundTrips) {
  // The UTF-8 É fails to match, and the suggestion is offered in UTF-8.
  const Json j = RunJson({"CAF\xC3\x89"}, 1);  // "CAFÉ": only A-Z are lower-cased, so É stays
  EXPECT_EQ(j["status"].string, " not found - did you mean:");
  ASSERT_EQ(j["suggestions"].items.size(), 1u);
  EXPECT_EQ(j["suggestions"].items[0].string, "caf\xC3\xA9");
  EXPECT_EQ(RunJson({"caf\xC3\xA9"})["translation"].string, "caf\xC3\xA9 kb warung kopi");
  EXPECT_EQ(Run({"caf\xC3\xA9"}), 0);
  EXPECT_NE(out_.find("caf\xC3\xA9 = kb warung kopi"), std::string::npos) << out_;
}

TEST_F(LexraLookupCliTest, CleanOption_DecidesWhetherDigitsAndPunctuationGo) {
  // Cleaning drops the digit and the punctuation, so "cat2!" finds "cat". Without it the word is
  // missed.
  EXPECT_EQ(Run({"--clean", "cat2!"}), 0);
  EXPECT_EQ(Run({"--no-clean", "cat2!"}), 1);
  // AutoRemAlpha=0 makes no cleaning the default, and --clean still restores it.
  WriteFile(dir_ / "Lexra.ini", "[General]\r\nAutoRemAlpha=0\r\n");
  EXPECT_EQ(Run({"cat2!"}), 1);
  EXPECT_EQ(Run({"--clean", "cat2!"}), 0);
}

TEST_F(LexraLookupCliTest, BaseFormsOption_OverridesTheSettingsFile) {
  // "kitties" matches no rule's candidate; the English base-form list of the
  // directory gives "cat".
  EXPECT_EQ(RunJson({"kitties"}, 1)["status"].string, " not found");  // no list yet
  // A tab-separated base-form line. The expected results are only that "kitties" then finds "cat".
  WriteFile(dir_ / "BaseEn.dat", "kitties\tkitty\tcat\r\n");
  struct Case {
    std::string ini;
    std::vector<std::string> args;
    int code;
  };
  // Each case writes its own settings. The last option given wins, and in the id-en direction the
  // English list is not used.
  const std::vector<Case> cases = {
      {"", {"kitties"}, 0},
      {"", {"--no-base-forms", "kitties"}, 1},
      {"BaseForms=0\r\n", {"kitties"}, 1},
      {"BaseForms=0\r\n", {"--base-forms", "kitties"}, 0},
      {"BaseForms=1\r\n", {"--no-base-forms", "--base-forms", "kitties"}, 0},
      {"", {"--direction", "id-en", "kitties"}, 1},
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / "Lexra.ini", "[General]\r\n" + c.ini);
    const Json j = RunJson(c.args, c.code);
    // A miss must give exactly " not found" and a hit " English word". The failure message shows
    // the settings and the word.
    EXPECT_EQ(j["status"].string, c.code == 0 ? " English word" : " not found") << c.ini << c.args.back();
    if (c.code == 0) {
      EXPECT_EQ(j["translation"].string, "cat kb kucing");
    }
  }
}

TEST_F(LexraLookupCliTest, Suggestions_InTextAndJsonWithTheSwitch) {
  using Rows = std::vector<std::string>;
  auto suggestions = [](const Json& j) {
    Rows rows;
    for (const Json& item : j["suggestions"].items) rows.push_back(item.string);
    return rows;
  };
  struct Case {
    std::string ini;
    std::vector<std::string> args;
    bool shown;  // the key and the hint are there
    Rows rows;
  };
  // In en-id, "rumha" has no English neighbour, so the key is there with an empty list and the
  // status stays plain " not found".
  const std::vector<Case> cases = {
      {"", {"rumha"}, true, {"rumah"}},
      {"", {"cta"}, true, {"cat"}},
      {"", {"--direction", "en-id", "rumha"}, true, {}},
      {"", {"--direction", "id-en", "bnak"}, true, {"bank"}},
      {"", {"--no-suggestions", "rumha"}, false, {}},
      {"Suggestions=0\r\n", {"rumha"}, false, {}},
      {"Suggestions=0\r\n", {"--suggestions", "rumha"}, true, {"rumah"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini + c.args.back());
    WriteFile(dir_ / "Lexra.ini", "[General]\r\n" + c.ini);
    // A suggestion never turns a miss into a hit: the exit code stays 1.
    const Json j = RunJson(c.args, 1);  // a miss stays a miss
    EXPECT_EQ(j["status"].string, c.rows.empty() ? " not found" : " not found - did you mean:");
    if (c.shown) {
      EXPECT_EQ(suggestions(j), c.rows);
    } else {
      // Switched off, the "suggestions" member is absent, so looking it up throws.
      EXPECT_THROW(j["suggestions"], std::runtime_error);
    }
    EXPECT_EQ(Run(c.args), 1);
    // In text output the "Did you mean:" block appears exactly when there is a suggestion.
    EXPECT_EQ(out_.find("Did you mean:\n") != std::string::npos, !c.rows.empty()) << out_;
  }
  // Switched off, a miss prints exactly what it printed before there were suggestions.
  WriteFile(dir_ / "Lexra.ini", "");
  EXPECT_EQ(Run({"--no-suggestions", "cta"}), 1);
  EXPECT_EQ(out_, "Status: not found\n");
  EXPECT_EQ(Run({"cta"}), 1);
  EXPECT_EQ(out_, "Status: not found - did you mean:\nDid you mean:\n  cat\n");
}

TEST_F(LexraLookupCliTest, UserWordFilesAreRead) {
  // A user word for a headword the dictionary also has. The user meaning becomes the translation,
  // and both rows are listed.
  WriteFile(dir_ / UserWordFileName(UserWordKind::English), "cat=kucing saya\r\n");
  const Json j = RunJson({"cat"});
  EXPECT_EQ(j["translation"].string, "cat kucing saya");
  EXPECT_EQ(j["wordList"].items.size(), 2u);
}

TEST_F(LexraLookupCliTest, MissingOrBrokenDataFile_IsReportedAndTheLookupGoesOn) {
  // One file is missing and one is not a packed file. Each is named on standard error, while the
  // English file, being fine, is not named.
  fs::remove(dir_ / "DataPr.dat");
  WriteFile(dir_ / "DataId.dat", "not a packed file");
  EXPECT_EQ(Run({"--phrases", "cat"}), 0);
  EXPECT_NE(err_.find("DataPr.dat: missing"), std::string::npos) << err_;
  EXPECT_NE(err_.find("DataId.dat: "), std::string::npos) << err_;
  EXPECT_EQ(err_.find("DataEn.dat"), std::string::npos) << err_;
  EXPECT_NE(out_.find("Status: English word"), std::string::npos) << out_;
}

TEST_F(LexraLookupCliTest, TextOutput_ListsEverySection) {
  // The exact text layout with every section filled. --no-pronunciation keeps eSpeak NG out of it.
  EXPECT_EQ(Run({"--after", "1", "--phrases", "--no-pronunciation", "bank"}), 0);
  EXPECT_EQ(out_,
            "Status: English word (2 Phrase)\n"
            "Words:\n"
            "  bank = kb tepi sungai\n"
            "  bankrupt = ks bangkrut\n"
            "Translation: bank kb tepi sungai\n"
            "Related:\n"
            "  bankrupt = ks bangkrut\n"
            "Related translation: bankrupt ks bangkrut\n"
            "Phrases:\n"
            "  river bank = tepi sungai\n"
            "  central bank = bank sentral\n");
}

// ---- Batch mode -------------------------------------------------------------

// One line of a batch and how its answer echoes it in "query".
struct BatchLine {
  // The raw line written to standard input, before any end-of-line bytes.
  std::string line;
  std::string query;  // the JSON string's content; empty for a blank line
};

// Found words, the inflection fallback, a miss, phrases, Indonesian words,
// Latin-1 letters in UTF-8, a byte that is not UTF-8, a character
// Windows-1252 lacks, a line that looks like an option, blank lines.
const std::vector<BatchLine> kBatchLines = {
    {"cat", "cat"},
    {"cats", "cats"},
    {"dog", "dog"},
    {"", ""},
    {"bank", "bank"},
    {"b", "b"},  // too short for the phrase search
    {"tepi sungai", "tepi sungai"},
    {"rumah", "rumah"},
    {"sungai", "sungai"},  // a miss right after an Indonesian word
    {"caf\xC3\xA9", "caf\xC3\xA9"},
    {"   ", ""},
    {"CAT", "CAT"},
    {"  cat  ", "  cat  "},
    {"cat2!", "cat2!"},
    {"--cat", "--cat"},
    {"caf\xE9", "caf\xEF\xBF\xBD"},
    {"x\xE2\x98\x83", "x\xE2\x98\x83"},
};

// Every option set, in text and JSON, must give in batch the same output as one single run per
// line, so batch keeps no state between lines that changes an answer.
TEST_F(LexraLookupCliTest, Batch_AnswersEqualSingleRunsForEveryOptionSet) {
  // User words of all three kinds are present, so batch and single runs also agree on them.
  WriteFile(dir_ / UserWordFileName(UserWordKind::English), "cat=kucing saya\r\ndogma=dogma\r\n");
  WriteFile(dir_ / UserWordFileName(UserWordKind::Indonesian), "kucing=cat\r\n");
  WriteFile(dir_ / UserWordFileName(UserWordKind::Phrase), "kucing saya=my cat\r\n");
  struct OptionSet {
    std::string ini;  // "Lexra.ini", none when empty
    std::vector<std::string> args;
  };
  const std::vector<OptionSet> optionSets = {
      {"", {}},
      {"", {"--direction", "en-id"}},
      {"", {"--direction", "id-en"}},
      {"", {"--phrases"}},
      {"", {"--phrases", "--direction", "id-en"}},
      {"", {"--compact", "--phrases"}},
      {"", {"--before", "1", "--after", "2", "--max-contain", "1"}},
      {"", {"--no-clean"}},
      {"[General]\r\nLanguage=3\r\nShowPhrase=1\r\nWordsAfter=1\r\n", {}},
      {"[General]\r\nLanguage=2\r\nShowPhrase=1\r\nAutoRemAlpha=0\r\n", {"--direction", "auto"}},
  };
  // The settings file is removed before each set, so no set inherits the previous one's settings.
  for (const OptionSet& set : optionSets) {
    fs::remove(dir_ / "Lexra.ini");
    if (!set.ini.empty()) WriteFile(dir_ / "Lexra.ini", set.ini);
    for (const bool json : {false, true}) {
      std::vector<std::string> args = set.args;
      if (json) args.push_back("--json");
      std::string context;
      for (const auto& a : args) context += "[" + a + "]";
      context += " ini: " + set.ini;

      // What single runs print, one after the other.
      std::string expected;
      bool allFound = true;
      for (const BatchLine& b : kBatchLines) {
        // Blank and all-space lines get no answer in batch, so they have no single run to compare
        // with.
        if (b.query.empty()) continue;  // blank lines are skipped
        std::vector<std::string> single = args;
        // "--" keeps a line such as "--cat" from being read as an option.
        single.push_back("--");
        single.push_back(b.line);
        if (Run(single) != 0) allFound = false;
        if (json) {
          // A batch JSON answer is the single answer with "query" made its first member: the
          // leading '{' is replaced. The query is pasted in unescaped, which holds for these
          // queries.
          ASSERT_EQ(out_.front(), '{');
          expected += "{\"query\":\"" + b.query + "\"," + out_.substr(1);
        } else {
          // In text mode, batch puts an empty line after each answer.
          expected += out_ + "\n";
        }
      }

      // Both line ends are tried. With CR LF the final one is cut off, so the last line also ends
      // at the end of the input.
      for (const char* end : {"\n", "\r\n"}) {
        std::string input;
        for (const BatchLine& b : kBatchLines) input += b.line + end;
        if (std::string(end) == "\r\n") input.resize(input.size() - 2);  // the last line without an end
        SCOPED_TRACE(context + (end[0] == '\r' ? " (CR LF)" : " (LF)"));
        // Exit 0 only when every single run found its word, otherwise 1.
        EXPECT_EQ(RunBatch(args, input), allFound ? 0 : 1) << err_;
        EXPECT_EQ(out_, expected);
        // The line that is not UTF-8 and the one with a snowman are reported by number.
        EXPECT_NE(err_.find("line 16: "), std::string::npos) << err_;
        EXPECT_NE(err_.find("line 17: "), std::string::npos) << err_;
        // Loading only the files the lookups reach changes no answer.
        std::vector<std::string> all = args;
        // --load-all loads every file up front. The output must match the default run, which loads
        // only what the lookups reach.
        all.push_back("--load-all");
        RunBatch(all, input);
        EXPECT_EQ(out_, expected);
      }
    }
  }
}

TEST_F(LexraLookupCliTest, Batch_JsonLinesCarryTheQueryFirst) {
  const std::string bom = "\xEF\xBB\xBF";
  // The third line starts with the byte-order mark, so its query keeps the mark, is not found, and
  // the run exits 1.
  EXPECT_EQ(RunBatch({"--json"}, "cat\nqqq\n" + bom + "bank\n"), 1) << err_;
  std::istringstream lines(out_);
  std::vector<Json> answers;
  // One JSON document per output line.
  for (std::string line; std::getline(lines, line);) answers.push_back(JsonReader(line).Document());
  ASSERT_EQ(answers.size(), 3u) << out_;
  EXPECT_EQ(answers[0].Keys(), (std::vector<std::string>{"query", "status", "foundLanguage", "wordList",
                                                         "translation", "translationMarks", "pronunciation",
                                                         "related", "relatedView", "phrases", "suggestions"}));
  EXPECT_EQ(answers[0]["query"].string, "cat");
  EXPECT_EQ(answers[1]["query"].string, "qqq");
  EXPECT_EQ(answers[1]["status"].string, " not found");
  // A byte-order mark only counts at the very start of the input.
  EXPECT_EQ(answers[2]["query"].string, bom + "bank");
  EXPECT_EQ(answers[2]["status"].string, " not found");
  EXPECT_NE(err_.find("line 3: "), std::string::npos) << err_;

  // At the very start of the input the mark is dropped, and the query is plain "bank".
  EXPECT_EQ(RunBatch({"--json"}, bom + "bank\r\n"), 0) << err_;
  EXPECT_EQ(JsonReader(out_).Document()["query"].string, "bank");
}

// A query line is read up to 64 KiB (a CR before the LF not counted); a
// longer one is skipped with its number on standard error, and the lines
// around it are answered as ever.
TEST_F(LexraLookupCliTest, Batch_LineOverTheCap_SkippedWithItsNumber) {
  const std::string atCap(kMaxQueryLineBytes, 'a');
  const std::string overCap(kMaxQueryLineBytes + 1, 'b');
  const std::string input = "cat\n" + atCap + "\n" + atCap + "\r\n" + overCap + "\n" + atCap + "\rx\n" +
                            overCap + "\r\n" + "bank";
  // Exit 1 although cat and bank are found: the skipped lines count as misses. --no-suggestions
  // keeps the status plain.
  EXPECT_EQ(RunBatch({"--json", "--no-suggestions"}, input), 1) << err_;
  std::istringstream lines(out_);
  std::vector<Json> answers;
  for (std::string line; std::getline(lines, line);) answers.push_back(JsonReader(line).Document());
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["query"].string, "cat");
  EXPECT_EQ(answers[1]["query"].string, atCap);
  EXPECT_EQ(answers[2]["query"].string, atCap);
  EXPECT_EQ(answers[3]["query"].string, "bank");
  EXPECT_EQ(answers[3]["status"].string, " English word");
  const std::string skipped = " longer than 65536 bytes; skipped\n";
  // Standard error holds exactly the three skip messages, in line order.
  EXPECT_EQ(err_, "lexra-lookup: line 4:" + skipped + "lexra-lookup: line 5:" + skipped +
                      "lexra-lookup: line 6:" + skipped);

  // The last line, without its LF, too.
  EXPECT_EQ(RunBatch({}, "cat\n" + overCap), 1);
  EXPECT_EQ(out_.find("Status: English word"), 0u) << out_;
  EXPECT_EQ(err_, "lexra-lookup: line 2:" + skipped);
  // A short last line without an end is answered, so only the miss makes the exit 1, and nothing
  // goes to standard error.
  EXPECT_EQ(RunBatch({}, "cat\n" + atCap.substr(0, 3)), 1);
  EXPECT_EQ(err_, "");
}

TEST_F(LexraLookupCliTest, Batch_ExitStatusAndWhenStandardInputIsRead) {
  struct Case {
    std::vector<std::string> args;
    bool terminal;
    std::string input;
    int code;
    std::size_t answers;  // JSON lines printed
  };
  // A terminal with no word is a usage error, while --stdin reads even a terminal. A given word
  // means the input is not read, and --stdin together with a word is a usage error. An input that
  // is not UTF-8 is still answered.
  const std::vector<Case> cases = {
      {{"--stdin"}, false, "cat\nbank\n", 0, 2},
      {{"--stdin"}, true, "cat\nbank\n", 0, 2},  // --stdin reads a terminal too
      {{"--stdin"}, false, "cat\ndog\nbank\n", 1, 3},
      {{"--stdin"}, false, "caf\xE9\ncat\n", 1, 2},
      {{"--stdin"}, false, "", 0, 0},
      {{"--stdin"}, false, "\n \r\n\t\n", 0, 0},
      {{}, false, "cat\n", 0, 1},       // no word, input not a terminal: batch
      {{}, true, "cat\n", 2, 0},        // no word, input a terminal: missing word
      {{"dog"}, false, "cat\n", 1, 1},  // a word given: the input is not read
      {{"--stdin", "cat"}, false, "cat\n", 2, 0},
      {{"--stdin", "--after", "x"}, false, "cat\n", 2, 0},
      {{"--line-buffered"}, false, "cat\n", 0, 1},
      {{"--help"}, false, "cat\n", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    std::string context;
    for (const auto& a : args) context += "[" + a + "]";
    std::istringstream in(c.input);
    std::ostringstream out, err;
    // Called directly, since Run and RunBatch do not let the terminal flag be set to true.
    EXPECT_EQ(RunLookupCli(args, in, c.terminal, out, err, dir_), c.code) << context << "\n" << err.str();
    const std::string text = out.str();
    // The usage text of --help goes to standard output, and nothing is read.
    if (c.args == std::vector<std::string>{"--help"}) {
      EXPECT_NE(text.find("usage:"), std::string::npos);
      continue;
    }
    // With --json each answer is exactly one line, so counting line ends counts answers.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), c.answers) << context;
    if (c.code == 2) {
      EXPECT_NE(err.str().find("usage:"), std::string::npos) << context;
    }
  }
}

TEST_F(LexraLookupCliTest, NotConvertibleWord_IsAnsweredNotFoundWithAMessage) {
  // "c" + a snowman + "at" would otherwise be cleaned to "cat" and found.
  const std::string snowman = "\xE2\x98\x83";
  // The snowman cannot be converted to Windows-1252, so the word is answered as not found, with a
  // message, instead of being cleaned down to "cat".
  EXPECT_EQ(Run({"c" + snowman + "at"}), 1);
  EXPECT_NE(out_.find("Status: not found"), std::string::npos) << out_;
  EXPECT_NE(err_.find("Windows-1252"), std::string::npos) << err_;
  EXPECT_EQ(RunBatch({}, "c" + snowman + "at\ncat\n"), 1);
  EXPECT_NE(err_.find("line 1: "), std::string::npos) << err_;
  // The empty line after the first batch answer, then the second line's answer: the bad line does
  // not stop the batch.
  EXPECT_NE(out_.find("\n\nStatus: English word\n"), std::string::npos) << out_;
  // A '?' of the word's own is no conversion failure.
  EXPECT_EQ(Run({"cat?"}), 0) << err_;
  EXPECT_EQ(err_, "");
}

TEST_F(LexraLookupCliTest, DataDirOptionReadsEveryFileFromThatDirectory) {
  const fs::path other = dir_ / "other";
  fs::create_directory(other);
  WriteFile(other / UserWordFileName(UserWordKind::English), "zzword=kata\r\n");
  // The user word file there answers; no dictionary there is reported with
  // where the lookup looked.
  EXPECT_EQ(Run({"--data-dir", other.string(), "zzword"}), 0) << err_;
  EXPECT_NE(err_.find("No dictionary found; looked in " + other.string()), std::string::npos) << err_;
  // The "=" form of the option reads the same directory, where "cat" is in no file.
  EXPECT_EQ(Run({"--data-dir=" + other.string(), "cat"}), 1);
  // A directory that does not exist is a usage error, exit 2.
  EXPECT_EQ(Run({"--data-dir", (dir_ / "nowhere").string(), "cat"}), 2);
  EXPECT_NE(err_.find("no such directory"), std::string::npos) << err_;
  EXPECT_EQ(Run({"--data-dir"}), 2);
  // --help tells where the files are.
  EXPECT_EQ(Run({"--help"}), 0);
  // --help shows the directory the run was given.
  EXPECT_NE(out_.find("Portable mode: every file in " + dir_.string()), std::string::npos) << out_;
}

// Which files a lookup loads, seen through the complaints about broken ones.
TEST_F(LexraLookupCliTest, OnlyTheFilesTheLookupCanReachAreRead) {
  // Every packed file is made unreadable, so each file the tool opens leaves its name on standard
  // error.
  for (const char* name : kPackedFileNames) WriteFile(dir_ / name, "not a packed file");
  struct Case {
    std::string ini;
    std::vector<std::string> args;
    std::string read;  // E, I, P: the files reported
  };
  const std::vector<Case> cases = {
      {"", {}, "EI"},
      {"", {"--direction", "en-id"}, "E"},
      {"", {"--direction", "id-en"}, "I"},
      {"", {"--phrases"}, "EIP"},
      {"", {"--phrases", "--direction", "en-id"}, "EP"},
      {"", {"--phrases", "--compact"}, "EI"},  // compact mode has no phrase search
      {"", {"--load-all", "--direction", "id-en"}, "EIP"},
      {"[General]\r\nLanguage=3\r\nShowPhrase=1\r\n", {}, "IP"},
      {"[General]\r\nLanguage=2\r\nShowPhrase=1\r\nCompactMode=1\r\n", {}, "E"},
  };
  // Single runs and batch runs must open the same files for the same settings and options.
  for (const Case& c : cases) {
    fs::remove(dir_ / "Lexra.ini");
    if (!c.ini.empty()) WriteFile(dir_ / "Lexra.ini", c.ini);
    for (const bool batch : {false, true}) {
      std::string context = batch ? "batch" : "single";
      for (const auto& a : c.args) context += " [" + a + "]";
      context += " ini: " + c.ini;
      if (batch) {
        RunBatch(c.args, "cat\n");
      } else {
        std::vector<std::string> args = c.args;
        args.push_back("cat");
        Run(args);
      }
      // A file's name is on standard error exactly when its letter is in the case's list.
      EXPECT_EQ(err_.find("DataEn.dat") != std::string::npos, c.read.find('E') != std::string::npos)
          << context << "\n"
          << err_;
      EXPECT_EQ(err_.find("DataId.dat") != std::string::npos, c.read.find('I') != std::string::npos)
          << context << "\n"
          << err_;
      EXPECT_EQ(err_.find("DataPr.dat") != std::string::npos, c.read.find('P') != std::string::npos)
          << context << "\n"
          << err_;
    }
  }
}

// ---- The program as a process ----------------------------------------------

// lexra-lookup running in `dir` with its standard output on a pipe, its
// standard input on a pipe (or on `inputFd`) and its standard error in
// "stderr.txt" of `dir`.
class LookupProcess {
 public:
  // The child gets standard input from inputFd when that is 0 or more, otherwise from a pipe
  // written through Write.
  LookupProcess(const fs::path& dir, const std::vector<std::string>& args, int inputFd = -1) {
    std::signal(SIGPIPE, SIG_IGN);  // a child that died must fail the test, not kill it
    // LEXRA_LOOKUP_EXE is the path of the built program. It becomes argv[0] and is the path execv
    // runs.
    std::vector<std::string> argStrings = {LEXRA_LOOKUP_EXE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into argStrings, which stays alive in this scope until execv.
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The strings are built before fork, so the child only calls c_str on them.
    const std::string dirName = dir.string();
    const std::string errName = (dir / "stderr.txt").string();
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {  // only async-signal-safe calls from here on
      // Truncated on each start, so stderr.txt holds only this run's messages.
      const int errFd = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Exit 126 when the child cannot set itself up, and 127 below when execv fails. Wait returns
      // these codes like any other.
      if (::chdir(dirName.c_str()) != 0 || errFd < 0) ::_exit(126);
      ::dup2(inputFd >= 0 ? inputFd : in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(errFd, 2);
      ::close(in[0]);
      ::close(in[1]);
      ::close(out[0]);
      ::close(out[1]);
      ::close(errFd);
      // The child has its own copy of the descriptor on 0, so the original is no longer needed.
      if (inputFd >= 0) ::close(inputFd);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent keeps the write end of the input pipe and the read end of the output pipe.
    toChild_ = in[1];
    fromChild_ = out[0];
    // With inputFd, nothing goes through the pipe, so its write end is closed at once.
    if (inputFd >= 0) CloseInput();
  }
  // Kills and reaps a child still running, so a failed assertion leaves no process behind. After
  // Wait, pid_ is -1 and this part is skipped.
  ~LookupProcess() {
    CloseInput();
    if (fromChild_ >= 0) ::close(fromChild_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  LookupProcess(const LookupProcess&) = delete;
  LookupProcess& operator=(const LookupProcess&) = delete;

  // Loops over partial writes. Because SIGPIPE is ignored, writing to a child that closed its
  // input returns an error, and this gives false instead of killing the test.
  bool Write(std::string_view text) {
    while (!text.empty()) {
      const ssize_t n = ::write(toChild_, text.data(), text.size());
      if (n <= 0) return false;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // Closing the write end gives the child end of input. Calling this twice does nothing.
  void CloseInput() {
    if (toChild_ >= 0) ::close(toChild_);
    toChild_ = -1;
  }
  // The next line of the output with its '\n', once it has come; nullopt
  // when the output ends first or nothing comes for `patience`.
  std::optional<std::string> ReadLine(std::chrono::seconds patience = std::chrono::seconds(60)) {
    // One deadline for the whole line, however many reads it takes.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (true) {
      // Bytes read past the last newline stay in pending_ for the next call.
      const std::size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end + 1);
        pending_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fromChild_, POLLIN, 0};
      // On a timeout or an interrupted poll the loop goes round, recomputes the time left and
      // stops at the deadline.
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(fromChild_, buf, sizeof buf);
      // End of output or a read error. A partial line without its newline is not returned.
      if (n <= 0) return std::nullopt;
      pending_.append(buf, static_cast<std::size_t>(n));
    }
  }
  // Everything the child still writes, up to the end of its output.
  std::string ReadRest() {
    // Blocks until the child closes its standard output, usually by exiting.
    std::string rest = pending_;
    pending_.clear();
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fromChild_, buf, sizeof buf)) > 0) rest.append(buf, static_cast<std::size_t>(n));
    return rest;
  }
  // The exit status, or -1 when the child did not exit normally; with
  // `peakKiB`, the most memory the child held (its peak resident set).
  int Wait(long* peakKiB = nullptr) {
    int status = 0;
    const pid_t pid = pid_;
    // Cleared before waiting, so the destructor neither kills nor waits for this pid again, even
    // if wait4 fails.
    pid_ = -1;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return -1;
    // ru_maxrss as wait4 reports it for the reaped child.
    if (peakKiB != nullptr) *peakKiB = usage.ru_maxrss;
    // -1 also covers a death by signal, such as the destructor's SIGKILL.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  // Output read from the child but not yet returned as a line.
  std::string pending_;
};

TEST_F(LexraLookupCliTest, LineBuffered_AnswersEachQueryBeforeTheNextIsWritten) {
  // No --stdin: standard input is a pipe, so the queries come from there.
  LookupProcess lookup(dir_, {"--line-buffered", "--json"});
  // Each answer must be read before the next query is written, which proves the output is flushed
  // line by line.
  ASSERT_TRUE(lookup.Write("cat\n"));
  const auto first = lookup.ReadLine();
  ASSERT_TRUE(first) << "no answer to the first query";
  const Json cat = JsonReader(*first).Document();
  EXPECT_EQ(cat["query"].string, "cat");
  EXPECT_EQ(cat["status"].string, " English word");

  // The CR before the LF is not part of the query.
  ASSERT_TRUE(lookup.Write("dog\r\n"));
  const auto second = lookup.ReadLine();
  ASSERT_TRUE(second) << "no answer to the second query";
  EXPECT_EQ(JsonReader(*second).Document()["status"].string, " not found");

  lookup.CloseInput();
  // After end of input no further output follows the two answers.
  EXPECT_EQ(lookup.ReadRest(), "");
  EXPECT_EQ(lookup.Wait(), 1);  // "dog" was not found
}

// One line of 32 MiB without an end once took about seven times its size in
// memory; now it is passed over in a buffer of its own, and the program's
// peak stays near that of a short query.
TEST_F(LexraLookupCliTest, Process_LongLine_SkippedWithoutHoldingIt) {
  long shortPeak = 0;
  {
    // Baseline: the peak memory of a run that answers only "cat".
    LookupProcess lookup(dir_, {"--json"});
    ASSERT_TRUE(lookup.Write("cat\n"));
    lookup.CloseInput();
    lookup.ReadRest();
    ASSERT_EQ(lookup.Wait(&shortPeak), 0);
  }
  long longPeak = 0;
  {
    LookupProcess lookup(dir_, {"--json", "--line-buffered"});
    const std::string block(1 << 20, 'x');
    // 32 writes of 1 MiB with no newline. Write fails only if the child closed its input.
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(lookup.Write(block)) << "the program stopped reading";
    ASSERT_TRUE(lookup.Write("\ncat\n"));
    const auto answer = lookup.ReadLine(std::chrono::seconds(60));
    ASSERT_TRUE(answer) << "no answer after the long line";
    EXPECT_EQ(JsonReader(*answer).Document()["query"].string, "cat");
    lookup.CloseInput();
    EXPECT_EQ(lookup.ReadRest(), "");
    EXPECT_EQ(lookup.Wait(&longPeak), 1);  // the long line counts as not found
  }
  std::ifstream err(dir_ / "stderr.txt");
  const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(message, "lexra-lookup: line 1: longer than 65536 bytes; skipped\n");
  // The long run may use at most 8 MiB (8 × 1024 KiB) more than the short one, against a line of
  // 32 MiB.
  EXPECT_LT(longPeak - shortPeak, 8 * 1024) << "peak " << longPeak << " KiB against " << shortPeak << " KiB";
}

// A "Lexra.ini" that is a FIFO hung the program before its first answer;
// one that links to /dev/zero made it read without end. Either is now
// refused at once with a message, and the lookup runs with the defaults.
TEST_F(LexraLookupCliTest, Process_SettingsFileNotRegular_RefusedAtOnce) {
  // A FIFO would block an open or read, and /dev/zero never ends.
  const std::vector<std::pair<std::string, std::function<bool(const fs::path&)>>> cases = {
      {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"link to /dev/zero", [](const fs::path& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    fs::remove(dir_ / "Lexra.ini");
    ASSERT_TRUE(make(dir_ / "Lexra.ini"));
    LookupProcess lookup(dir_, {"--json", "cat"});
    // Ten seconds are enough for one answer. If the child hangs, the test fails here and the
    // destructor kills it.
    const auto answer = lookup.ReadLine(std::chrono::seconds(10));
    ASSERT_TRUE(answer) << "no answer within 10 s";
    EXPECT_EQ(JsonReader(*answer).Document()["status"].string, " English word");
    EXPECT_EQ(lookup.Wait(), 0);
    std::ifstream err(dir_ / "stderr.txt");
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    // The exact message, giving the full path of the refused file.
    EXPECT_EQ(message, "lexra-lookup: " + (dir_ / "Lexra.ini").string() +
                           " is not a regular file: defaults in use\n");
  }
}

TEST_F(LexraLookupCliTest, Process_ReadsStandardInputOnlyWhenItIsNoTerminal) {
  {
    LookupProcess lookup(dir_, {"--json"});
    // Input from a pipe is read with no --stdin, and the blank line gets no answer: 2 lines.
    ASSERT_TRUE(lookup.Write("cat\n\nbank\n"));
    lookup.CloseInput();
    const std::string out = lookup.ReadRest();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    EXPECT_EQ(lookup.Wait(), 0);
  }
  {
    // --stdin with a word is a usage error before any output.
    LookupProcess lookup(dir_, {"--stdin", "cat"});
    lookup.CloseInput();
    EXPECT_EQ(lookup.ReadRest(), "");
    EXPECT_EQ(lookup.Wait(), 2);
  }

  // A pseudo-terminal: the slave side, opened below, makes the child's standard input a terminal.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    if (master >= 0) ::close(master);
    GTEST_SKIP() << "no pseudo-terminal";
  }
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  {
    // With a terminal as input and no word, the program reads nothing, prints nothing and exits 2.
    LookupProcess lookup(dir_, {}, terminal);
    EXPECT_EQ(lookup.ReadRest(), "");
    EXPECT_EQ(lookup.Wait(), 2);
    std::ifstream err(dir_ / "stderr.txt");
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("missing word"), std::string::npos) << message;
  }
  ::close(terminal);
  ::close(master);
}

// Without eSpeak NG's data the answer is given, the speech is not, and
// standard error says why.
TEST_F(LexraLookupCliTest, Process_SpeakToWithoutEspeakData) {
  // A data directory that exists but is empty. Set before the fork, the variable reaches the
  // child, and it is unset at once so later tests see eSpeak NG as usual.
  fs::create_directories(dir_ / "empty" / "espeak-ng-data");
  ::setenv("ESPEAK_DATA_PATH", (dir_ / "empty").c_str(), 1);
  LookupProcess lookup(dir_, {"--speak-to", "cat.wav", "cat"});
  ::unsetenv("ESPEAK_DATA_PATH");
  EXPECT_NE(lookup.ReadRest().find("Status: English word\n"), std::string::npos);
  // The answer is still printed, while the failed speech gives exit 3 and no WAV file.
  EXPECT_EQ(lookup.Wait(), 3);
  std::ifstream err(dir_ / "stderr.txt");
  const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(message, "lexra-lookup: no speech: eSpeak NG's data (espeak-ng-data) is missing\n");
  EXPECT_FALSE(fs::exists(dir_ / "cat.wav"));
}

// --history and --study-list print the window's two lists, as text or JSON,
// without looking anything up; a damaged file is said and left alone.
TEST_F(LexraLookupCliTest, HistoryAndStudyList_PrintTheWindowsLists) {
  // History file: a header, then time, direction and text, tab-separated, with "\\t" as an escaped
  // tab. The study list adds the translation, where "\\r\\n" stands for a line break.
  WriteFile(dir_ / "Lexra_history.dat",
            "Lexra history 1\r\n1700000000\tauto\tbank\r\n1700000060\tid-en\tcaf\xE9 \\t x\r\n");
  WriteFile(dir_ / "Lexra_study.dat",
            "Lexra study list 1\r\n1700000100\ten-id\tcaf\xE9\tkb warung\\r\\nkopi \"x\"\r\n");
  EXPECT_EQ(Run({"--history"}), 0) << err_;
  ASSERT_EQ(std::count(out_.begin(), out_.end(), '\n'), 2) << out_;
  EXPECT_NE(out_.find("  auto  bank\n"), std::string::npos) << out_;
  // The text "café", a tab and "x" prints as "caf\xC3\xA9   x": space, tab shown as a space,
  // space. The é is converted from Windows-1252 to UTF-8.
  EXPECT_NE(out_.find("  id-en  caf\xC3\xA9   x\n"), std::string::npos) << out_;
  EXPECT_EQ(Run({"--study-list"}), 0) << err_;
  // In text output the study line's CR LF becomes " / ".
  EXPECT_EQ(out_, "caf\xC3\xA9  en-id  kb warung / kopi \"x\"\n");

  const Json both = RunJson({"--history", "--study-list"});
  EXPECT_EQ(both.Keys(), (std::vector<std::string>{"history", "studyList"}));
  ASSERT_EQ(both["history"].items.size(), 2u);
  EXPECT_EQ(both["history"].items[1].Keys(), (std::vector<std::string>{"text", "direction", "time"}));
  EXPECT_EQ(both["history"].items[1]["text"].string, "caf\xC3\xA9 \t x");
  EXPECT_EQ(both["history"].items[1]["direction"].string, "id-en");
  // Times come out as JSON numbers, here seconds as stored in the file.
  EXPECT_EQ(both["history"].items[1]["time"].number, 1700000060);
  ASSERT_EQ(both["studyList"].items.size(), 1u);
  EXPECT_EQ(both["studyList"].items[0].Keys(),
            (std::vector<std::string>{"headword", "translation", "direction", "time"}));
  // In JSON the line break stays a real CR LF inside the string.
  EXPECT_EQ(both["studyList"].items[0]["translation"].string, "kb warung\r\nkopi \"x\"");

  // No file yet: empty lists.
  fs::remove(dir_ / "Lexra_history.dat");
  // A missing history file gives an empty list, not an error.
  EXPECT_EQ(RunJson({"--history"})["history"].items.size(), 0u);
  // A damaged file: said, exit 1, the file untouched (the window sets it aside).
  WriteFile(dir_ / "Lexra_study.dat", "foreign\r\n");
  EXPECT_EQ(Run({"--study-list"}), 1);
  EXPECT_NE(err_.find("Lexra_study.dat is damaged (line 1)"), std::string::npos) << err_;
  // The damaged file is only reported, never rewritten.
  EXPECT_EQ(lexra::testing::ReadFile(dir_ / "Lexra_study.dat"), "foreign\r\n");
  // Nothing to look up with them.
  EXPECT_EQ(Run({"--history", "bank"}), 2);
  EXPECT_NE(err_.find("--history takes no WORD"), std::string::npos);
}

}  // namespace
}  // namespace lexra
