/*
 * Decides where the programs read their dictionaries, help and Hunspell files, and where they
 * write the user's words, settings and cache. CurrentLocationEnvironment gathers the working
 * directory, HOME, the XDG variables and the install prefix into a LocationEnvironment.
 * ResolveFileLocations turns that into a FileLocations by checking only which files exist, and
 * creates nothing. TakeDataDirOption yields the optional path that CurrentLocationEnvironment
 * takes. DescribeLocations and NoDictionaryStatus render the result as text, and
 * CreateMissingDirectories makes a writer's directory.
 */
#include "data/file_locations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "data/packed_file.h"

namespace fs = std::filesystem;

namespace lexra {
namespace {

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// An XDG base directory: the variable when it holds an absolute path (a
// relative one is ignored, as XDG's rules ask), else HOME joined with `fallback`.
fs::path BaseDirectory(const std::string& variable, const std::string& home, const char* fallback) {
  // For example, a relative XDG_DATA_HOME of "data" with HOME=/home/u gives /home/u/.local/share;
  // an empty result means there is no home at all.
  if (!variable.empty() && fs::path(variable).is_absolute()) return variable;
  if (!home.empty()) return fs::path(home) / fallback;
  return {};
}

// Unset and set-but-empty both give an empty string, which LocationEnvironment treats as unset.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The first of `dirs` holding `name`; nullopt when none does.
std::optional<fs::path> FirstHolding(const std::vector<fs::path>& dirs, const char* name) {
  for (const fs::path& dir : dirs) {
    if (IsFile(dir / name)) return dir;
  }
  return std::nullopt;
}

}  // namespace

bool HoldsPackedDictionary(const fs::path& dir) {
  // Any one of the packed names is enough.
  for (const char* name : kPackedFileNames) {
    if (IsFile(dir / name)) return true;
  }
  return false;
}

FileLocations PortableLocations(const fs::path& dir) {
  FileLocations l;
  l.portable = true;
  // The cache and the user's files share the data directory, so portable mode writes nowhere else.
  l.dataDir = l.englishBaseDir = l.hunspellDir = l.userDir = l.configDir = l.cacheDir = dir;
  l.helpFile = dir / kHelpFileName;
  l.missingDirectory = MissingDirectory::Fail;
  l.searched = {dir};
  l.dictionaryFound = HoldsPackedDictionary(dir);
  return l;
}

FileLocations ResolveFileLocations(const LocationEnvironment& env) {
  // --data-dir wins over whatever the working directory holds.
  if (env.dataDirOption) return PortableLocations(*env.dataDirOption);
  if (HoldsPackedDictionary(env.currentDir)) return PortableLocations(env.currentDir);

  FileLocations l;
  l.portable = false;
  l.missingDirectory = MissingDirectory::Create;

  // The shared data directories, the installation's own first; a directory
  // named twice is searched once.
  std::vector<fs::path> dirs;
  auto add = [&dirs](const fs::path& dir) {
    // Relative entries are dropped, and paths are compared after lexical normalisation, so
    // "/usr/share/../share/lexra" and "/usr/share/lexra" count once.
    if (dir.empty() || !dir.is_absolute()) return;
    const fs::path normal = dir.lexically_normal();
    for (const fs::path& d : dirs) {
      if (d == normal) return;
    }
    dirs.push_back(normal);
  };
  add(env.installDataDir);
  // An empty XDG_DATA_DIRS falls back to the XDG default list.
  const std::string dataDirs = env.xdgDataDirs.empty() ? "/usr/local/share/:/usr/share/" : env.xdgDataDirs;
  // The <= visits the piece after the last colon: "/a::/b:" yields "/a", "", "/b", "", and the
  // empty pieces are skipped.
  for (std::size_t start = 0; start <= dataDirs.size();) {
    std::size_t end = dataDirs.find(':', start);
    if (end == std::string::npos) end = dataDirs.size();
    const std::string dir = dataDirs.substr(start, end - start);
    if (!dir.empty()) add(fs::path(dir) / "lexra");
    start = end + 1;
  }
  l.searched = dirs;

  // With no dictionary anywhere, dataDir is the first searched directory (empty if none), and
  // dictionaryFound stays false.
  l.dataDir = dirs.empty() ? fs::path() : dirs.front();
  for (const fs::path& dir : dirs) {
    if (HoldsPackedDictionary(dir)) {
      l.dataDir = dir;
      l.dictionaryFound = true;
      break;
    }
  }
  // "BaseEn.dat" and the help file: beside the dictionaries when they are
  // there, else wherever the search finds them first.
  auto beside = [&](const char* name) {
    if (l.dictionaryFound && IsFile(l.dataDir / name)) return l.dataDir;
    // When no directory holds the file, dataDir is returned even though the file is absent there.
    return FirstHolding(dirs, name).value_or(l.dataDir);
  };
  l.englishBaseDir = beside(kEnglishBaseFileName);
  l.helpFile = beside(kHelpFileName) / kHelpFileName;
  // The Indonesian Hunspell files come as a pair: a directory counts only
  // with both.
  l.hunspellDir = env.systemHunspellDir;
  // The system Hunspell directory is tried last; if no directory holds both files, hunspellDir
  // stays the system one.
  std::vector<fs::path> hunspellDirs = dirs;
  hunspellDirs.push_back(env.systemHunspellDir);
  for (const fs::path& dir : hunspellDirs) {
    if (IsFile(dir / kHunspellAffixName) && IsFile(dir / kHunspellWordsName)) {
      l.hunspellDir = dir;
      break;
    }
  }

  const fs::path dataHome = BaseDirectory(env.xdgDataHome, env.home, ".local/share");
  const fs::path configHome = BaseDirectory(env.xdgConfigHome, env.home, ".config");
  // Without any home the user's files stay in the working directory.
  l.userDir = dataHome.empty() ? env.currentDir : dataHome / "lexra";
  l.configDir = configHome.empty() ? env.currentDir : configHome / "lexra";
  const fs::path cacheHome = BaseDirectory(env.xdgCacheHome, env.home, ".cache");
  // cacheDir stays empty without a home or an absolute XDG_CACHE_HOME; DescribeLocations then
  // omits the Cache line.
  if (!cacheHome.empty()) l.cacheDir = cacheHome / "lexra";
  return l;
}

LocationEnvironment CurrentLocationEnvironment(std::optional<fs::path> dataDirOption) {
  LocationEnvironment env;
  std::error_code ec;
  env.currentDir = fs::current_path(ec);
  // A failed current_path falls back to the relative ".".
  if (ec) env.currentDir = ".";
  if (dataDirOption) env.dataDirOption = fs::absolute(*dataDirOption, ec);
  // If making the path absolute fails, the option is kept as given.
  if (dataDirOption && ec) env.dataDirOption = *dataDirOption;
  env.home = Env("HOME");
  if (env.home.empty()) {
    // A session without HOME: the password database knows the home.
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // If the lookup fails, including a 16 KiB buffer being too small for the entry, home stays
    // empty and BaseDirectory returns empty paths.
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      env.home = found->pw_dir;
    }
  }
  env.xdgDataHome = Env("XDG_DATA_HOME");
  env.xdgConfigHome = Env("XDG_CONFIG_HOME");
  env.xdgCacheHome = Env("XDG_CACHE_HOME");
  env.xdgDataDirs = Env("XDG_DATA_DIRS");
  // PREFIX/bin/lexra finds PREFIX/share/lexra; a program run from its build
  // directory has none.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path() && exe.parent_path().filename() == "bin") {
    env.installDataDir = exe.parent_path().parent_path() / "share" / "lexra";
  }
  return env;
}

std::string DescribeLocations(const FileLocations& l) {
  auto where = [](const fs::path& file) {
    return IsFile(file) ? file.string() : file.string() + " (missing)";
  };
  std::string out;
  if (l.portable) {
    out += "Portable mode: every file in " + l.dataDir.string() + "\n";
  } else {
    out += "Installed mode.\n";
  }
  if (!l.dictionaryFound) {
    out += "Dictionaries: none found; looked in";
    for (const fs::path& dir : l.searched) out += " " + dir.string();
    out += "\n";
  } else {
    out += "Dictionaries: " + l.dataDir.string() + "\n";
  }
  if (!l.portable) {
    out += "Base forms: " + where(l.englishBaseDir / kEnglishBaseFileName) + ", " +
           where(l.hunspellDir / kHunspellAffixName) + "\n";
    out += "Help: " + where(l.helpFile) + "\n";
    out += "Your words: " + l.userDir.string() + "\n";
    out += "Settings: " + (l.configDir / "Lexra.ini").string() + "\n";
    if (!l.cacheDir.empty()) out += "Cache: " + l.cacheDir.string() + "\n";
  }
  return out;
}

std::string NoDictionaryStatus(const FileLocations& l) {
  std::string out = " No dictionary found; looked in ";
  for (std::size_t i = 0; i < l.searched.size(); ++i) {
    if (i) out += ", ";
    out += l.searched[i].string();
  }
  return out;
}

bool CreateMissingDirectories(const fs::path& dir, std::error_code& error) {
  error.clear();
  if (dir.empty()) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  // is_directory sets `error` for a missing path, so it is cleared before trying to create it.
  if (fs::is_directory(dir, error)) return true;
  error.clear();
  // Parents are made first, recursively; the root's parent is itself, which ends the recursion.
  if (dir.has_parent_path() && dir.parent_path() != dir &&
      !CreateMissingDirectories(dir.parent_path(), error)) {
    return false;
  }
  // The 0700 mode is still narrowed by the umask. EEXIST is accepted, so a concurrent creator does
  // not cause a failure. The check below then catches an existing non-directory.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  if (!fs::is_directory(dir, error)) {
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  return true;
}

std::optional<fs::path> TakeDataDirOption(std::vector<std::string>& args, std::string& problem) {
  std::optional<fs::path> dir;
  std::vector<std::string> rest;
  bool onlyWords = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (onlyWords) {
      rest.push_back(a);
    } else if (a == "--") {
      onlyWords = true;
      rest.push_back(a);
    } else if (a == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = "--data-dir needs a directory";
        // On this early return `args` is left unchanged.
        return std::nullopt;
      }
      // Each occurrence overwrites `dir`, so the last one wins.
      dir = args[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=", so "--data-dir=/x" gives "/x", and a bare "--data-dir="
      // is an error.
      if (a.size() == 11) {
        problem = "--data-dir needs a directory";
        return std::nullopt;
      }
      dir = a.substr(11);
    } else {
      rest.push_back(a);
    }
  }
  args = std::move(rest);
  return dir;
}

}  // namespace lexra
