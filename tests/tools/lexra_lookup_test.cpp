#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/user_words.h"
#include "support/scratch_dir.h"
#include "tools/lookup/lookup_cli.h"
#include "tools/pack/packed_writer.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using lexra::testing::WriteFile;

// Just enough of a JSON reader to check what the tool prints: any malformed
// text (a bad escape, a raw control character, a missing comma) throws.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  std::vector<std::string> keys;  // object members in document order
  std::vector<Json> values;

  const Json& operator[](const std::string& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) return values[i];
    }
    throw std::runtime_error("no key " + key);
  }
  const std::vector<std::string>& Keys() const { return keys; }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : t_(text) {}
  Json Document() {
    Json v = Value();
    Space();
    if (p_ != t_.size()) Fail("trailing text");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why + " at " + std::to_string(p_));
  }
  void Space() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\t' || t_[p_] == '\r')) ++p_;
  }
  bool Take(std::string_view s) {
    Space();
    if (t_.substr(p_, s.size()) != s) return false;
    p_ += s.size();
    return true;
  }
  void Expect(std::string_view s) {
    if (!Take(s)) Fail("expected " + std::string(s));
  }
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
      if (p_ >= t_.size()) Fail("bad escape");
      const char e = t_[p_++];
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
        if (cp >= 0x80) Fail("test reader handles ASCII escapes only");
        out.push_back(static_cast<char>(cp));
      } else {
        Fail("bad escape");
      }
    }
  }
  Json Value() {
    Json v;
    Space();
    if (p_ >= t_.size()) Fail("missing value");
    const char c = t_[p_];
    if (c == '{') {
      v.kind = Json::Kind::Object;
      Expect("{");
      if (Take("}")) return v;
      do {
        v.keys.push_back(String());
        Expect(":");
        v.values.push_back(Value());
      } while (Take(","));
      Expect("}");
    } else if (c == '[') {
      v.kind = Json::Kind::Array;
      Expect("[");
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
      const std::size_t start = p_;
      while (p_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[p_])) || t_[p_] == '-')) ++p_;
      if (start == p_) Fail("bad value");
      v.kind = Json::Kind::Number;
      v.number = std::stod(std::string(t_.substr(start, p_ - start)));
    }
    return v;
  }

  std::string_view t_;
  std::size_t p_ = 0;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

class LexraLookupCliTest : public lexra::testing::ScratchDirTest {
 protected:
  void SetUp() override {
    WritePacked("DataEn.dat", {{"bank", "kb tepi sungai"},
                               {"bankrupt", "ks bangkrut"},
                               {"caf\xE9", "kb warung kopi"},
                               {"cat", "kb kucing"},
                               {"quote", "kb \"kutipan\" \\ a\tb\x01"}});
    WritePacked("DataId.dat", {{"bank", "bank (money)"}, {"rumah", "house"}});
    WritePacked("DataPr.dat", {{"tepi sungai", "river bank"}, {"bank sentral", "central bank"}});
  }
  void WritePacked(const std::string& name, const Entries& entries) {
    std::vector<std::string> words, meanings;
    for (const auto& [w, m] : entries) {
      words.push_back(w);
      meanings.push_back(m);
    }
    ASSERT_TRUE(pack::WriteBinaryFile(dir_ / name,
                                      pack::BuildPackedFile(pack::JoinLines(words), pack::JoinLines(meanings),
                                                            pack::DayCount(2024, 5, 1), 1)));
  }

  int Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunLookupCli(args, out, err, dir_);
    out_ = out.str();
    err_ = err.str();
    return code;
  }
  Json RunJson(std::vector<std::string> args, int expectedCode = 0) {
    args.insert(args.begin(), "--json");
    EXPECT_EQ(Run(args), expectedCode) << err_;
    return JsonReader(out_).Document();
  }
  static std::vector<std::string> Headwords(const Json& rows) {
    std::vector<std::string> out;
    for (const Json& r : rows.items) out.push_back(r["headword"].string);
    return out;
  }

  std::string out_, err_;
};

TEST_F(LexraLookupCliTest, Json_HasExactlyTheDocumentedKeysAndShapes) {
  const Json j = RunJson({"--after", "1", "--phrases", "bank"});
  EXPECT_EQ(j.Keys(), (std::vector<std::string>{"status", "foundLanguage", "wordList", "translation",
                                                "translationMarks", "related", "relatedView", "phrases"}));
  EXPECT_EQ(j["status"].string, " English word (2 Phrase)");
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
  EXPECT_EQ(j["wordList"].items[0]["meaning"].string, "kb \"kutipan\" \\ a\tb\x01");
}

TEST_F(LexraLookupCliTest, ExitStatus_FoundNotFoundAndBadUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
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
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += "[" + a + "]";
    EXPECT_EQ(Run(c.args), c.code) << joined << "\n" << err_;
    if (c.code == 2) {
      EXPECT_NE(err_.find("usage:"), std::string::npos) << joined;
    }
  }
}

TEST_F(LexraLookupCliTest, Direction_OptionOverridesTheSettingsFile) {
  EXPECT_EQ(RunJson({"bank"})["status"].string, " English word");
  const Json idEn = RunJson({"--direction", "id-en", "bank"});
  EXPECT_EQ(idEn["status"].string, " Indonesian word");
  EXPECT_EQ(idEn["foundLanguage"].number, 1);
  EXPECT_EQ(idEn["translation"].string, "bank bank (money)");
  EXPECT_EQ(RunJson({"--direction", "en-id", "rumah"}, 1)["status"].string, " not found");

  WriteFile(dir_ / "Lexra.ini", "[General]\r\nLanguage=3\r\nWordsAfter=1\r\nShowPhrase=1\r\n");
  const Json fromIni = RunJson({"bank"});
  EXPECT_EQ(fromIni["status"].string, " Indonesian word (1 Phrase)");
  EXPECT_EQ(Headwords(fromIni["wordList"]), (std::vector<std::string>{"bank", "rumah"}));
  const Json overridden = RunJson({"--direction", "auto", "--after", "0", "bank"});
  EXPECT_EQ(overridden["status"].string, " English word (2 Phrase)");
  EXPECT_EQ(Headwords(overridden["wordList"]), (std::vector<std::string>{"bank"}));
  // Compact mode: the first match only and no phrase search.
  EXPECT_EQ(RunJson({"--compact", "bank"})["status"].string, " Indonesian word");
}

TEST_F(LexraLookupCliTest, Utf8_AccentedWordRoundTrips) {
  const Json j = RunJson({"CAF\xC3\x89"}, 1);  // "CAFÉ": only A-Z are lower-cased, so É stays
  EXPECT_EQ(j["status"].string, " not found");
  EXPECT_EQ(RunJson({"caf\xC3\xA9"})["translation"].string, "caf\xC3\xA9 kb warung kopi");
  EXPECT_EQ(Run({"caf\xC3\xA9"}), 0);
  EXPECT_NE(out_.find("caf\xC3\xA9 = kb warung kopi"), std::string::npos) << out_;
}

TEST_F(LexraLookupCliTest, CleanOption_DecidesWhetherDigitsAndPunctuationGo) {
  EXPECT_EQ(Run({"--clean", "cat2!"}), 0);
  EXPECT_EQ(Run({"--no-clean", "cat2!"}), 1);
  WriteFile(dir_ / "Lexra.ini", "[General]\r\nAutoRemAlpha=0\r\n");
  EXPECT_EQ(Run({"cat2!"}), 1);
  EXPECT_EQ(Run({"--clean", "cat2!"}), 0);
}

TEST_F(LexraLookupCliTest, UserWordFilesAreRead) {
  WriteFile(dir_ / UserWordFileName(UserWordKind::English), "cat=kucing saya\r\n");
  const Json j = RunJson({"cat"});
  EXPECT_EQ(j["translation"].string, "cat kucing saya");
  EXPECT_EQ(j["wordList"].items.size(), 2u);
}

TEST_F(LexraLookupCliTest, MissingOrBrokenDataFile_IsReportedAndTheLookupGoesOn) {
  fs::remove(dir_ / "DataPr.dat");
  WriteFile(dir_ / "DataId.dat", "not a packed file");
  EXPECT_EQ(Run({"--phrases", "cat"}), 0);
  EXPECT_NE(err_.find("DataPr.dat: missing"), std::string::npos) << err_;
  EXPECT_NE(err_.find("DataId.dat: "), std::string::npos) << err_;
  EXPECT_EQ(err_.find("DataEn.dat"), std::string::npos) << err_;
  EXPECT_NE(out_.find("Status: English word"), std::string::npos) << out_;
}

TEST_F(LexraLookupCliTest, TextOutput_ListsEverySection) {
  EXPECT_EQ(Run({"--after", "1", "--phrases", "bank"}), 0);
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

}  // namespace
}  // namespace lexra
