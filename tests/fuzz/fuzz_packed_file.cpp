// Arbitrary bytes through the packed-file decoder. The first byte picks
// what is fuzzed:
//   0: a whole packed file (DecodePackedBytes),
//   1: a chunk sequence read in uneven steps (UclChunkReader),
//   2: a decoded text split into lines, whole and arriving in pieces,
//      checked against a plain reference.
// Seeds come from make_packed_seeds, which uses the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/line_splitter.h"
#include "data/packed_file.h"
#include "data/ucl_chunk_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void FuzzFile(std::span<const std::uint8_t> bytes) {
  lexra::TextLines headwords;
  lexra::TextLines meanings;
  const lexra::LoadResult r = lexra::DecodePackedBytes(bytes, headwords, meanings);
  if (r.outcome != lexra::LoadOutcome::Loaded) {
    // Memory never runs out here: what an input can decode to fits the
    // fuzzer's limit, and reserving for what it only claims is the fault
    // the limit is there to catch.
    Check(r.outcome == lexra::LoadOutcome::Corrupt);
    Check(headwords.empty() && meanings.empty() && r.count == 0);
    return;
  }
  Check(headwords.size() == meanings.size());
  Check(static_cast<std::size_t>(r.count) == headwords.size());
  for (const lexra::TextLines* lines : {&headwords, &meanings}) {
    const std::string_view all(lines->data(), lines->bytes());
    Check(all.find('\r') == std::string_view::npos);
    std::size_t zeros = 0;
    for (char c : all) zeros += c == '\0';
    Check(zeros == lines->size());
  }
}

void FuzzReader(std::span<const std::uint8_t> bytes) {
  auto reader = lexra::UclChunkReader::Create(bytes);
  Check(reader != nullptr);
  static const std::size_t kSteps[] = {1, 7, 4096, lexra::kChunkBlockSize, lexra::kChunkWorkSize + 5, 0};
  std::vector<std::uint8_t> buf(lexra::kChunkWorkSize + 5);
  std::size_t total = 0;
  for (std::size_t i = 0;; ++i) {
    const std::size_t n = kSteps[i % std::size(kSteps)];
    const long got = reader->read(buf.data(), n);
    Check(got >= -1 && got <= static_cast<long>(n));
    if (got == -1) {
      Check(!reader->Failure().empty());
      Check(reader->read(buf.data(), 1) == -1);
      break;
    }
    if (n > 0 && static_cast<std::size_t>(got) < n) {
      Check(reader->read(buf.data(), 1) == 0);
      break;
    }
    total += static_cast<std::size_t>(got);
    Check(total <= reader->ChunksRead() * lexra::kChunkBlockSize);
  }
}

// Line splitting as plainly as it can be written.
std::vector<std::string> ReferenceSplit(std::string_view text) {
  std::vector<std::string> lines;
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  std::size_t i = 0;
  while (i < text.size()) {
    std::string line;
    while (i < text.size() && text[i] != '\r') line.push_back(text[i++]);
    lines.push_back(line);
    if (i < text.size()) ++i;                     // the CR
    if (i < text.size() && text[i] == '\n') ++i;  // one LF right after it
  }
  return lines;
}

void CheckLines(const lexra::TextLines& lines, const std::vector<std::string>& expected) {
  Check(lines.size() == expected.size());
  std::size_t bytesExpected = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    Check(lines[i] == expected[i]);
    bytesExpected += expected[i].size() + 1;
  }
  Check(lines.bytes() == bytesExpected);
}

// The first byte sets the size of the pieces the text arrives in.
void FuzzSplit(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  const std::size_t piece = 1 + bytes[0] % 64;
  const std::string whole(reinterpret_cast<const char*>(bytes.data() + 1), bytes.size() - 1);
  const std::vector<std::string> expected = ReferenceSplit(whole);
  CheckLines(lexra::TextLines::Split(whole), expected);

  lexra::LineSplitter splitter;
  lexra::TextBuffer text;
  for (std::size_t at = 0; at < whole.size(); at += piece) {
    text.Append(std::string_view(whole).substr(at, piece));
    splitter.Feed(text);
  }
  CheckLines(splitter.Finish(std::move(text)), expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      FuzzFile(rest);
      break;
    case 1:
      FuzzReader(rest);
      break;
    default:
      FuzzSplit(rest);
      break;
  }
  return 0;
}
