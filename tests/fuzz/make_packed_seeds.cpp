// Writes the seed inputs of fuzz_packed_file into the directory given as
// the only argument: packed files, chunk sequences and texts made by the
// writer, each behind the mode byte the fuzzer expects.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/pack/packed_writer.h"

namespace pack = lexra::pack;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_packed_seeds <dir>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  int written = 0;
  const auto put = [&](char mode, const std::string& body) {
    const std::string name = "seed_" + std::to_string(written++);
    if (!pack::WriteBinaryFile(dir / name, std::string(1, mode) + body)) std::exit(1);
  };

  const std::vector<std::string> words = {"abandon", "", "abate", "abbey", "ab\nc"};
  const std::vector<std::string> meanings = {"kkt meninggalkan", "", "kkt mengurangi", "kb biara", "x"};
  const std::string wordsText = pack::JoinLines(words);
  const std::string meaningsText = pack::JoinLines(meanings);

  // Whole files: one chunk per block, many small chunks, a cut length T, empty blocks.
  put(0, pack::BuildPackedFile(wordsText, meaningsText, pack::DayCount(2024, 1, 2), 10));
  {
    const std::string w = pack::CompressBlock(wordsText, 5, 1);
    const std::string m = pack::CompressBlock(meaningsText, 9, 1);
    put(0,
        w + m +
            pack::Trailer(static_cast<std::uint32_t>(w.size()), static_cast<std::uint32_t>(m.size()), 1.0));
  }
  {
    std::string w = pack::CompressBlock(wordsText, 8, 1);
    w.replace(0, 4, std::string("\x0c\0\0\0", 4));
    const std::string m = pack::CompressBlock("m1\r\nm2\r\n", 3, 1);
    put(0,
        w + m + pack::Trailer(static_cast<std::uint32_t>(w.size()), static_cast<std::uint32_t>(m.size()), 0));
  }
  put(0, pack::BuildPackedFile("", "", 0.0, 1));
  // Long texts from short inputs, which make the loader's buffers grow: a
  // block claiming almost 4 GiB whose one chunk of 256 KiB of CRs (a line
  // per byte) is followed by one that does not decode; and honest blocks of
  // several full pieces, so the text and its line index grow a few times.
  {
    std::string w;
    pack::PutU32(w, 0xFFFFFF00u);
    w += pack::CompressChunk(std::string(pack::kMaxPieceSize, '\r'), 10);
    pack::PutU32(w, 16);
    w += std::string(16, '\xFF');
    const std::string m = pack::CompressBlock("m\r\n", pack::kMaxPieceSize, 10);
    put(0,
        w + m + pack::Trailer(static_cast<std::uint32_t>(w.size()), static_cast<std::uint32_t>(m.size()), 0));
  }
  {
    std::string words, meanings;
    while (words.size() + 6 <= 6 * pack::kMaxPieceSize) {
      words += "word\r\n";
      meanings += "m\r\n";
    }
    put(0, pack::BuildPackedFile(words, meanings, 0, 10));
    const std::string crs(6 * pack::kMaxPieceSize, '\r');
    put(0, pack::BuildPackedFile(crs, crs, 0, 10));
  }

  // Chunk sequences.
  put(1, pack::CompressChunk("hello\r\nworld\r\n", 10) + pack::CompressChunk(std::string(3000, 'a'), 1));
  put(1, pack::CompressChunk("a lone chunk", 1));

  // Texts to split.
  put(2, "\x05one\r\n\r\ntwo\r\nthree\nfour\rfive\r\r\n");
  put(2, std::string("\x02"
                     "ab\r\n\0cd",
                     8));
  put(2, "\x10" + std::string(40, 'x') + "\r\n" + std::string(20, 'y') + "\r\nz");
  return 0;
}
