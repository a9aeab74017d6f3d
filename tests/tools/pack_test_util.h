// Helpers shared by the lexra-pack tests: gzip compression of fixtures and
// dictd fixtures; the scratch directory comes from support/scratch_dir.h.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"

namespace lexra::pack::testing {

// One gzip member holding `data`, as gzip and dictzip write it.
inline std::string Gzip(std::string_view data) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int r = deflate(&zs, Z_FINISH);
  deflateEnd(&zs);
  if (r != Z_STREAM_END) throw std::runtime_error("deflate failed");
  out.resize(zs.total_out);
  return out;
}

// The scratch directory and file writer every test shares.
using lexra::testing::ScratchDirTest;
using lexra::testing::WriteFile;

// Writes a dictd index and data pair for `entries` (headword, text) in
// order; the data is gzip-compressed when `gzip` is set.
struct DictdFixture {
  std::string index;
  std::string data;
};

inline std::string DictdNumber(std::uint64_t v) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[v % 64]);
    v /= 64;
  } while (v != 0);
  return out;
}

inline DictdFixture MakeDictd(const std::vector<std::pair<std::string, std::string>>& entries) {
  DictdFixture f;
  for (const auto& [headword, text] : entries) {
    f.index += headword + "\t" + DictdNumber(f.data.size()) + "\t" + DictdNumber(text.size()) + "\n";
    f.data += text;
  }
  return f;
}

}  // namespace lexra::pack::testing
