/*
 * Checks the settings handle end to end against a scratch directory. OpenSettings binds a
 * directory to its Lexra.ini and the section General; ReadSettings fills a Settings struct from
 * it, while ReadInteger, ReadNumber and ReadCompactMode answer single keys. A handle reads the
 * file once, when opened, and answers from that copy. WriteInteger and WriteBoolean take in the
 * file's current lines, change only the one value and refresh the copy; when a write fails, the
 * value still holds in memory for the run and WriteError gives the reason. Missing, oversized,
 * unreadable and non-regular files give defaults along with a Status and a SettingsProblemStatus
 * text, and a save never replaces them.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"
#include "support/unprivileged.h"
#include "support/within_deadline.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using lexra::testing::RunUnprivileged;

// Fixture over ScratchDirTest's dir_. Every helper works on the one path IniPath, so the bytes the
// tests write and the bytes they check are always the same file.
class SettingsFileTest : public lexra::testing::ScratchDirTest {
 protected:
  fs::path IniPath() const { return dir_ / "Lexra.ini"; }
  void WriteIni(const std::string& bytes) const { lexra::testing::WriteFile(IniPath(), bytes); }
  std::string ReadIni() const { return lexra::testing::ReadFile(IniPath()); }
  // Gives 0 when stat fails, so a missing file compares as inode 0. Tests compare inodes to learn
  // whether a write put a new file in place, which can happen even when the bytes come out the
  // same.
  ino_t IniInode() const {
    struct stat st {};
    return ::stat(IniPath().c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // Opens a new handle on each call, so the result reflects the file as it is on disk now and not
  // a copy cached by another handle.
  Settings Read() {
    SettingsFile file = OpenSettings(dir_);
    Settings settings;
    ReadSettings(file, settings);
    return settings;
  }
};

TEST_F(SettingsFileTest, OpenSettings_InDirectory_NamesLexraIniSectionGeneral) {
  const SettingsFile file = OpenSettings(dir_);
  EXPECT_EQ(file.Path(), dir_ / "Lexra.ini");
  EXPECT_EQ(file.Section(), "General");
}

// Every field set here differs from its default, so each check proves that ReadSettings overwrote
// it. The final check shows that reading an absent file does not create it.
TEST_F(SettingsFileTest, MissingFile_GivesDefaultsAndCreatesNothing) {
  Settings settings;
  settings.Language = 3;
  settings.WordsBefore = 7;
  settings.AlwaysOnTop = false;
  settings.ShowPhrase = true;
  settings.CompactMode = true;
  settings.BaseForms = false;
  settings.UseSelection = true;
  settings.Suggestions = false;
  settings.KeepHistory = false;
  SettingsFile file = OpenSettings(dir_);
  ReadSettings(file, settings);
  EXPECT_EQ(settings.Language, 1);
  EXPECT_EQ(settings.WordsBefore, 0);
  EXPECT_EQ(settings.WordsAfter, 0);
  EXPECT_EQ(settings.MaxContainTexts, 10);
  EXPECT_EQ(settings.AlphaBlend, 255);
  EXPECT_EQ(settings.Skin, 0);
  EXPECT_TRUE(settings.AlwaysOnTop);
  EXPECT_TRUE(settings.AutoRemAlpha);
  EXPECT_FALSE(settings.UseClipboard);
  EXPECT_FALSE(settings.ShowContain);
  EXPECT_FALSE(settings.ShowPhrase);
  EXPECT_TRUE(settings.BaseForms);
  EXPECT_FALSE(settings.UseSelection);
  EXPECT_TRUE(settings.Suggestions);
  EXPECT_TRUE(settings.TrayIcon);
  EXPECT_FALSE(settings.CloseToTray);
  EXPECT_EQ(settings.HotKey, "Ctrl+Alt+L");
  EXPECT_TRUE(settings.KeepHistory);
  EXPECT_TRUE(settings.CompactMode);  // not this routine's key
  EXPECT_FALSE(ReadCompactMode(file));
  EXPECT_FALSE(fs::exists(IniPath()));
}

// Keys count only inside the General section. Language=3 and Skin=4 under [Other] are ignored, so
// both fields stay at their defaults.
TEST_F(SettingsFileTest, FileWithoutGeneralSection_GivesDefaults) {
  WriteIni("[Other]\r\nLanguage=3\r\nSkin=4\r\n");
  const Settings settings = Read();
  EXPECT_EQ(settings.Language, 1);
  EXPECT_EQ(settings.Skin, 0);
}

// Reads one field of Settings as a number, whatever its width.
std::uint32_t FieldOf(const Settings& s, const std::string& key) {
  // Booleans widen to 0 or 1, so one table can hold the expected values for numeric and flag keys
  // alike.
  if (key == "Language") return s.Language;
  if (key == "WordsBefore") return s.WordsBefore;
  if (key == "WordsAfter") return s.WordsAfter;
  if (key == "MaxContainTexts") return s.MaxContainTexts;
  if (key == "Alpha Blend") return s.AlphaBlend;
  if (key == "Skin") return s.Skin;
  if (key == "AlwaysOnTop") return s.AlwaysOnTop;
  if (key == "AutoRemAlpha") return s.AutoRemAlpha;
  if (key == "UseClipboard") return s.UseClipboard;
  if (key == "ShowContain") return s.ShowContain;
  if (key == "ShowPhrase") return s.ShowPhrase;
  if (key == "BaseForms") return s.BaseForms;
  if (key == "UseSelection") return s.UseSelection;
  if (key == "Suggestions") return s.Suggestions;
  if (key == "TrayIcon") return s.TrayIcon;
  if (key == "CloseToTray") return s.CloseToTray;
  if (key == "KeepHistory") return s.KeepHistory;
  // Non-fatal failure for a key missing from this list, so a typo in a case table fails the test
  // instead of comparing the wrong field.
  ADD_FAILURE() << "unknown key " << key;
  return 0;
}

// One ini line, key=value, and the field value ReadSettings must produce from it.
struct ReadCase {
  std::string key;
  std::string value;
  std::uint32_t expected;
};

// Each value is parsed, held within the unsigned 32-bit range, cut to its field's width and then
// brought into the key's valid range. Language 258 cuts to 2, which is valid. Language 4294967298
// holds at 4294967295, cuts to 255 and falls back to 1. MaxContainTexts and the
// WordsBefore/WordsAfter counts clamp to their limits instead of wrapping, and 0 becomes 6. Flags
// read any nonzero number as 1 and text as 0, and an empty value gives each key its default.
TEST_F(SettingsFileTest, ReadSettings_CutsToWidthThenNormalises) {
  const std::vector<ReadCase> cases = {
      {"MaxContainTexts", "0", 6},
      {"MaxContainTexts", "500", 100},
      {"MaxContainTexts", "100", 100},
      {"MaxContainTexts", "1", 1},
      {"MaxContainTexts", "x", 6},      // not a number reads as 0
      {"MaxContainTexts", "", 10},      // empty value: the default
      // Numbers of any size are limited, never wrapped first.
      {"MaxContainTexts", "65536", 100},
      {"MaxContainTexts", "-5", 1},
      {"MaxContainTexts", "-0", 6},
      {"WordsBefore", "250", 100},
      {"WordsBefore", "100", 100},
      {"WordsBefore", "65636", 100},
      {"WordsBefore", "65537", 100},
      {"WordsBefore", "4294967297", 100},
      {"WordsBefore", "99999999999999999999999999", 100},
      {"WordsBefore", "-1", 0},
      {"WordsBefore", "-65535", 0},
      {"WordsBefore", "-99999999999999999999999999", 0},
      {"WordsAfter", "65537", 100},
      {"WordsAfter", "99", 99},
      {"WordsAfter", "101", 100},
      {"Language", "0", 1},
      {"Language", "4", 1},
      {"Language", "abc", 1},
      {"Language", "258", 2},     // cut to 8 bits, as its field is
      {"Language", "65538", 2},
      {"Language", "4294967298", 1},  // 4294967295 at most: 255 after the cut
      {"Language", "3", 3},
      {"Language", " 2 ", 2},
      {"AlwaysOnTop", "yes", 0},
      {"AlwaysOnTop", "2", 1},
      {"AlwaysOnTop", "0", 0},
      {"AlwaysOnTop", "", 1},
      {"AlwaysOnTop", "4294967296", 1},  // not zero, however large
      {"ShowContain", "-99999999999999999999", 1},
      {"AutoRemAlpha", "0", 0},
      {"UseClipboard", "1", 1},
      {"ShowContain", "-1", 1},
      {"ShowPhrase", "1", 1},
      {"BaseForms", "0", 0},
      {"BaseForms", "", 1},
      {"BaseForms", "off", 0},
      {"BaseForms", "1", 1},
      {"UseSelection", "1", 1},
      {"UseSelection", "0", 0},
      {"UseSelection", "", 0},
      {"UseSelection", "yes", 0},
      {"Suggestions", "0", 0},
      {"Suggestions", "", 1},
      {"Suggestions", "1", 1},
      {"TrayIcon", "0", 0},
      {"TrayIcon", "", 1},
      {"CloseToTray", "1", 1},
      {"CloseToTray", "", 0},
      {"KeepHistory", "0", 0},
      {"KeepHistory", "", 1},
      {"KeepHistory", "no", 0},
      {"KeepHistory", "99999999999999999999", 1},
      {"Alpha Blend", "511", 511},
      {"Alpha Blend", "200", 200},
      {"Alpha Blend", "256", 256},
      {"Skin", "99", 99},
      {"Skin", "300", 44},  // low 8 bits
      {"Alpha Blend", "65791", 255},  // low 16 bits
      {"Alpha Blend", "99999999999", 65535},  // 4294967295 at most
  };
  // Each case rewrites the whole file with a single key, so no earlier case can leak in. The
  // failure message names the key and value.
  for (const ReadCase& c : cases) {
    WriteIni("[General]\r\n" + c.key + "=" + c.value + "\r\n");
    EXPECT_EQ(FieldOf(Read(), c.key), c.expected) << c.key << "=" << c.value;
  }
}

// "HotKey" is text: kept as written (trimmed); present and empty means no
// shortcut, which differs from a missing key.
TEST_F(SettingsFileTest, HotKey_MissingGivesDefault_EmptyGivesNone) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[General]\r\nHotKey=Super+F12\r\n", "Super+F12"},
      {"[General]\r\nHotKey=  ctrl+shift+k \r\n", "ctrl+shift+k"},
      {"[General]\r\nHotKey=\r\n", ""},
      {"[General]\r\nUseClipboard=1\r\n", "Ctrl+Alt+L"},
  };
  // The last row has a General section but no HotKey, so its default comes from the missing key
  // and not from a missing section.
  for (const auto& [ini, expected] : cases) {
    WriteIni(ini);
    EXPECT_EQ(Read().HotKey, expected) << ini;
  }
}

// Alpha Blend is stored with 16 bits, so the stored value can exceed 255. WindowOpacity keeps only
// the low byte: 511 gives 255 and 256 gives 0.
TEST_F(SettingsFileTest, WindowOpacity_UsesLowEightBits) {
  EXPECT_EQ(WindowOpacity(255), 255);
  EXPECT_EQ(WindowOpacity(511), 255);
  EXPECT_EQ(WindowOpacity(200), 200);
  EXPECT_EQ(WindowOpacity(0), 0);
  EXPECT_EQ(WindowOpacity(256), 0);
}

// This file uses bare LF line endings. Reading it with every reader, including a lookup of an
// absent key, must leave both its bytes and its inode unchanged.
TEST_F(SettingsFileTest, ReadingNeverWrites) {
  WriteIni("[General]\nSkin=4\n");
  const ino_t before = IniInode();
  Read();
  SettingsFile file = OpenSettings(dir_);
  ReadCompactMode(file);
  file.ReadInteger("Missing", 0);
  EXPECT_EQ(ReadIni(), "[General]\nSkin=4\n");
  EXPECT_EQ(IniInode(), before);
}

// With no file present, the first write creates it with the [General] header and CRLF line
// endings. The second write adds its line in the same section.
TEST_F(SettingsFileTest, Write_CreatesFileAndSectionWithCrLf) {
  SettingsFile file = OpenSettings(dir_);
  ASSERT_TRUE(file.WriteInteger("Alpha Blend", 200));
  ASSERT_TRUE(file.WriteBoolean("CompactMode", true));
  EXPECT_EQ(ReadIni(), "[General]\r\nAlpha Blend=200\r\nCompactMode=1\r\n");
  EXPECT_TRUE(ReadCompactMode(file));
  EXPECT_EQ(Read().AlphaBlend, 200);
}

// The second write replaces the value on the existing line instead of adding another ShowContain
// line.
TEST_F(SettingsFileTest, PressingContainButtonTwice_WritesOneThenZero) {
  SettingsFile file = OpenSettings(dir_);
  ASSERT_TRUE(file.WriteBoolean("ShowContain", true));
  EXPECT_EQ(ReadIni(), "[General]\r\nShowContain=1\r\n");
  EXPECT_TRUE(Read().ShowContain);
  ASSERT_TRUE(file.WriteBoolean("ShowContain", false));
  EXPECT_EQ(ReadIni(), "[General]\r\nShowContain=0\r\n");
  EXPECT_FALSE(Read().ShowContain);
}

// The section is found whatever its case ([general]). language is matched the same way and keeps
// its spacing; only the value after "=" changes. The new key goes after the section's last key
// line, ahead of the blank line. The [Window] line Skin=8, the "#" line and the 0xE9 byte all pass
// through untouched.
TEST_F(SettingsFileTest, Write_KeepsOtherLinesByteForByte) {
  const std::string original =
      "; my notes\r\n[Window]\r\nSkin=8\r\n\r\n[general]\r\nlanguage = 3\r\n  # not a comment here\r\n"
      "WordsBefore=5\r\n\r\n[Tail]\r\nx=\xE9\r\n";
  WriteIni(original);
  SettingsFile file = OpenSettings(dir_);
  ASSERT_TRUE(file.WriteInteger("Language", 2));
  ASSERT_TRUE(file.WriteInteger("Skin", 4));
  EXPECT_EQ(ReadIni(),
            "; my notes\r\n[Window]\r\nSkin=8\r\n\r\n[general]\r\nlanguage = 2\r\n  # not a comment here\r\n"
            "WordsBefore=5\r\nSkin=4\r\n\r\n[Tail]\r\nx=\xE9\r\n");
  const Settings settings = Read();
  EXPECT_EQ(settings.Language, 2);
  EXPECT_EQ(settings.Skin, 4);
  EXPECT_EQ(settings.WordsBefore, 5);
}

TEST_F(SettingsFileTest, Write_SameValueLeavesFileAlone) {
  WriteIni("[General]\r\nCompactMode=1\r\n");
  const ino_t before = IniInode();
  SettingsFile file = OpenSettings(dir_);
  // Writing the value already stored reports success without rewriting the file.
  ASSERT_TRUE(file.WriteBoolean("CompactMode", true));
  EXPECT_EQ(IniInode(), before);  // a write would have renamed a new file into place
  ASSERT_TRUE(file.WriteBoolean("CompactMode", false));
  EXPECT_EQ(ReadIni(), "[General]\r\nCompactMode=0\r\n");
}

// ReadInteger gives an unsigned 32-bit value: -5 reads as 4294967291, which is 2^32 - 5, and
// 4294967297 holds at 4294967295 instead of wrapping to 1. ReadNumber returns the number as
// written, and ReadSettings clamps WordsAfter to 100.
TEST_F(SettingsFileTest, Write_NegativeAndLargeValuesRoundTrip) {
  SettingsFile file = OpenSettings(dir_);
  ASSERT_TRUE(file.WriteInteger("WordsAfter", -5));
  EXPECT_EQ(ReadIni(), "[General]\r\nWordsAfter=-5\r\n");
  EXPECT_EQ(file.ReadInteger("WordsAfter", 0), 4294967291u);
  EXPECT_EQ(file.ReadNumber("WordsAfter"), -5);
  ASSERT_TRUE(file.WriteInteger("WordsAfter", 4294967297LL));
  EXPECT_EQ(ReadIni(), "[General]\r\nWordsAfter=4294967297\r\n");
  EXPECT_EQ(file.ReadInteger("WordsAfter", 0), 4294967295u);
  EXPECT_EQ(file.ReadNumber("WordsAfter"), 4294967297LL);
  EXPECT_EQ(Read().WordsAfter, 100);
}

// Through a plain OpenSettings, a write into a directory that does not exist fails. A directory
// standing where Lexra.ini should be also makes the write fail, and it is left in place.
TEST_F(SettingsFileTest, Write_FailureReportedAndNothingClobbered) {
  SettingsFile missing_dir = OpenSettings(dir_ / "missing");
  EXPECT_FALSE(missing_dir.WriteInteger("Skin", 1));
  fs::create_directory(IniPath());  // exists, but cannot be read as a file
  SettingsFile file = OpenSettings(dir_);
  EXPECT_FALSE(file.WriteInteger("Skin", 1));
  EXPECT_TRUE(fs::is_directory(IniPath()));
  EXPECT_EQ(file.ReadInteger("Skin", 7), 1u);  // in effect for this run only
  EXPECT_EQ(OpenSettings(dir_).ReadInteger("Skin", 7), 7u);
}

// The directory would allow a new file to be renamed in, so only the file's own read-only mode can
// stop the save. It must fail with permission_denied and leave the file's bytes alone. The check
// runs unprivileged because permission bits do not bind a root process.
TEST_F(SettingsFileTest, Write_ReadOnlyFileFailsAndKeepsItsContent) {
  WriteIni("[General]\r\nSkin=4\r\n");
  fs::permissions(IniPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::all);  // the directory would let a rename through
  const fs::path dir = dir_;
  EXPECT_TRUE(RunUnprivileged([&] {
    SettingsFile file = OpenSettings(dir);
    return !file.WriteInteger("Skin", 5) && file.WriteError() == std::errc::permission_denied &&
           file.ReadInteger("Skin", 0) == 5 && OpenSettings(dir).ReadInteger("Skin", 0) == 4;
  }));
  EXPECT_EQ(ReadIni(), "[General]\r\nSkin=4\r\n");
}

// The handle's copy is fixed when it opens. A later write takes in the lines now on disk, so after
// the write the copy also shows what the other program wrote.
TEST_F(SettingsFileTest, HandleReadsTheFileOnceAndKeepsWhatItWrites) {
  WriteIni("[General]\r\nSkin=4\r\n");
  SettingsFile file = OpenSettings(dir_);
  EXPECT_EQ(file.ReadInteger("Skin", 0), 4u);
  // Another program changes the file: the handle answers from its copy...
  WriteIni("[General]\r\nSkin=6\r\nLanguage=3\r\n");
  EXPECT_EQ(file.ReadInteger("Skin", 0), 4u);
  EXPECT_EQ(file.ReadInteger("Language", 1), 1u);
  // ...a new handle reads it anew...
  EXPECT_EQ(OpenSettings(dir_).ReadInteger("Skin", 0), 6u);
  // ...and a write keeps the other program's lines and brings them in.
  ASSERT_TRUE(file.WriteInteger("WordsBefore", 2));
  EXPECT_EQ(ReadIni(), "[General]\r\nSkin=6\r\nLanguage=3\r\nWordsBefore=2\r\n");
  EXPECT_EQ(file.ReadInteger("Skin", 0), 6u);
  EXPECT_EQ(file.ReadInteger("Language", 1), 3u);
}

// A handle opened after the first write sees Language=3, and its own write of Skin keeps that
// line.
TEST_F(SettingsFileTest, ReopenedHandleSeesEarlierWrites) {
  SettingsFile first = OpenSettings(dir_);
  ASSERT_TRUE(first.WriteInteger("Language", 3));
  SettingsFile second = OpenSettings(dir_);
  ASSERT_TRUE(second.WriteInteger("Skin", 5));
  EXPECT_EQ(second.ReadInteger("Language", 1), 3u);
  EXPECT_EQ(OpenSettings(dir_).ReadInteger("Skin", 0), 5u);
}

// The limit is inclusive. A file of exactly kSettingsFileLimit bytes, padded with ';', is read
// normally and has an empty problem text. One byte more gives TooLarge: the fallback value is
// returned and the text says that defaults are in use.
TEST_F(SettingsFileTest, FileAtTheLimitIsReadOneByteMoreIsRefused) {
  const std::string head = "[General]\r\nSkin=4\r\n";
  WriteIni(head + std::string(kSettingsFileLimit - head.size(), ';'));
  SettingsFile atLimit = OpenSettings(dir_);
  EXPECT_EQ(atLimit.Status(), SettingsFileStatus::Read);
  EXPECT_EQ(atLimit.ReadInteger("Skin", 0), 4u);
  EXPECT_EQ(SettingsProblemStatus(atLimit), "");

  WriteIni(head + std::string(kSettingsFileLimit - head.size() + 1, ';'));
  SettingsFile over = OpenSettings(dir_);
  EXPECT_EQ(over.Status(), SettingsFileStatus::TooLarge);
  EXPECT_EQ(over.ReadInteger("Skin", 0), 0u);
  EXPECT_EQ(SettingsProblemStatus(over), " Lexra.ini is larger than 1 MiB: defaults in use");
}

// "[General]\r\n" is 11 bytes, so this file is exactly at the limit, and any added line would pass
// it. The write is refused with file_too_large, the bytes stay as they were, and the handle keeps
// the value.
TEST_F(SettingsFileTest, WriteThatWouldPassTheLimit_IsRefusedAndTheFileKept) {
  const std::string full = "[General]\r\n" + std::string(kSettingsFileLimit - 11, ';');
  WriteIni(full);
  SettingsFile file = OpenSettings(dir_);
  EXPECT_FALSE(file.WriteInteger("Skin", 5));
  EXPECT_EQ(file.WriteError(), std::make_error_code(std::errc::file_too_large));
  EXPECT_EQ(ReadIni(), full);
  EXPECT_EQ(file.ReadInteger("Skin", 0), 5u);  // for the rest of the run
}

// Whatever takes the place of "Lexra.ini" that is not a regular file (the
// FIFO and the endless device hung or spun the programs) is refused at once
// with its reason: every option has its default, a save neither waits on it
// nor replaces it, and the running program keeps the saved value.
TEST_F(SettingsFileTest, NotARegularFile_RefusedAtOnceWithDefaultsAndNeverReplaced) {
  // A case is a trace name plus a maker that creates the non-regular entry at the given path. The
  // maker returns false when it cannot, which aborts the test.
  struct Case {
    const char* name;
    std::function<bool(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"link to /dev/zero",
       [](const fs::path& p) { return fs::exists("/dev/zero") && ::symlink("/dev/zero", p.c_str()) == 0; }},
      {"link to a FIFO",
       [](const fs::path& p) {
         const fs::path fifo = p.parent_path() / "elsewhere.fifo";
         return ::mkfifo(fifo.c_str(), 0600) == 0 && ::symlink(fifo.c_str(), p.c_str()) == 0;
       }},
      {"directory", [](const fs::path& p) { return fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The directory is rebuilt for each case, so one case's FIFO or link cannot affect the next.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(c.make(IniPath()));
    struct stat before {};
    // lstat records the entry itself rather than its target, so the later comparison shows that a
    // link or FIFO was not replaced.
    ASSERT_EQ(::lstat(IniPath().c_str(), &before), 0);
    const fs::path dir = dir_;
    // All of the handle's calls run through RunWithin with a 5-second limit. A read that blocks on
    // a FIFO, or never ends on /dev/zero, then shows up as TimedOut instead of hanging the suite.
    const auto end = lexra::testing::RunWithin(
        5,
        [&dir] {
          SettingsFile file = OpenSettings(dir);
          Settings settings;
          // These values are not the defaults, so the checks below prove that ReadSettings reset
          // them even though it refused the file.
          settings.Skin = 9;
          settings.WordsBefore = 7;
          ReadSettings(file, settings);
          bool ok = file.Status() == SettingsFileStatus::NotRegularFile && settings.Skin == 0 &&
                    settings.WordsBefore == 0 && settings.MaxContainTexts == 10 && settings.AlwaysOnTop &&
                    !ReadCompactMode(file) &&
                    SettingsProblemStatus(file) == " Lexra.ini is not a regular file: defaults in use";
          // The refused save must still report an error and leave the value in effect for this
          // handle.
          ok = ok && !file.WriteInteger("Skin", 5) && file.WriteError() && file.ReadInteger("Skin", 0) == 5u;
          // Even a handle opened with MissingDirectory::Create must not save over the entry.
          ok = ok && !OpenSettings(dir, MissingDirectory::Create).WriteBoolean("CompactMode", true);
          return ok;
        },
        512u << 20);
    EXPECT_EQ(end, lexra::testing::ChildEnd::Passed)
        << (end == lexra::testing::ChildEnd::TimedOut ? "did not end within 5 s" : "wrong outcome");
    struct stat after {};
    ASSERT_EQ(::lstat(IniPath().c_str(), &after), 0);
    // The same inode and the same file type show that the entry was never swapped for a regular
    // file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
  }
}

// A file with no permissions, read unprivileged, gives Unreadable. The problem text carries the
// system's own message, and the save is refused.
TEST_F(SettingsFileTest, UnreadableFile_RefusedWithTheSystemsReason) {
  WriteIni("[General]\r\nSkin=4\r\n");
  fs::permissions(IniPath(), fs::perms::none);
  const fs::path dir = dir_;
  EXPECT_TRUE(RunUnprivileged([&] {
    SettingsFile file = OpenSettings(dir);
    return file.Status() == SettingsFileStatus::Unreadable && file.ReadInteger("Skin", 0) == 0 &&
           SettingsProblemStatus(file) == " Lexra.ini cannot be read (Permission denied): defaults in use" &&
           !file.WriteInteger("Skin", 5);
  }));
  // Gives the owner read access back, so the check below can show the bytes are unchanged.
  fs::permissions(IniPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadIni(), "[General]\r\nSkin=4\r\n");
}

// A "Lexra.ini" that links to a file not made yet (say, one kept with the
// user's other settings) reads as absent; a save makes the file where the
// link points, and the link stays. Where even the directory is missing, the
// save is refused with the reason, and the link still stays.
TEST_F(SettingsFileTest, DanglingLink_SaveMakesItsTargetAndKeepsTheLink) {
  // The link is relative, so it resolves from the link's own directory. Its target does not exist
  // yet, so the handle reports Absent with no problem text.
  fs::create_directory(dir_ / "kept");
  fs::create_symlink(fs::path("kept") / "lexra.ini", IniPath());  // relative, from the link's directory
  SettingsFile file = OpenSettings(dir_, MissingDirectory::Create);
  EXPECT_EQ(file.Status(), SettingsFileStatus::Absent);
  EXPECT_EQ(SettingsProblemStatus(file), "");
  ASSERT_TRUE(file.WriteInteger("Skin", 3)) << file.WriteError().message();
  EXPECT_TRUE(fs::is_symlink(IniPath()));
  EXPECT_EQ(lexra::testing::ReadFile(dir_ / "kept" / "lexra.ini"), "[General]\r\nSkin=3\r\n");
  EXPECT_EQ(OpenSettings(dir_).ReadInteger("Skin", 0), 3u);

  fs::remove(IniPath());
  // This absolute link points into a directory that does not exist. MissingDirectory::Create still
  // does not create that directory, so the save fails with no_such_file_or_directory and the link
  // is left as it was.
  fs::create_symlink(dir_ / "nowhere" / "lexra.ini", IniPath());
  SettingsFile lost = OpenSettings(dir_, MissingDirectory::Create);
  EXPECT_FALSE(lost.WriteInteger("Skin", 4));
  EXPECT_EQ(lost.WriteError(), std::make_error_code(std::errc::no_such_file_or_directory));
  EXPECT_TRUE(fs::is_symlink(IniPath()));
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  EXPECT_EQ(lost.ReadInteger("Skin", 0), 4u);
}

}  // namespace
}  // namespace lexra
