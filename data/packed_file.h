// The packed dictionary files ("DataEn.dat", "DataId.dat", "DataPr.dat"),
// their chunk reader and the background thread that loads them.
// The format is described in docs/packed-format.md.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/dictionary_set.h"

namespace lexra {

// How the load of one file ended.
enum class LoadOutcome { NotLoaded, Loaded, Missing, Unreadable, Corrupt, UnknownName, Cancelled };

// A short lower-case word for the outcome: "not loaded", "loaded", "missing",
// "unreadable", "corrupt", "unknown name", "cancelled".
const char* DescribeOutcome(LoadOutcome outcome);

// The result of loading one file. `detail` is a short text for the status
// line ("missing", "corrupt: word block chunk 3 does not decode", ...);
// `count` is the number of entries decoded (0 unless the file decoded).
struct LoadResult {
  std::string name;
  LoadOutcome outcome = LoadOutcome::NotLoaded;
  std::string detail;
  std::int32_t count = 0;
};

// The three files, in the order the loader reads them.
inline constexpr const char* kPackedFileNames[3] = {"DataEn.dat", "DataId.dat", "DataPr.dat"};

// Largest piece of text one chunk decodes to, and the size of the chunk
// reader's work buffer (the largest compressed chunk it accepts).
inline constexpr std::size_t kChunkBlockSize = 262144;
inline constexpr std::size_t kChunkWorkSize = kChunkBlockSize + kChunkBlockSize / 8 + 256;  // 295,168

// The set a file name fills: the name lower-cased in A-Z only, compared with
// "dataen.dat" (EnglishSet), "dataid.dat" (IndonesianSet) and "datapr.dat"
// (PhraseSet). nullptr for any other name.
DictionarySet* ChooseSet(DictionarySets& sets, std::string_view fileName);

// Decodes a whole packed file held in memory into its two lists. On any
// outcome but Loaded both lists are left empty. Never allocates much more
// than the decoded text actually needs, whatever the sizes in the file
// claim. `cancel`, when set, is checked between chunks. No file I/O.
LoadResult DecodePackedBytes(std::span<const std::uint8_t> file, TextLines& headwords, TextLines& meanings,
                             const std::atomic<bool>* cancel = nullptr);

// Reads the file at `path` and decodes it as DecodePackedBytes does. A file
// that does not exist is Missing; one that cannot be opened or read is
// Unreadable. `name` of the result is the file name part of `path`.
LoadResult ReadPackedFile(const std::filesystem::path& path, TextLines& headwords, TextLines& meanings,
                          const std::atomic<bool>* cancel = nullptr);

// `LoadPackedDataFile`: reads the file `fileName` in `dir` and, when it
// decodes, publishes both lists in the set ChooseSet picks (its `count` is
// stored last). A file that does not decode leaves the set at count 0; a
// name that picks no set is decoded and kept nowhere (UnknownName). Call at
// most once per set: publishing replaces the lists readers may be scanning.
LoadResult LoadPackedDataFile(DictionarySets& sets, std::string_view fileName,
                              const std::filesystem::path& dir = ".",
                              const std::atomic<bool>* cancel = nullptr);

// The data date of a packed file's trailer (a day count, 1.0 being 1
// January of year 1); nullopt when the file is missing, unreadable or
// shorter than its 16-byte trailer.
std::optional<double> ReadPackedDataDate(std::string_view fileName, const std::filesystem::path& dir = ".");

// Splits a text into a TextLines while the text is still arriving, so each
// decoded piece is split while it is in the cache. The text grows at its
// end; after each piece the caller calls Feed, and Finish once at the end.
// The lines follow TextLines::Split's rules. Bytes already fed are rewritten
// in place (lines moved down, line ends turned into zeros), so the caller
// only ever appends. Keeping capacity() > size() spares Finish a regrowth.
class LineSplitter {
 public:
  // Longest text the 32-bit line index can hold, with its final zero.
  static constexpr std::size_t kMaxText = 0xFFFFFFFEu;

  // `expectedBytes`: about how long the text will be (sizes the index).
  explicit LineSplitter(std::size_t expectedBytes);
  // Splits the lines that `text` now completes; text.size() <= kMaxText.
  void Feed(std::string& text);
  // The lines of the whole text; takes the text's storage.
  TextLines Finish(std::string text);

 private:
  void ReserveIndex(const char* text, std::size_t available);

  std::size_t expected_;
  std::size_t read_ = 0;   // next byte to scan
  std::size_t write_ = 0;  // where it goes; never past read_
  std::size_t lines_ = 0;  // lines started so far; starts_ is sized ahead of them
  bool lineOpen_ = false;  // a line has started and not ended yet
  bool skipLf_ = false;    // the last piece ended with a CR: an LF next belongs to it
  bool ended_ = false;     // a zero byte ended the text
  std::vector<std::uint32_t> starts_;
};

// `UclChunkReader`: a forward-only byte reader over a sequence of chunks
// (4-byte little-endian compressed length C, then C bytes of UCL NRV2E 8-bit
// data). It decodes one chunk at a time in place in one work buffer of
// kChunkWorkSize bytes, so its memory stays bounded whatever the text size.
// A read with room for a whole piece (kChunkBlockSize bytes) has the next
// chunk decoded straight into its buffer, which saves copying the text.
class UclChunkReader {
 public:
  // A reader over `source` (which must outlive it), positioned at its first
  // chunk; nullptr if the UCL library failed to initialise.
  static std::unique_ptr<UclChunkReader> Create(std::span<const std::uint8_t> source);
  // A reader over the next `length` bytes of `file` (left open by the
  // reader, and read only by it while it reads); nullptr as above.
  static std::unique_ptr<UclChunkReader> Create(std::FILE* file, std::uint64_t length);

  // Delivers up to n decoded bytes into dst: 0 for n = 0, fewer than n at the
  // end of the chunk sequence, -1 on any failure (a chunk longer than the
  // work buffer, a chunk cut short by the end of the source, a chunk that
  // does not decode or decodes to more than kChunkBlockSize bytes), even if
  // this call already delivered some bytes. After a failure every call
  // fails.
  long read(void* dst, std::size_t n);

  // How many chunks have been read so far, the failing one included.
  std::size_t ChunksRead() const noexcept { return chunks_; }
  // Why the last read failed; empty while nothing failed.
  const std::string& Failure() const noexcept { return failure_; }
  // True when the failure was the file's, not the data's (a read error).
  bool ReadFailed() const noexcept { return readFailed_; }

  UclChunkReader(const UclChunkReader&) = delete;
  UclChunkReader& operator=(const UclChunkReader&) = delete;
  ~UclChunkReader();

 private:
  UclChunkReader(std::span<const std::uint8_t> source, std::FILE* file, std::uint64_t fileLength);
  bool NextChunk(std::uint8_t* direct);
  bool ReadSource(void* dst, std::size_t n);

  std::span<const std::uint8_t> source_;  // in memory ...
  std::size_t sourcePos_ = 0;
  std::FILE* file_ = nullptr;  // ... or in a file
  std::uint64_t fileLeft_ = 0;
  bool readFailed_ = false;
  std::unique_ptr<std::uint8_t[]> work_;
  std::size_t readPos_ = 0;
  std::size_t unread_ = 0;
  std::size_t directLen_ = 0;
  std::size_t chunks_ = 0;
  std::string failure_;
};

// `LoaderThread`: loads "DataEn.dat", "DataId.dat" and "DataPr.dat" from
// `dir`, in this order, on one background thread. The sets must outlive
// the LoaderThread.
class LoaderThread {
 public:
  // `onFinished`, if given, runs on the loader thread once all three
  // results are stored (Finished() is already true then); it must not call
  // Wait().
  LoaderThread(DictionarySets& sets, std::filesystem::path dir, std::function<void()> onFinished = {});
  // Asks a running load to stop (the flag is checked between chunks; the
  // set being loaded stays at count 0) and joins the thread, so destroying
  // the loader while it loads is safe.
  ~LoaderThread();
  LoaderThread(const LoaderThread&) = delete;
  LoaderThread& operator=(const LoaderThread&) = delete;

  // Starts the thread; later calls do nothing.
  void Start();
  // True once the results of all three files are stored.
  bool Finished() const noexcept { return finished_.load(std::memory_order_acquire); }
  // Blocks until the thread has ended (returns at once if never started).
  // Owner's thread only.
  void Wait();
  // One result per file in load order, once Finished(); empty before.
  std::vector<LoadResult> Results() const;

 private:
  void Run();

  DictionarySets& sets_;
  std::filesystem::path dir_;
  std::function<void()> onFinished_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  mutable std::mutex mutex_;
  std::vector<LoadResult> results_;
  std::thread thread_;
};

namespace detail {

// Asks the system to back a large buffer with huge pages where it can
// (Linux with transparent huge pages on request), and with `populate` to map
// all of it at once: touching fresh memory one 4 KiB page at a time is
// otherwise a large share of the loading time. Only for buffers that will be
// filled (`populate`) or mostly filled. No effect on small buffers or on
// other systems.
void AdviseHugePages(void* data, std::size_t bytes, bool populate = false) noexcept;

}  // namespace detail
}  // namespace lexra
