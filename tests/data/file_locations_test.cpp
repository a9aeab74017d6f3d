// Where the programs find their files: portable mode beside the data,
// installed mode in the XDG directories, and the writers' directories made
// only on a write.
#include "data/file_locations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/user_words.h"
#include "settings/settings_file.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace lexra {
namespace {

using lexra::testing::ScratchDir;

// Makes the parent directories, then a one-byte file; the tests only depend on the file being
// there.
void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  lexra::testing::WriteFile(file, "x");
}

class FileLocationsTest : public ::testing::Test {
 protected:
  // Every input of the resolver comes from env_, all under the scratch root; the XDG data list is
  // colon-separated with "local" before "usr", which sets the search order checked below. Only the
  // working directory is made, so home stays absent.
  FileLocationsTest() {
    env_.currentDir = root_ / "cwd";
    env_.home = (root_ / "home").string();
    env_.xdgDataDirs = (root_ / "local").string() + ":" + (root_ / "usr").string();
    env_.installDataDir = root_ / "prefix" / "share" / "lexra";
    env_.systemHunspellDir = root_ / "hunspell";
    fs::create_directories(env_.currentDir);
  }
  // scratch_ is declared before root_, so root_ is set from an already constructed scratch
  // directory.
  ScratchDir scratch_;
  fs::path root_ = scratch_.path();
  LocationEnvironment env_;
};

// Each of the three names alone selects portable mode, even with an installed DataEn.dat present;
// remove_all clears the working directory between names.
TEST_F(FileLocationsTest, AnyPackedFileInTheWorkingDirectoryMeansPortableMode) {
  for (const char* name : {"DataEn.dat", "DataId.dat", "DataPr.dat"}) {
    fs::remove_all(env_.currentDir);
    Touch(env_.currentDir / name);
    Touch(env_.installDataDir / "DataEn.dat");
    const FileLocations l = ResolveFileLocations(env_);
    EXPECT_TRUE(l.portable) << name;
    // In portable mode all five directories are the working directory, and a missing directory
    // makes a write fail instead of creating it.
    for (const fs::path& dir : {l.dataDir, l.englishBaseDir, l.hunspellDir, l.userDir, l.configDir}) {
      EXPECT_EQ(dir, env_.currentDir) << name;
    }
    EXPECT_EQ(l.helpFile, env_.currentDir / "lexra.txt");
    EXPECT_EQ(l.missingDirectory, MissingDirectory::Fail);
    EXPECT_TRUE(l.dictionaryFound);
  }
}

// The option wins over a packed file in the working directory, though the given directory holds no
// dictionary; the status then names that directory, after a leading space.
TEST_F(FileLocationsTest, DataDirOptionForcesPortableModeEvenWithoutData) {
  Touch(env_.currentDir / "DataEn.dat");
  env_.dataDirOption = root_ / "elsewhere";
  const FileLocations l = ResolveFileLocations(env_);
  EXPECT_TRUE(l.portable);
  EXPECT_EQ(l.dataDir, root_ / "elsewhere");
  EXPECT_EQ(l.configDir, root_ / "elsewhere");
  EXPECT_FALSE(l.dictionaryFound);
  EXPECT_EQ(NoDictionaryStatus(l), " No dictionary found; looked in " + (root_ / "elsewhere").string());
}

TEST_F(FileLocationsTest, InstalledModeSearchesTheInstallationFirstThenXdgDataDirs) {
  Touch(root_ / "usr" / "lexra" / "DataEn.dat");
  Touch(root_ / "usr" / "lexra" / "lexra.txt");
  // A BaseEn.dat alone does not make "local" the data directory, but is still found for
  // englishBaseDir.
  Touch(root_ / "local" / "lexra" / "BaseEn.dat");  // no dictionary there
  FileLocations l = ResolveFileLocations(env_);
  EXPECT_FALSE(l.portable);
  EXPECT_TRUE(l.dictionaryFound);
  EXPECT_EQ(l.dataDir, root_ / "usr" / "lexra");
  EXPECT_EQ(l.englishBaseDir, root_ / "local" / "lexra");  // found on its own
  EXPECT_EQ(l.helpFile, root_ / "usr" / "lexra" / "lexra.txt");
  // The installation directory heads the search list though nothing is in it yet, then the XDG
  // directories in their given order.
  EXPECT_EQ(l.searched,
            (std::vector<fs::path>{env_.installDataDir, root_ / "local" / "lexra", root_ / "usr" / "lexra"}));

  // The installation's own copy wins, and its BaseEn.dat beside it.
  Touch(env_.installDataDir / "DataPr.dat");
  Touch(env_.installDataDir / "BaseEn.dat");
  l = ResolveFileLocations(env_);
  EXPECT_EQ(l.dataDir, env_.installDataDir);
  EXPECT_EQ(l.englishBaseDir, env_.installDataDir);
  // The installation has no lexra.txt, so the help file is still found in "usr", apart from the
  // data directory.
  EXPECT_EQ(l.helpFile, root_ / "usr" / "lexra" / "lexra.txt");
}

TEST_F(FileLocationsTest, UserFilesFollowXdgHomesWithTheirDefaults) {
  struct Case {
    std::string dataHome, configHome;
    fs::path userDir, configDir;
  };
  const fs::path home = env_.home;
  // An empty value falls back to the default under home, an absolute one gets "lexra" appended,
  // and a relative one is treated as empty.
  const std::vector<Case> cases = {
      {"", "", home / ".local/share/lexra", home / ".config/lexra"},
      {(root_ / "d").string(), (root_ / "c").string(), root_ / "d" / "lexra", root_ / "c" / "lexra"},
      // Relative paths are ignored, as the base directory rules say.
      {"rel/data", "rel/config", home / ".local/share/lexra", home / ".config/lexra"},
  };
  for (const Case& c : cases) {
    env_.xdgDataHome = c.dataHome;
    env_.xdgConfigHome = c.configHome;
    const FileLocations l = ResolveFileLocations(env_);
    EXPECT_EQ(l.userDir, c.userDir) << c.dataHome;
    EXPECT_EQ(l.configDir, c.configDir) << c.configHome;
    EXPECT_EQ(l.missingDirectory, MissingDirectory::Create);
  }
  // Nothing was created by resolving.
  EXPECT_FALSE(fs::exists(home));
}

TEST_F(FileLocationsTest, DefaultDataDirsAndNoDictionaryAnywhere) {
  env_.xdgDataDirs.clear();
  env_.installDataDir.clear();
  const FileLocations l = ResolveFileLocations(env_);
  // With both lists empty the two system defaults are searched; whether a dictionary is there
  // depends on the machine, so the messages are checked only when none is.
  EXPECT_EQ(l.searched, (std::vector<fs::path>{"/usr/local/share/lexra", "/usr/share/lexra"}));
  if (!l.dictionaryFound) {
    EXPECT_EQ(NoDictionaryStatus(l),
              " No dictionary found; looked in /usr/local/share/lexra, /usr/share/lexra");
    EXPECT_NE(DescribeLocations(l).find("none found; looked in /usr/local/share/lexra /usr/share/lexra"),
              std::string::npos);
  }
}

TEST_F(FileLocationsTest, HunspellPairFromDataDirsElseTheSystemDirectory) {
  FileLocations l = ResolveFileLocations(env_);
  // The system directory is the fallback even when it has no pair; "local" holds only the .aff, so
  // "usr" is chosen though searched after it.
  EXPECT_EQ(l.hunspellDir, env_.systemHunspellDir);  // even when missing there
  Touch(root_ / "local" / "lexra" / "id_ID.aff");    // half a pair does not count
  Touch(root_ / "usr" / "lexra" / "id_ID.aff");
  Touch(root_ / "usr" / "lexra" / "id_ID.dic");
  l = ResolveFileLocations(env_);
  EXPECT_EQ(l.hunspellDir, root_ / "usr" / "lexra");
}

TEST_F(FileLocationsTest, WritersMakeTheUserDirectoriesOnlyInInstalledMode) {
  const fs::path dir = root_ / "home" / ".config" / "lexra";
  // Portable: a missing directory is a failed write, as always.
  SettingsFile portable = OpenSettings(dir);
  // In portable mode the missing directory fails the write and nothing is created on the way.
  EXPECT_FALSE(portable.WriteInteger("Skin", 3));
  EXPECT_FALSE(fs::exists(root_ / "home"));
  // Installed: a read makes nothing, the first write makes the directories.
  SettingsFile installed = OpenSettings(dir, MissingDirectory::Create);
  // A read of an absent file gives the default 7 and creates nothing; only the write below makes
  // the directories, with mode 0700.
  EXPECT_EQ(installed.ReadInteger("Skin", 7), 7u);
  EXPECT_FALSE(fs::exists(root_ / "home"));
  EXPECT_TRUE(installed.WriteInteger("Skin", 3));
  EXPECT_EQ(installed.ReadInteger("Skin", 7), 3u);
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const fs::path words = root_ / "home" / ".local" / "share" / "lexra";
  // User words follow the same rule: loading makes nothing, saving with Fail fails, and Create
  // makes the directory and succeeds.
  EXPECT_TRUE(LoadUserWordText(UserWordKind::English, words).empty());
  EXPECT_FALSE(fs::exists(words));
  std::error_code why;
  EXPECT_FALSE(SaveUserWordText(UserWordKind::English, "a=b", words, MissingDirectory::Fail, why));
  EXPECT_TRUE(SaveUserWordText(UserWordKind::English, "a=b", words, MissingDirectory::Create, why))
      << why.message();
  EXPECT_EQ(LoadUserWordText(UserWordKind::English, words), "a=b");
}

TEST_F(FileLocationsTest, ADirectoryThatCannotBeMadeFailsTheWrite) {
  // Create cannot help when a path component is a regular file: the save fails and why carries the
  // error.
  Touch(root_ / "file");  // a file where a directory should be
  std::error_code why;
  EXPECT_FALSE(SaveUserWordText(UserWordKind::English, "a=b", root_ / "file" / "lexra",
                                MissingDirectory::Create, why));
  EXPECT_TRUE(why);
}

TEST(DataDirOption, IsTakenOutOfTheArgumentsUpToADoubleDash) {
  struct Case {
    std::vector<std::string> args, rest;
    std::optional<fs::path> dir;
    bool problem;
  };
  // Both option forms are taken; the last one wins; after "--" nothing is taken; a missing or
  // empty value is a problem.
  const std::vector<Case> cases = {
      {{"walk"}, {"walk"}, std::nullopt, false},
      {{"--data-dir", "/d", "walk"}, {"walk"}, "/d", false},
      {{"--data-dir=/d", "--json", "walk"}, {"--json", "walk"}, "/d", false},
      {{"--data-dir", "/a", "--data-dir", "/b"}, {}, "/b", false},
      {{"--", "--data-dir", "/d"}, {"--", "--data-dir", "/d"}, std::nullopt, false},
      {{"--data-dir"}, {}, std::nullopt, true},
      {{"--data-dir="}, {}, std::nullopt, true},
  };
  // Each Case is a copy, since TakeDataDirOption removes the option from c.args in place.
  for (Case c : cases) {
    std::string problem;
    const auto dir = TakeDataDirOption(c.args, problem);
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
    // After a problem the returned value and the remaining arguments are not checked.
    if (c.problem) continue;
    EXPECT_EQ(dir, c.dir);
    EXPECT_EQ(c.args, c.rest);
  }
}

}  // namespace
}  // namespace lexra
