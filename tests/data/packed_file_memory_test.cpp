// Loading packed files under an address-space limit: whatever sizes a file
// claims, the loader's memory follows what actually decodes, and memory
// that runs out all the same is reported, never thrown.
//
// Each case runs in a child process with RLIMIT_AS set, so the limit never
// reaches the test runner. Sanitizer builds reserve terabytes of shadow
// memory and cannot run under such a limit: there the cases are skipped.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "data/dictionary_set.h"
#include "data/packed_file.h"
#include "support/scratch_dir.h"
#include "tools/pack/packed_writer.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LEXRA_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define LEXRA_UNDER_SANITIZER 1
#endif
#endif

namespace lexra {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = 1024 * 1024;

// The process's current address-space size in bytes (0 when unknown).
std::uint64_t CurrentAddressSpace() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long long pages = 0;
  const bool ok = std::fscanf(f, "%llu", &pages) == 1;
  std::fclose(f);
  return ok ? pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// Runs `body` in a child process whose address space is limited to
// `limitBytes` (a total, or on top of the child's size at the start when
// `onTop`); gives the child's exit code, or -signal when it was killed.
int RunLimited(std::uint64_t limitBytes, bool onTop, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::uint64_t limit = onTop ? CurrentAddressSpace() + limitBytes : limitBytes;
    const rlimit rl{limit, limit};
    if (::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1000;
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

int CodeOf(LoadOutcome outcome) { return 10 + static_cast<int>(outcome); }

// A 32 MB "DataEn.dat" whose word block claims a text of almost 4 GiB; its
// first chunk decodes to 256 KiB of CR bytes (a line per byte), the second
// does not decode, and filler makes up the rest of the block.
std::string HugeClaimFixture() {
  std::string words;
  pack::PutU32(words, 0xFFFFFF00u);
  words += pack::CompressChunk(std::string(pack::kMaxPieceSize, '\r'), 1);
  pack::PutU32(words, 64);
  words += std::string(64, '\xFF');
  words.resize(32 * kMiB, '\x5A');
  const std::string meanings = pack::CompressBlock("m\r\n", pack::kMaxPieceSize, 1);
  return words + meanings +
         pack::Trailer(static_cast<std::uint32_t>(words.size()), static_cast<std::uint32_t>(meanings.size()),
                       0);
}

// An honest file whose word block decodes to `textBytes` of short lines
// (one compressed chunk repeated), more than the limit below lets it hold.
std::string LargeHonestFile(std::size_t textBytes) {
  std::string piece;
  while (piece.size() + 6 <= pack::kMaxPieceSize) piece += "word\r\n";
  piece.resize(pack::kMaxPieceSize, 'x');  // the pieces join into one long line there: no matter
  const std::string chunk = pack::CompressChunk(piece, 1);
  std::string words;
  pack::PutU32(words, static_cast<std::uint32_t>(textBytes / piece.size() * piece.size()));
  for (std::size_t at = 0; at + piece.size() <= textBytes; at += piece.size()) words += chunk;
  const std::string meanings = pack::CompressBlock("m\r\n", pack::kMaxPieceSize, 1);
  return words + meanings +
         pack::Trailer(static_cast<std::uint32_t>(words.size()), static_cast<std::uint32_t>(meanings.size()),
                       0);
}

class PackedFileMemoryTest : public lexra::testing::ScratchDirTest {
 protected:
  void SetUp() override {
#if defined(LEXRA_UNDER_SANITIZER)
    GTEST_SKIP() << "address-space limits do not work under sanitizers";
#endif
    if (CurrentAddressSpace() == 0 || CurrentAddressSpace() > 128 * kMiB) {
      GTEST_SKIP() << "cannot measure or bound this process's address space";
    }
  }
};

TEST_F(PackedFileMemoryTest, ReadPackedFile_HugeClaimThenBadChunkUnder256MiB_ReportsCorrupt) {
  lexra::testing::WriteFile(dir_ / "DataEn.dat", HugeClaimFixture());
  const int code = RunLimited(256 * kMiB, /*onTop=*/false, [&] {
    TextLines words, meanings;
    const LoadResult r = ReadPackedFile(dir_ / "DataEn.dat", words, meanings);
    if (r.outcome == LoadOutcome::Corrupt && r.detail.find("chunk 2 does not decode") == std::string::npos) {
      return 1;
    }
    return CodeOf(r.outcome);
  });
  EXPECT_EQ(code, CodeOf(LoadOutcome::Corrupt));
}

TEST_F(PackedFileMemoryTest, LoadPackedDataFile_HugeClaimThenBadChunk_StaysWithinAFewMiB) {
  lexra::testing::WriteFile(dir_ / "DataEn.dat", HugeClaimFixture());
  // 256 KiB of text and its 262,144 lines need about 3 MiB; 16 MiB on top
  // of what the process already has leaves room for the file's own reads.
  const int code = RunLimited(16 * kMiB, /*onTop=*/true, [&] {
    DictionarySets sets;
    return CodeOf(LoadPackedDataFile(sets, "DataEn.dat", dir_).outcome);
  });
  EXPECT_EQ(code, CodeOf(LoadOutcome::Corrupt));
}

TEST_F(PackedFileMemoryTest, LoadPackedDataFile_TextBeyondMemory_ReportsItAndTheNextFileLoads) {
  lexra::testing::WriteFile(dir_ / "DataEn.dat", LargeHonestFile(400 * kMiB));
  lexra::testing::WriteFile(dir_ / "DataId.dat", pack::BuildPackedFile("rumah\r\n", "house\r\n", 0, 1));
  const int code = RunLimited(96 * kMiB, /*onTop=*/true, [&] {
    DictionarySets sets;
    const LoadResult en = LoadPackedDataFile(sets, "DataEn.dat", dir_);
    const LoadResult id = LoadPackedDataFile(sets, "DataId.dat", dir_);
    if (en.outcome != LoadOutcome::OutOfMemory || en.detail != "not enough memory") return CodeOf(en.outcome);
    if (sets.EnglishSet.Count() != 0) return 2;
    if (id.outcome != LoadOutcome::Loaded || sets.IndonesianSet.Count() != 1) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace lexra
