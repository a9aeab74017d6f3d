// A scratch directory for tests that touch files, and byte-exact file
// helpers to fill and read it.
//
// Inside namespace lexra an unqualified `testing::` names lexra::testing
// once this header is included: write gtest's own names as ::testing::.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace lexra::testing {

// A fresh, empty directory under the system's temporary directory, removed
// with everything in it when the object goes. Its name holds the process id,
// the running test (or test suite, in SetUpTestSuite) and a per-process
// counter, so parallel test processes and several directories in one test
// never meet.
class ScratchDir {
 public:
  // Creates the directory, first removing anything left under its name;
  // throws std::filesystem::filesystem_error when it cannot be created.
  ScratchDir() : path_(std::filesystem::temp_directory_path() / UniqueName()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // Removes the directory; a test that took the owner's rights away from it
  // (to provoke a write failure) still gets it removed.
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The directory's full path.
  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the directory.
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  static std::string UniqueName() {
    static std::atomic<unsigned> counter{0};
    std::string name = "lexra_" + std::to_string(::getpid());
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (const ::testing::TestInfo* info = unit.current_test_info()) {
      name += std::string("_") + info->test_suite_name() + "_" + info->name();
    } else if (const ::testing::TestSuite* suite = unit.current_test_suite()) {
      name += std::string("_") + suite->name();
    }
    name += "_" + std::to_string(counter.fetch_add(1));
    // Parameterised tests put '/' in their names.
    for (char& c : name) {
      if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '-') c = '_';
    }
    return name;
  }

  std::filesystem::path path_;
};

// A fixture whose tests each get their own scratch directory `dir_`.
// Fixtures that need more set-up derive from it; the directory exists
// before their SetUp runs.
class ScratchDirTest : public ::testing::Test {
 protected:
  ScratchDir scratch_;
  const std::filesystem::path dir_ = scratch_.path();
};

// Writes `bytes` to `path` exactly (binary, replacing any old content);
// a failed write fails the test.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  ASSERT_FALSE(out.fail()) << "cannot write " << path;
}

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace lexra::testing
