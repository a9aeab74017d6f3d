// The packed dictionary files ("DataEn.dat", "DataId.dat", "DataPr.dat"):
// decoding one whole file into its two line lists, and loading it into the
// set its name picks. The format is described in docs/packed-format.md; the
// chunk decoder is data/ucl_chunk_reader.h, the background loader
// data/loader_thread.h.
//
// Contract: whatever the file holds, these functions return a LoadResult
// and never throw; a file that does not decode in full leaves its lists
// empty. Memory stays within a small factor of the text that actually
// decodes plus a constant, whatever the lengths in the file claim, and an
// allocation that fails all the same makes the result OutOfMemory.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/dictionary_set.h"

namespace lexra {

// How the load of one file ended.
enum class LoadOutcome {
  NotLoaded,
  Loaded,
  Missing,
  Unreadable,
  Corrupt,
  UnknownName,
  Cancelled,
  OutOfMemory
};

// A short lower-case text for the outcome: "not loaded", "loaded", "missing",
// "unreadable", "corrupt", "unknown name", "cancelled", "not enough memory".
const char* DescribeOutcome(LoadOutcome outcome);

// The result of loading one file. `detail` is a short text for the status
// line ("missing", "corrupt: word block chunk 3 does not decode", "not
// enough memory", ...); `count` is the number of entries decoded (0 unless
// the file decoded).
struct LoadResult {
  std::string name;
  LoadOutcome outcome = LoadOutcome::NotLoaded;
  std::string detail;
  std::int32_t count = 0;
};

// The three files, in the order the loader reads them.
inline constexpr const char* kPackedFileNames[3] = {"DataEn.dat", "DataId.dat", "DataPr.dat"};

// The set a file name fills: the name lower-cased in A-Z only, compared with
// "dataen.dat" (EnglishSet), "dataid.dat" (IndonesianSet) and "datapr.dat"
// (PhraseSet). nullptr for any other name.
DictionarySet* ChooseSet(DictionarySets& sets, std::string_view fileName);

// Decodes a whole packed file held in memory into its two lists. On any
// outcome but Loaded both lists are left empty. `cancel`, when set, is
// checked between chunks. No file I/O.
LoadResult DecodePackedBytes(std::span<const std::uint8_t> file, TextLines& headwords, TextLines& meanings,
                             const std::atomic<bool>* cancel = nullptr);

// Reads the file at `path` and decodes it as DecodePackedBytes does. A file
// that does not exist is Missing; one that cannot be opened or read is
// Unreadable. `name` of the result is the file name part of `path`.
LoadResult ReadPackedFile(const std::filesystem::path& path, TextLines& headwords, TextLines& meanings,
                          const std::atomic<bool>* cancel = nullptr);

// ReadPackedFile through the decoded-data cache file `cachePath`
// (data/decoded_cache.h): a cache of this very file, whole and checked, is
// mapped instead of decoding; otherwise the file is decoded and, when it
// decodes, the cache written anew for the next run (making its directory
// if needed; a cache that cannot be written is no error). An empty
// `cachePath` is ReadPackedFile. The result is the same either way.
LoadResult ReadPackedFileCached(const std::filesystem::path& path, const std::filesystem::path& cachePath,
                                TextLines& headwords, TextLines& meanings,
                                const std::atomic<bool>* cancel = nullptr);

// `LoadPackedDataFile`: reads the file `fileName` in `dir` and, when it
// decodes, publishes both lists in the set ChooseSet picks (its `count` is
// stored last). A file that does not decode leaves the set at count 0; a
// name that picks no set is decoded and kept nowhere (UnknownName). Call at
// most once per set: publishing replaces the lists readers may be scanning.
// With a `cacheDir` (FileLocations::cacheDir) the file is read through its
// decoded-data cache there, as ReadPackedFileCached does.
LoadResult LoadPackedDataFile(DictionarySets& sets, std::string_view fileName,
                              const std::filesystem::path& dir = ".",
                              const std::atomic<bool>* cancel = nullptr,
                              const std::filesystem::path& cacheDir = {});

// The optional source block of a packed file: one byte per entry, 'd' for
// an entry of the source dictionary, 'w' for one of the project's written
// vocabulary, 'i' for an inferred one. Empty when the file has no such
// block, or when it does not decode to exactly `entries` such bytes (a
// file of another packer, a damaged one): the caller then knows nothing of
// the entries' sources. Never throws.
std::string ReadPackedEntrySources(const std::filesystem::path& path, std::size_t entries);

// The data date of a packed file's trailer (a day count, 1.0 being 1
// January of year 1); nullopt when the file is missing, unreadable or
// shorter than its 16-byte trailer.
std::optional<double> ReadPackedDataDate(std::string_view fileName, const std::filesystem::path& dir = ".");

}  // namespace lexra
