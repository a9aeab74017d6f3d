/*
 * Builds the bytes of a packed dictionary file and writes them to disk. BuildPackedFile passes
 * each text to CompressBlock, which cuts it into pieces for CompressChunk, then appends the
 * 16-byte trailer from Trailer. All integers are written low byte first. UCL is initialised once
 * per process before the first chunk is compressed, and JoinLines and DayCount prepare a block's
 * text and the trailer's date for callers.
 */
#include "tools/pack/packed_writer.h"

#include <ucl/ucl.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace lexra::pack {
namespace {

// The result of ucl_init is kept, so after one failure every later call throws again without
// retrying.
void EnsureUclInitialised() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = ucl_init() == UCL_E_OK; });
  if (!ok) throw std::runtime_error("UCL initialisation failed");
}

}  // namespace

void PutU32(std::string& out, std::uint32_t value) {
  // Low byte first: 0x01020304 appends 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::size_t total = 0;
  // Two extra bytes per line for CR LF make the reserve cover the whole result; an empty vector
  // gives an empty string.
  for (const auto& line : lines) total += line.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string CompressChunk(std::string_view piece, int level) {
  EnsureUclInitialised();
  if (piece.size() > kMaxPieceSize) throw std::runtime_error("piece larger than 262144 bytes");
  // Four bytes for the length prefix, then the piece plus an eighth plus 256, leaving room for
  // data that grows when compressed.
  std::string out(4 + piece.size() + piece.size() / 8 + 256, '\0');
  ucl_uint outLen = static_cast<ucl_uint>(out.size() - 4);
  const int r = ucl_nrv2e_99_compress(reinterpret_cast<const ucl_bytep>(piece.data()),
                                      static_cast<ucl_uint>(piece.size()),
                                      reinterpret_cast<ucl_bytep>(out.data() + 4), &outLen, nullptr,
                                      level, nullptr, nullptr);
  if (r != UCL_E_OK) throw std::runtime_error("UCL compression failed");
  // The compressed length is only known after compression, so the prefix is filled in last, in the
  // same byte order as PutU32.
  out.resize(4 + outLen);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((outLen >> (8 * i)) & 0xFF);
  return out;
}

std::string CompressBlock(std::string_view text, std::size_t pieceSize, int level) {
  if (pieceSize == 0 || pieceSize > kMaxPieceSize) throw std::runtime_error("bad piece size");
  std::string out;
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  // A 600000-byte text in 262144-byte pieces gives chunks of 262144, 262144 and 75712 bytes; empty
  // text gives only the 4-byte header.
  for (std::size_t at = 0; at < text.size(); at += pieceSize) {
    out += CompressChunk(text.substr(at, pieceSize), level);
  }
  return out;
}

std::string Trailer(std::uint32_t wordBlockSize, std::uint32_t meaningBlockSize, double date) {
  std::string out;
  PutU32(out, wordBlockSize);
  PutU32(out, meaningBlockSize);
  const auto bits = std::bit_cast<std::uint64_t>(date);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  return out;
}

std::string BuildPackedFile(std::string_view headwordsText, std::string_view meaningsText, double date,
                            int level, std::string_view sources) {
  std::string words = CompressBlock(headwordsText, kMaxPieceSize, level);
  std::string meanings = CompressBlock(meaningsText, kMaxPieceSize, level);
  // Only the word and meaning block sizes go into the trailer; the source block's size is not
  // recorded.
  std::string sourceBlock = sources.empty() ? std::string() : CompressBlock(sources, kMaxPieceSize, level);
  std::string out;
  out.reserve(words.size() + meanings.size() + sourceBlock.size() + 16);
  out += words;
  out += meanings;
  out += sourceBlock;
  out += Trailer(static_cast<std::uint32_t>(words.size()), static_cast<std::uint32_t>(meanings.size()), date);
  return out;
}

double DayCount(int year, int month, int day, double fraction) {
  // Days from 1 January of year 1 to the given date, proleptic Gregorian,
  // counted so that 1 January of year 1 is day 1.
  const int y = month <= 2 ? year - 1 : year;
  const int m = month <= 2 ? month + 12 : month;
  // Counting years from March keeps the leap day at the end of the year.
  const long long days = 365LL * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + day - 306;
  return static_cast<double>(days) + fraction;
}

bool WriteBinaryFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check lets an error from the final flush show in the returned state.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace lexra::pack
