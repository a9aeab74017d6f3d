#include "data/decoded_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/packed_file.h"
#include "support/scratch_dir.h"
#include "tools/pack/packed_writer.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using lexra::testing::ReadFile;
using lexra::testing::ScratchDirTest;
using lexra::testing::WriteFile;
using Lines = std::vector<std::string>;

std::string ReadFileText(const fs::path& packed) {
  TextLines w, m;
  ReadPackedFile(packed, w, m);
  std::string out;
  for (std::size_t i = 0; i < w.size(); ++i) out += std::string(w[i]) + "\r\n";
  return out;
}

Lines ToLines(const TextLines& lines) {
  Lines out;
  for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
  return out;
}

const Lines kWords = {"water", "wave", "", "way"};
const Lines kMeanings = {"air", "ombak", "kosong", "jalan"};
// Another content of the same size, word for word.
const Lines kOtherWords = {"wafer", "wave", "", "way"};

std::string Packed(const Lines& words, const Lines& meanings) {
  return pack::BuildPackedFile(pack::JoinLines(words), pack::JoinLines(meanings), 0.0, 1);
}

// A packed "DataEn.dat" in data/, its cache in cache/ as in installed mode.
class DecodedCacheTest : public ScratchDirTest {
 public:
  void SetUp() override { fs::create_directories(data_); }

  void Pack(const Lines& words, const Lines& meanings = kMeanings) { WriteFile(packed_, Packed(words, meanings)); }

  // A load as the programs do it: the words it published.
  Lines Load(const fs::path& cacheDir) {
    DictionarySets sets;
    const LoadResult r = LoadPackedDataFile(sets, "DataEn.dat", data_, nullptr, cacheDir);
    EXPECT_EQ(r.outcome, LoadOutcome::Loaded) << r.detail;
    EXPECT_EQ(r.count, sets.EnglishSet.Count());
    return ToLines(sets.EnglishSet.headwords);
  }
  Lines Load() { return Load(cache_); }

  // What the cache holds for the packed file as it is now.
  CacheReadOutcome CacheState(Lines* words = nullptr, const Lines& meanings = kMeanings) {
    const int fd = ::open(packed_.c_str(), O_RDONLY | O_CLOEXEC);
    PackedIdentity id;
    const bool identified = fd >= 0 && IdentifyPackedFile(fd, id);
    if (fd >= 0) ::close(fd);
    EXPECT_TRUE(identified);
    TextLines w, m;
    const CacheReadOutcome outcome = ReadDecodedCache(cacheFile_, id, w, m);
    if (words) *words = ToLines(w);
    if (outcome == CacheReadOutcome::Used) {
      EXPECT_EQ(ToLines(m), meanings);
    }
    return outcome;
  }

  const fs::path data_ = dir_ / "data";
  const fs::path cache_ = dir_ / "cache" / "lexra";
  const fs::path packed_ = data_ / "DataEn.dat";
  const fs::path cacheFile_ = DecodedCachePath(cache_, data_, "DataEn.dat");
};

TEST_F(DecodedCacheTest, FirstLoadWritesTheCacheInANewPrivateDirectoryLaterLoadsMapIt) {
  Pack(kWords);
  EXPECT_EQ(Load(), kWords);
  ASSERT_TRUE(fs::is_regular_file(cacheFile_));
  EXPECT_EQ(fs::status(cache_).permissions() & fs::perms::all, fs::perms::owner_all);
  Lines cached;
  EXPECT_EQ(CacheState(&cached), CacheReadOutcome::Used);
  EXPECT_EQ(cached, kWords);
  EXPECT_EQ(Load(), kWords);
}

TEST_F(DecodedCacheTest, PortableModeKeepsTheCacheBesideTheFilesInstalledModeNamesTheDataDirectory) {
  EXPECT_EQ(DecodedCachePath(data_, data_, "DataEn.dat"), data_ / "DataEn.dat.cache");
  EXPECT_NE(DecodedCachePath(cache_, data_, "DataEn.dat"), DecodedCachePath(cache_, dir_ / "other", "DataEn.dat"));
  EXPECT_EQ(DecodedCachePath(cache_, data_, "DataEn.dat").parent_path(), cache_);
  EXPECT_TRUE(DecodedCachePath({}, data_, "DataEn.dat").empty());
}

// A changed data file is never answered from the cache of its old content,
// however the change tries to look like the old file.
TEST_F(DecodedCacheTest, AChangedDataFileIsNeverAnsweredFromAStaleCache_Table) {
  using Change = std::function<void(DecodedCacheTest&)>;
  const struct {
    const char* label;
    Change change;
  } cases[] = {
      {"rewritten in place, same size, old modification time put back",
       [](DecodedCacheTest& t) {
         const auto mtime = fs::last_write_time(t.packed_);
         t.Pack(kOtherWords);
         fs::last_write_time(t.packed_, mtime);
       }},
      {"replaced by rename, same size, old modification time",
       [](DecodedCacheTest& t) {
         const auto mtime = fs::last_write_time(t.packed_);
         WriteFile(t.data_ / "new", Packed(kOtherWords, kMeanings));
         fs::last_write_time(t.data_ / "new", mtime);
         fs::rename(t.data_ / "new", t.packed_);
       }},
      {"another content of another size", [](DecodedCacheTest& t) { t.Pack({"wa", "ter", "w", "ay"}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(cache_);
    Pack(kWords);
    ASSERT_EQ(Load(), kWords);
    ASSERT_EQ(CacheState(), CacheReadOutcome::Used);
    c.change(*this);
    EXPECT_EQ(CacheState(), CacheReadOutcome::Stale);
    const Lines now = Load();
    EXPECT_NE(now, kWords);
    EXPECT_EQ(now, ToLines(TextLines::Split(ReadFileText(packed_))));
    // The cache now describes the new content.
    Lines cached;
    EXPECT_EQ(CacheState(&cached), CacheReadOutcome::Used);
    EXPECT_EQ(cached, now);
  }
}

// A cache that is damaged, cut short or not a cache at all is never used:
// the data file is decoded and the cache written anew.
TEST_F(DecodedCacheTest, ADamagedOrForeignCacheIsIgnoredAndRebuilt_Table) {
  using Damage = std::function<void(const fs::path& cache, const fs::path& packed)>;
  const auto flip = [](std::size_t fromEnd) {
    return [fromEnd](const fs::path& cache, const fs::path&) {
      std::string bytes = ReadFile(cache);
      bytes[bytes.size() - fromEnd] ^= 0x20;
      WriteFile(cache, bytes);
    };
  };
  const struct {
    const char* label;
    Damage damage;
  } cases[] = {
      {"one byte of the meaning starts changed", flip(3)},
      {"one byte of a meaning changed", flip(30)},
      {"one byte of the header changed", [](const fs::path& c, const fs::path&) {
         std::string b = ReadFile(c);
         b[60] ^= 1;
         WriteFile(c, b);
       }},
      {"cut in half", [](const fs::path& c, const fs::path&) { fs::resize_file(c, fs::file_size(c) / 2); }},
      {"cut within the header", [](const fs::path& c, const fs::path&) { fs::resize_file(c, 20); }},
      {"empty", [](const fs::path& c, const fs::path&) { WriteFile(c, ""); }},
      {"the packed file itself", [](const fs::path& c, const fs::path& p) { WriteFile(c, ReadFile(p)); }},
      {"a cache of another data file",
       [](const fs::path& c, const fs::path&) {
         WriteFile(c, BuildDecodedCache(PackedIdentity{1, 2, 3, 4, 5}, TextLines::FromLines(kWords),
                                        TextLines::FromLines(kMeanings)));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(cache_);
    Pack(kWords);
    ASSERT_EQ(Load(), kWords);
    c.damage(cacheFile_, packed_);
    EXPECT_NE(CacheState(), CacheReadOutcome::Used);
    EXPECT_EQ(Load(), kWords);
    EXPECT_EQ(CacheState(), CacheReadOutcome::Used);
  }
}

TEST_F(DecodedCacheTest, ACacheThatCannotBeWrittenCostsNothingButTime) {
  Pack(kWords);
  fs::create_directories(cache_.parent_path());
  WriteFile(cache_, "a file where the directory would be");
  EXPECT_EQ(Load(), kWords);
  fs::remove(cache_);
  fs::create_directories(cacheFile_);  // a directory in the cache file's place
  EXPECT_EQ(Load(), kWords);
  EXPECT_TRUE(fs::is_directory(cacheFile_));
}

// Two programs writing the cache of one data file at once (two versions
// of it, as after an update) each put a whole file in place: a reader
// meanwhile finds one of them whole, never a damaged one, and no temporary
// file is left.
TEST_F(DecodedCacheTest, TwoWritersAtOnceNeverLeaveADamagedCache) {
  fs::create_directories(cache_);
  const PackedIdentity first{1, 1, 1, 1, 1};
  const PackedIdentity second{2, 2, 2, 2, 2};
  Lines many;
  for (int i = 0; i < 20000; ++i) many.push_back("entry " + std::to_string(i));
  const TextLines words = TextLines::FromLines(many);
  const TextLines meanings = TextLines::FromLines(many);
  const auto writer = [&](const PackedIdentity& id) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      bool ok = true;
      for (int i = 0; i < 40; ++i) ok = WriteDecodedCache(cacheFile_, id, words, meanings, false) && ok;
      ::_exit(ok ? 0 : 1);
    }
    return pid;
  };
  const pid_t a = writer(first);
  const pid_t b = writer(second);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int used = 0;
  int stale = 0;
  for (int done = 0; done < 2;) {
    TextLines w, m;
    const CacheReadOutcome outcome = ReadDecodedCache(cacheFile_, first, w, m);
    ASSERT_NE(outcome, CacheReadOutcome::Damaged);
    if (outcome == CacheReadOutcome::Used) {
      ++used;
      ASSERT_EQ(w.size(), many.size());
      ASSERT_EQ(m[19999], "entry 19999");
    }
    stale += outcome == CacheReadOutcome::Stale;
    int status = 0;
    for (pid_t pid : {a, b}) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ++done;
      }
    }
  }
  TextLines w, m;
  const CacheReadOutcome last = ReadDecodedCache(cacheFile_, first, w, m);
  EXPECT_TRUE(last == CacheReadOutcome::Used || last == CacheReadOutcome::Stale);
  EXPECT_EQ(std::distance(fs::directory_iterator(cache_), fs::directory_iterator()), 1) << "a temporary file is left";
  RecordProperty("reads_of_first", used);
  RecordProperty("reads_of_second", stale);
}

// Runs `check` in a child process that may read the cache directory but
// not write it (root's rights would write anyway: as root the child runs
// as nobody); its exit code, 0 when `check` held.
int AsReadOnlyUser(const fs::path& cacheDir, const std::function<bool()>& check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 3;
    try {
      if (::geteuid() == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
      } else {
        fs::permissions(cacheDir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
      }
      if (::access(cacheDir.c_str(), W_OK) == 0) ::_exit(11);
      code = check() && !::testing::Test::HasFailure() ? 0 : 1;
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  std::error_code ec;
  fs::permissions(cacheDir, fs::perms::owner_all, fs::perm_options::add, ec);
  return WEXITSTATUS(status);
}

// Reading never needs write access: a cache directory the user may only
// read still serves its cache, and a stale one there costs only the
// decoding.
TEST_F(DecodedCacheTest, AReadOnlyCacheDirectoryWorksOnlySlower) {
  Pack(kWords);
  const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  fs::create_directories(cache_);
  fs::permissions(dir_ / "cache", readable);
  fs::permissions(cache_, readable);
  ASSERT_EQ(Load(), kWords);
  const std::string written = ReadFile(cacheFile_);
  EXPECT_EQ(AsReadOnlyUser(cache_, [this] { return CacheState() == CacheReadOutcome::Used && Load() == kWords; }), 0);
  Pack(kOtherWords);
  EXPECT_EQ(AsReadOnlyUser(cache_, [this] { return Load() == kOtherWords; }), 0);
  EXPECT_EQ(ReadFile(cacheFile_), written);
  // A cache directory that is not there and cannot be made.
  fs::remove_all(cache_);
  fs::permissions(dir_ / "cache", readable & ~fs::perms::owner_write);
  EXPECT_EQ(AsReadOnlyUser(dir_ / "cache", [this] { return Load() == kOtherWords; }), 0);
  EXPECT_FALSE(fs::exists(cache_));
}

}  // namespace
}  // namespace lexra
