// The files of the history and the study list: a round trip of awkward
// texts, damaged and foreign files set aside (never written over), files
// that cannot be read left alone, and saves killed during a burst.
#include "history/history_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/unprivileged.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using lexra::testing::ReadFile;
using lexra::testing::WriteFile;

// Texts a file must carry whole: separators, escapes, line ends, NUL and
// the bytes above 127.
const std::vector<std::string> kAwkward = {
    "water",
    "a\tb",
    "line\r\nbreak",
    "lone\nLF",
    "lone\rCR",
    "back\\slash",
    "\\t",
    std::string("nul\0byte", 8),
    "caf\xE9 \x80 \xFF",
    "\"quoted\"",
    "trailing\\",
    "  spaced ",
    "=;,#",
};

class HistoryFilesTest : public lexra::testing::ScratchDirTest {};

TEST_F(HistoryFilesTest, RoundTrip_KeepsEveryByteOfEveryField) {
  std::vector<HistoryEntry> history;
  std::vector<StudyWord> study;
  std::int64_t time = 1700000000;
  for (const std::string& text : kAwkward) {
    for (const LookupDirection d :
         {LookupDirection::Automatic, LookupDirection::EnId, LookupDirection::IdEn}) {
      history.push_back({text, d, time++});
    }
    study.push_back({text, FoundLanguage::English, text + "\r\n" + text, time++});
    study.push_back({"x" + text, FoundLanguage::Indonesian, "", 0});
  }
  std::error_code why;
  ASSERT_TRUE(SaveListFile(dir_, kHistoryFileName, HistoryFileText(history), MissingDirectory::Fail, why));
  ASSERT_TRUE(SaveListFile(dir_, kStudyFileName, StudyFileText(study), MissingDirectory::Fail, why));

  const ListFileLoad<HistoryEntry> h = LoadHistoryFile(dir_);
  EXPECT_EQ(h.status, ListFileStatus::Read);
  EXPECT_EQ(h.entries, history);
  const ListFileLoad<StudyWord> s = LoadStudyFile(dir_);
  EXPECT_EQ(s.status, ListFileStatus::Read);
  EXPECT_EQ(s.entries, study);

  // One record a line, whatever the text holds.
  const std::string text = ReadFile(dir_ / "Lexra_history.dat");
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 1 + history.size());
  EXPECT_EQ(text.substr(0, 17), "Lexra history 1\r\n");
}

TEST_F(HistoryFilesTest, MissingFile_IsAnEmptyListAndNothingIsMade) {
  const ListFileLoad<HistoryEntry> h = LoadHistoryFile(dir_);
  EXPECT_EQ(h.status, ListFileStatus::Absent);
  EXPECT_TRUE(h.entries.empty());
  EXPECT_TRUE(ListFileProblemStatus(kHistoryFileName, h).empty());
  EXPECT_TRUE(fs::is_empty(dir_));
}

struct DamagedCase {
  const char* what;
  std::string text;
  std::size_t badLine;
};

TEST_F(HistoryFilesTest, DamagedOrForeignFile_IsSetAsideUnderAFreeName_NeverWrittenOver) {
  const std::vector<DamagedCase> cases = {
      {"empty", "", 1},
      {"another program's", "[General]\r\nLanguage=1\r\n", 1},
      {"a newer version", "Lexra history 2\r\n1\tauto\tword\r\n", 1},
      {"too few fields", "Lexra history 1\r\n1\tauto\r\n", 2},
      {"too many fields", "Lexra history 1\r\n1\tauto\ta\tb\r\n", 2},
      {"a bad time", "Lexra history 1\r\n1\tauto\tok\r\n-5\tauto\tword\r\n", 3},
      {"a bad direction", "Lexra history 1\r\n1\tboth\tword\r\n", 2},
      {"an unknown escape", "Lexra history 1\r\n1\tauto\two\\xrd\r\n", 2},
      {"a raw NUL", std::string("Lexra history 1\r\n1\tauto\two\0rd\r\n"sv), 2},
      {"a blank text", "Lexra history 1\r\n1\tauto\t \r\n", 2},
  };
  for (const DamagedCase& c : cases) {
    const lexra::testing::ScratchDir dir;
    WriteFile(dir / "Lexra_history.dat", c.text);
    // An earlier damaged file is kept too: the next free name is taken.
    WriteFile(dir / "Lexra_history.dat.damaged", "older");
    const ListFileLoad<HistoryEntry> h = LoadHistoryFile(dir.path());
    EXPECT_EQ(h.status, ListFileStatus::SetAside) << c.what;
    EXPECT_TRUE(h.entries.empty()) << c.what;
    EXPECT_EQ(h.badLine, c.badLine) << c.what;
    EXPECT_FALSE(fs::exists(dir / "Lexra_history.dat")) << c.what;
    EXPECT_EQ(h.setAsideAs, dir / "Lexra_history.dat.damaged-2") << c.what;
    EXPECT_EQ(ReadFile(dir / "Lexra_history.dat.damaged-2"), c.text) << c.what;
    EXPECT_EQ(ReadFile(dir / "Lexra_history.dat.damaged"), "older") << c.what;
    const std::string status = ListFileProblemStatus(kHistoryFileName, h);
    EXPECT_EQ(status.rfind(" Lexra_history.dat was damaged", 0), 0u) << status;
    EXPECT_NE(status.find("set aside as Lexra_history.dat.damaged-2"), std::string::npos) << status;
  }
  // The study list's file the same way.
  WriteFile(dir_ / "Lexra_study.dat", "Lexra study list 1\r\n1\ten-id\tword\r\n");
  const ListFileLoad<StudyWord> s = LoadStudyFile(dir_);
  EXPECT_EQ(s.status, ListFileStatus::SetAside);
  EXPECT_EQ(s.badLine, 2u);
  EXPECT_EQ(ListFileProblemStatus(kStudyFileName, s),
            " Lexra_study.dat was damaged (line 2): set aside as Lexra_study.dat.damaged");
}

TEST_F(HistoryFilesTest, TooLargeFile_IsSetAside) {
  WriteFile(dir_ / "Lexra_history.dat", std::string(kHistoryFileLimit + 1, 'x'));
  const ListFileLoad<HistoryEntry> h = LoadHistoryFile(dir_);
  EXPECT_EQ(h.status, ListFileStatus::SetAside);
  EXPECT_NE(ListFileProblemStatus(kHistoryFileName, h).find("(too large)"), std::string::npos);
  EXPECT_EQ(fs::file_size(dir_ / "Lexra_history.dat.damaged"), kHistoryFileLimit + 1);
}

TEST_F(HistoryFilesTest, NotARegularFile_IsLeftAloneAndReported) {
  fs::create_directory(dir_ / "Lexra_history.dat");
  ASSERT_EQ(::mkfifo((dir_ / "Lexra_study.dat").c_str(), 0600), 0);
  const ListFileLoad<HistoryEntry> h = LoadHistoryFile(dir_);
  const ListFileLoad<StudyWord> s = LoadStudyFile(dir_);
  EXPECT_EQ(h.status, ListFileStatus::Unreadable);
  EXPECT_EQ(s.status, ListFileStatus::Unreadable);
  EXPECT_TRUE(fs::is_directory(dir_ / "Lexra_history.dat"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "Lexra_study.dat"));
  EXPECT_NE(ListFileProblemStatus(kHistoryFileName, h).find("left alone, not saved"), std::string::npos);
}

TEST_F(HistoryFilesTest, DamagedFileThatCannotBeSetAside_IsLeftAlone) {
  WriteFile(dir_ / "Lexra_history.dat", "foreign");
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
  // Without root's rights the directory cannot be written, so the file
  // cannot be renamed.
  const bool leftAlone = lexra::testing::RunUnprivileged([this] {
    const ListFileLoad<HistoryEntry> h = LoadHistoryFile(dir_);
    return h.status == ListFileStatus::Unreadable && h.damaged &&
           ListFileProblemStatus(kHistoryFileName, h).find("cannot be set aside") != std::string::npos;
  });
  fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(leftAlone);
  EXPECT_EQ(ReadFile(dir_ / "Lexra_history.dat"), "foreign");
  EXPECT_FALSE(fs::exists(dir_ / "Lexra_history.dat.damaged"));
}

TEST_F(HistoryFilesTest, SaveIntoMissingPerUserDirectory_MakesItWhenAsked) {
  std::error_code why;
  EXPECT_FALSE(SaveListFile(dir_ / "a" / "b", kStudyFileName, "x", MissingDirectory::Fail, why));
  EXPECT_TRUE(SaveListFile(dir_ / "a" / "b", kStudyFileName, "x", MissingDirectory::Create, why));
  EXPECT_EQ(ReadFile(dir_ / "a" / "b" / "Lexra_study.dat"), "x");
}

// The kill test the word files have, for the history: a child saves a
// history that grows by one lookup at each save, as a burst of lookups
// would, and is killed at a random moment, two hundred times. The file is
// always a whole history, the one before or after a save, never cut short.
TEST_F(HistoryFilesTest, SavesKilledDuringABurst_LeaveTheOldFileOrTheNewOneWhole) {
  std::mt19937 random(7);
  std::size_t lastSize = 0;
  for (int kill = 0; kill < 200; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      std::vector<HistoryEntry> entries;
      for (std::size_t i = 0; i < 900; ++i)
        entries.push_back({"word " + std::to_string(i), LookupDirection::EnId, 1});
      bool told = false;
      for (int i = 0;; ++i) {
        entries.push_back(
            {"burst " + std::to_string(kill) + " " + std::to_string(i), LookupDirection::Automatic, i});
        if (entries.size() > kHistoryLimit) entries.erase(entries.begin());
        std::error_code why;
        SaveListFile(dir_, kHistoryFileName, HistoryFileText(entries), MissingDirectory::Fail, why);
        if (!told) told = ::write(ready[1], "x", 1) == 1;
      }
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // it has saved at least once
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(random() % 3000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const ListFileLoad<HistoryEntry> load = LoadHistoryFile(dir_);
    ASSERT_EQ(load.status, ListFileStatus::Read) << "after kill " << kill;
    ASSERT_GE(load.entries.size(), 901u) << "after kill " << kill;
    // The newest entry is one of this child's: a whole save of this burst.
    EXPECT_EQ(load.entries.back().text.rfind("burst " + std::to_string(kill) + " ", 0), 0u);
    lastSize = load.entries.size();
  }
  EXPECT_LE(lastSize, kHistoryLimit);
}

}  // namespace
}  // namespace lexra
