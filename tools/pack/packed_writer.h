// Writing packed dictionary files (the program itself only reads them).
// The format is described in docs/packed-format.md.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexra::pack {

// Largest piece of text one chunk may hold.
constexpr std::size_t kMaxPieceSize = 262144;

// Joins lines into a block text, each line followed by CR LF. Lines must
// not hold CR, LF or zero bytes (the caller cleans them).
std::string JoinLines(const std::vector<std::string>& lines);

// Compresses one block: the 4-byte length T of `text`, then one chunk per
// piece of at most `pieceSize` bytes (4-byte compressed length, then UCL
// NRV2E data). `level` is UCL's 1 (fast) to 10 (smallest). Throws
// std::runtime_error if UCL fails or pieceSize is 0 or above kMaxPieceSize.
std::string CompressBlock(std::string_view text, std::size_t pieceSize = kMaxPieceSize, int level = 10);

// One chunk as CompressBlock writes it: 4-byte length, compressed bytes.
std::string CompressChunk(std::string_view piece, int level = 10);

// A whole file: word block, meaning block, 16-byte trailer (S1, S2, date).
// Non-empty `sources` (one byte per entry, see docs/packed-format.md) adds
// the optional source block between the meaning block and the trailer.
std::string BuildPackedFile(std::string_view headwordsText, std::string_view meaningsText, double date,
                            int level = 10, std::string_view sources = {});

// The trailer alone, for tests that assemble files by hand.
std::string Trailer(std::uint32_t wordBlockSize, std::uint32_t meaningBlockSize, double date);

// The day count of a date: 1.0 is 1 January of year 1 (proleptic
// Gregorian), the fraction the time of day.
double DayCount(int year, int month, int day, double fraction = 0.0);

// Appends `value` as 4 little-endian bytes.
void PutU32(std::string& out, std::uint32_t value);

// Writes a file whole; false on any failure.
bool WriteBinaryFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace lexra::pack
