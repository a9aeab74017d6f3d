// Arbitrary bytes through the decoded-data cache's reader. The first byte
// picks what is fuzzed:
//   0: the bytes as a cache file, its checksums not checked, so that the
//      structure checks behind them are reached; the identity asked for
//      is the one the bytes name,
//   1: the same bytes with the checksums checked,
//   2: a cache written from the bytes' lines, then cut or changed at a
//      place the input picks: it reads back exactly as written or not at
//      all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/decoded_cache.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::uint64_t Get64(std::span<const std::uint8_t> b, std::size_t at) {
  std::uint64_t v = 0;
  if (at + 8 <= b.size()) std::memcpy(&v, b.data() + at, 8);
  return v;
}

// Every line of a list that the reader accepted, read end to end.
void CheckLines(const lexra::TextLines& lines, std::size_t entries) {
  Check(lines.size() == entries);
  std::size_t total = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    Check(line.data() >= lines.data() && line.data() + line.size() < lines.data() + lines.bytes());
    Check(line.data()[line.size()] == '\0');
    total += line.size() + 1;
    Check(lines.LineAt(static_cast<std::size_t>(line.data() - lines.data())) == i);
  }
  Check(total == lines.bytes());
}

void FuzzFile(std::span<const std::uint8_t> bytes, bool checkHashes) {
  const lexra::PackedIdentity identity{Get64(bytes, 16), Get64(bytes, 24), Get64(bytes, 32), Get64(bytes, 40),
                                       Get64(bytes, 48)};
  lexra::TextLines words, meanings;
  const auto outcome = lexra::ParseDecodedCache(bytes, identity, words, meanings, checkHashes);
  if (outcome != lexra::CacheReadOutcome::Used) {
    Check(words.empty() && meanings.empty());
    return;
  }
  Check(words.size() == meanings.size());
  CheckLines(words, words.size());
  CheckLines(meanings, meanings.size());
}

// Lines of the input: each byte below 2 ends one, words and meanings
// alternating. Then the last two bytes say where to change the cache.
void FuzzRoundTrip(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return;
  const std::size_t where = bytes[bytes.size() - 2] | (std::size_t{bytes[bytes.size() - 1]} << 8);
  bytes = bytes.first(bytes.size() - 2);
  std::vector<std::string> words, meanings;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b < 2) {
      (words.size() == meanings.size() ? words : meanings).push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  meanings.resize(words.size());
  const auto w = lexra::TextLines::FromLines(words);
  const auto m = lexra::TextLines::FromLines(meanings);
  const lexra::PackedIdentity identity{bytes.size(), 2, 3, 4, 5};
  std::string cache = lexra::BuildDecodedCache(identity, w, m);
  const auto span = [&cache] {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(cache.data()), cache.size());
  };
  lexra::TextLines rw, rm;
  Check(lexra::ParseDecodedCache(span(), identity, rw, rm) == lexra::CacheReadOutcome::Used);
  Check(rw.size() == words.size() && rm.size() == meanings.size());
  for (std::size_t i = 0; i < words.size(); ++i) Check(rw[i] == words[i] && rm[i] == meanings[i]);

  // A change anywhere is seen; a cut too.
  const std::size_t at = where % cache.size();
  if (where & 0x8000) {
    cache.resize(at);
  } else {
    cache[at] = static_cast<char>(cache[at] ^ (1 + (where >> 12 & 7)));
  }
  Check(lexra::ParseDecodedCache(span(), identity, rw, rm) != lexra::CacheReadOutcome::Used);
  Check(rw.empty() && rm.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // A copy of its own size, so that the sanitizer sees any read past it.
  const std::vector<std::uint8_t> rest(data + 1, data + size);
  switch (data[0] % 3) {
    case 0:
      FuzzFile(rest, false);
      break;
    case 1:
      FuzzFile(rest, true);
      break;
    default:
      FuzzRoundTrip(rest);
      break;
  }
  return 0;
}
