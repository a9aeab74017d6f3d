// Where the programs find their files, and where they write the user's.
//
// Portable mode: the working directory holds a packed dictionary ("DataEn.dat",
// "DataId.dat" or "DataPr.dat"), or --data-dir names a directory. Every file
// is read from and written to that one directory, as in a source tree's run/.
//
// Installed mode otherwise: the packed dictionaries, "BaseEn.dat" and
// "lexra.txt" are searched in the shared data directories (the installation's
// own share/lexra first, then each of $XDG_DATA_DIRS with "lexra" appended);
// the Hunspell Indonesian files there too, then in the system's Hunspell
// directory; the user word files live in $XDG_DATA_HOME/lexra and
// "Lexra.ini" in $XDG_CONFIG_HOME/lexra. Those two are made on the first write
// (see MissingDirectory), never by a read.
//
// The decoded-data cache (data/decoded_cache.h) lives beside the packed
// dictionaries in portable mode and in $XDG_CACHE_HOME/lexra (by default
// ~/.cache/lexra) in installed mode; its loader makes that directory when it
// first writes a cache, and runs without it, only slower, where it cannot.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace lexra {

inline constexpr const char* kHelpFileName = "lexra.txt";
inline constexpr const char* kEnglishBaseFileName = "BaseEn.dat";
inline constexpr const char* kHunspellAffixName = "id_ID.aff";
inline constexpr const char* kHunspellWordsName = "id_ID.dic";
inline constexpr const char* kSystemHunspellDir = "/usr/share/hunspell";

// What a writer does when the directory of its file does not exist.
enum class MissingDirectory {
  Fail,    // portable mode: the directory is the user's; a save into a vanished one fails
  Create,  // installed mode: the per-user directory is made (mode 0700) on the first write
};

// The inputs of the choice, gathered by CurrentLocationEnvironment (or set
// by a test). Empty strings stand for unset variables.
struct LocationEnvironment {
  std::filesystem::path currentDir;
  // --data-dir DIR: portable mode on DIR, whatever the working directory holds.
  std::optional<std::filesystem::path> dataDirOption;
  std::string home;           // $HOME (or the password database's entry)
  std::string xdgDataHome;    // $XDG_DATA_HOME
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME
  std::string xdgCacheHome;   // $XDG_CACHE_HOME
  std::string xdgDataDirs;    // $XDG_DATA_DIRS
  // The installation's own data directory (PREFIX/share/lexra when the
  // program runs from PREFIX/bin), searched first; empty for none.
  std::filesystem::path installDataDir;
  std::filesystem::path systemHunspellDir = kSystemHunspellDir;
};

struct FileLocations {
  bool portable = true;
  // The packed dictionaries.
  std::filesystem::path dataDir;
  // "BaseEn.dat".
  std::filesystem::path englishBaseDir;
  // "id_ID.aff" and "id_ID.dic".
  std::filesystem::path hunspellDir;
  // "lexra.txt" (the file itself).
  std::filesystem::path helpFile;
  // "Lexra_en.dat", "Lexra_id.dat", "Lexra_phrase.dat".
  std::filesystem::path userDir;
  // "Lexra.ini".
  std::filesystem::path configDir;
  // The decoded-data cache; empty for none (installed mode without a home).
  std::filesystem::path cacheDir;
  // Whether the writers make userDir and configDir when they are missing.
  MissingDirectory missingDirectory = MissingDirectory::Fail;
  // The directories searched for the packed dictionaries, in order.
  std::vector<std::filesystem::path> searched;
  // Whether dataDir holds at least one packed dictionary.
  bool dictionaryFound = false;
};

// True when `dir` holds "DataEn.dat", "DataId.dat" or "DataPr.dat".
bool HoldsPackedDictionary(const std::filesystem::path& dir);

// Every file in `dir`; the writers never create it.
FileLocations PortableLocations(const std::filesystem::path& dir);

// The choice described at the top of this file. Reads only the directories'
// contents (which files exist); creates nothing.
FileLocations ResolveFileLocations(const LocationEnvironment& env);

// The environment of this process: its working directory, HOME and the XDG
// variables, and the installation's share/lexra beside the running program.
LocationEnvironment CurrentLocationEnvironment(
    std::optional<std::filesystem::path> dataDirOption = std::nullopt);

// A few lines telling where each kind of file is (for --help and the about
// window), ending in '\n'.
std::string DescribeLocations(const FileLocations& locations);

// The status line's text when no packed dictionary is found at all:
// " No dictionary found; looked in DIR, DIR".
std::string NoDictionaryStatus(const FileLocations& locations);

// Makes `dir` and any missing parents, each new one with mode 0700 (the
// user's own files). True when the directory exists afterwards.
bool CreateMissingDirectories(const std::filesystem::path& dir, std::error_code& error);

// Takes "--data-dir DIR" and "--data-dir=DIR" out of `args` (up to a "--"),
// the last one winning. Returns the directory given, nullopt when there is
// none; sets `problem` when the option lacks its value.
std::optional<std::filesystem::path> TakeDataDirOption(std::vector<std::string>& args, std::string& problem);

}  // namespace lexra
