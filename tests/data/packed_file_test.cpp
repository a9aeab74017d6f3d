/*
 * Tests the packed dictionary data format from the bottom up: splitting decoded text into
 * zero-terminated lines, reading length-prefixed UCL chunks, choosing a dictionary set by file
 * name, and loading whole files. Inputs are built with the pack tool's writer helpers, so a file
 * is a word block, a meaning block and a trailer recording both block sizes and a date. Each block
 * starts with a 4-byte stated text length, followed by chunks that each carry their own 4-byte
 * length. Broken inputs are spliced together from these same pieces, and each failing file is also
 * decoded from memory, which must give the same outcome and detail.
 */
#include "data/packed_file.h"

#include <gtest/gtest.h>
#include <ucl/ucl.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/line_splitter.h"
#include "data/ucl_chunk_reader.h"
#include "support/scratch_dir.h"
#include "tools/pack/packed_writer.h"

namespace lexra {
namespace {

namespace fs = std::filesystem;
using lexra::testing::ScratchDir;
using lexra::testing::WriteFile;
using Lines = std::vector<std::string>;

// Views the string's bytes as unsigned bytes, the form the decoders take; nothing is copied, so
// the string must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Copies each line into a vector so that gtest can compare and print whole results.
Lines ToLines(const TextLines& lines) {
  Lines out;
  for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
  return out;
}

// Builds the exact buffer TextLines is expected to hold, with one zero byte after every line, so
// {"a", ""} becomes "a\0\0".
std::string JoinWithZeros(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out.push_back('\0');
  }
  return out;
}

// A block whose stated length is `t` while its chunks hold `text`.
std::string BlockWithLength(std::string_view text, std::uint32_t t,
                            std::size_t pieceSize = pack::kMaxPieceSize) {
  std::string block = pack::CompressBlock(text, pieceSize, 1);
  std::string head;
  pack::PutU32(head, t);
  // Drops the writer's own 4-byte length field at the start of the block and puts t in its place;
  // the chunks after it are unchanged.
  return head + block.substr(4);
}

// The trailer records both block sizes, so a reader can find where the word block ends and the
// meaning block begins.
std::string FileOfBlocks(const std::string& words, const std::string& meanings, double date = 0.0) {
  return words + meanings +
         pack::Trailer(static_cast<std::uint32_t>(words.size()), static_cast<std::uint32_t>(meanings.size()),
                       date);
}

// ---- Line splitting ----

struct SplitCase {
  const char* label;
  std::string text;
  // The lines Split should yield, without their line ends.
  Lines lines;
};

TEST(TextLinesSplit, LineRules_Table) {
  using namespace std::string_literals;
  // Worked case: in "a\r\r\nb" the first CR ends "a", then CR LF ends an empty line, and "b" runs
  // to the end of the text.
  const SplitCase cases[] = {
      {"empty line between CR LF lines is an entry", "one\r\n\r\ntwo\r\n", {"one", "", "two"}},
      {"lone LF is an ordinary character", "one\ntwo\r\n", {"one\ntwo"}},
      {"lone CR ends a line", "one\rtwo\r\n", {"one", "two"}},
      {"last line without a line end is an entry", "one\r\ntwo", {"one", "two"}},
      {"empty text", "", {}},
      {"one empty line", "\r\n", {""}},
      {"two empty lines", "\r\n\r\n", {"", ""}},
      {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"only the first LF after a CR belongs to the line end", "a\r\n\nb\r\n", {"a", "\nb"}},
      {"trailing lone LF stays in the line", "a\n", {"a\n"}},
      {"LF before CR LF", "a\n\r\n", {"a\n"}},
      {"zero byte at the start of a line ends the text", "a\r\n\0b\r\n"s, {"a"}},
      {"zero byte first ends the text at once", "\0abc\r\n"s, {}},
      {"zero byte inside a line ends the text there", "ab\0cd\r\nef\r\n"s, {"ab"}},
      {"zero byte right after a CR ends the text", "a\r\0\nb"s, {"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const TextLines lines = TextLines::Split(c.text);
    EXPECT_EQ(ToLines(lines), c.lines);
    // The buffer holds exactly the lines, each followed by one zero byte.
    const std::string expected = JoinWithZeros(c.lines);
    // The size must match exactly; for {"one", "", "two"} that is 3+1 + 0+1 + 3+1 = 9 bytes.
    ASSERT_EQ(lines.bytes(), expected.size());
    EXPECT_EQ(std::string(lines.data(), lines.bytes()), expected);
  }
}

TEST(LineSplitter, TextInPiecesOfAnySize_SplitsAsAWhole) {
  using namespace std::string_literals;
  // Long lines cross the sixteen-byte scan; CR LF pairs fall across pieces.
  const std::string texts[] = {
      "one\r\n\r\ntwo\r\nthree\nfour\rfive\r\r\n",
      "a\r\n" + std::string(40, 'x') + "\r\n" + std::string(17, 'y') + "\r\nlast",
      "ab\r\n\0cd\r\n"s,
      "\r\n\r\r\n\n\r",
      std::string(33, 'z') + "\r" + std::string(15, 'q') + "\r\n",
  };
  for (const auto& whole : texts) {
    // Splitting the whole text at once gives the reference answer for every piece size.
    const Lines expected = ToLines(TextLines::Split(whole));
    // Every piece size from 1 up to the whole length is tried, so each line end lands at every
    // possible position relative to a piece boundary.
    for (std::size_t piece = 1; piece <= whole.size(); ++piece) {
      SCOPED_TRACE("piece size " + std::to_string(piece));
      LineSplitter splitter;
      TextBuffer text;
      // When the piece size does not divide the length, the last piece is short; substr clamps it
      // to the bytes that remain.
      for (std::size_t at = 0; at < whole.size(); at += piece) {
        text.Append(std::string_view(whole).substr(at, piece));
        // Feed is given the whole buffer built so far, not just the new piece.
        splitter.Feed(text);
      }
      // Finish takes ownership of the buffer, which becomes the storage of the resulting lines.
      const TextLines lines = splitter.Finish(std::move(text));
      EXPECT_EQ(ToLines(lines), expected);
      EXPECT_EQ(std::string(lines.data(), lines.bytes()), JoinWithZeros(expected));
    }
  }
}

TEST(TextLinesSplit, CrLfNeverSurvivesBetweenLines) {
  // A whole-buffer scan must not match across a former line end.
  const TextLines lines = TextLines::Split("ab\r\ncd\r\n");
  const std::string_view all(lines.data(), lines.bytes());
  EXPECT_EQ(all.find('\r'), std::string_view::npos);
  EXPECT_EQ(all.find('\n'), std::string_view::npos);
  // The zero byte between "ab" and "cd" keeps a search for "bc" from matching across the former
  // line end.
  EXPECT_EQ(all.find("bc"), std::string_view::npos);
}

// ---- UclChunkReader ----

std::string Source(const std::vector<std::string>& pieces) {
  // Each piece becomes one chunk with its own length prefix; the result is a bare chunk stream
  // with no block header.
  std::string out;
  for (const auto& p : pieces) out += pack::CompressChunk(p, 1);
  return out;
}

// Cycles through 23 characters starting at first, so Pattern(3, 'a') is "abc"; each byte depends
// on its position, which exposes misplaced bytes.
std::string Pattern(std::size_t n, char first) {
  std::string s(n, first);
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(first + i % 23);
  return s;
}

TEST(UclChunkReader, ReadSpanningTwoChunks_DeliversTailThenHead) {
  const std::string a = Pattern(1000, 'a');
  const std::string b = Pattern(1000, 'A');
  const std::string src = Source({a, b});
  auto reader = UclChunkReader::Create(Bytes(src));
  ASSERT_NE(reader, nullptr);
  std::string buf(900, '\0');
  // 900 of the first chunk's 1000 bytes are read, leaving 100 of them still pending.
  ASSERT_EQ(reader->read(buf.data(), 900), 900);
  EXPECT_EQ(buf, a.substr(0, 900));
  buf.assign(200, '\0');
  ASSERT_EQ(reader->read(buf.data(), 200), 200);
  // The second read takes the 100 leftover bytes of a, then the first 100 bytes of b.
  EXPECT_EQ(buf, a.substr(900) + b.substr(0, 100));
}

TEST(UclChunkReader, ZeroBytesAndEndOfData) {
  const std::string a = Pattern(300, 'a');
  const std::string src = Source({a});
  auto reader = UclChunkReader::Create(Bytes(src));
  ASSERT_NE(reader, nullptr);
  std::string buf(1000, '\0');
  EXPECT_EQ(reader->read(buf.data(), 0), 0);
  // Only 300 bytes exist, so a 1000-byte read returns 300; a later read returns 0.
  EXPECT_EQ(reader->read(buf.data(), 1000), 300);  // fewer than asked at the end
  EXPECT_EQ(buf.substr(0, 300), a);
  EXPECT_EQ(reader->read(buf.data(), 10), 0);
  // Up to 3 stray bytes after the last chunk are no chunk length: the end.
  const std::string withTail = src + "xyz";
  auto reader2 = UclChunkReader::Create(Bytes(withTail));
  EXPECT_EQ(reader2->read(buf.data(), 1000), 300);
}

TEST(UclChunkReader, LargestChunk_DecodesInPlace) {
  // Incompressible text makes the largest chunks a writer can produce.
  std::mt19937 rng(7);
  std::string text(kChunkBlockSize, '\0');
  for (auto& c : text) c = static_cast<char>(rng());
  const std::string src = pack::CompressChunk(text, 10);
  // Both bounds are asserted, so the case is truly a chunk larger than its text yet still within
  // the work size.
  ASSERT_GT(src.size() - 4, kChunkBlockSize);
  ASSERT_LE(src.size() - 4, kChunkWorkSize);
  auto reader = UclChunkReader::Create(Bytes(src));
  std::string buf(kChunkBlockSize, '\0');
  ASSERT_EQ(reader->read(buf.data(), buf.size()), static_cast<long>(kChunkBlockSize));
  EXPECT_EQ(buf, text);
}

// A chunk the writer refuses to make: more text than one piece may hold.
std::string OversizedChunk() {
  // One byte more text than a single piece may hold.
  const std::string text(kChunkBlockSize + 1, 'x');
  // The output buffer is given generous room beyond the text size for incompressible growth.
  std::string out(text.size() + text.size() / 8 + 256, '\0');
  ucl_uint len = static_cast<ucl_uint>(out.size());
  // The UCL library must be initialised before its compressor is called.
  EXPECT_EQ(ucl_init(), UCL_E_OK);
  // Compresses directly with the UCL library, because the pack writer refuses to make a chunk this
  // large.
  EXPECT_EQ(
      ucl_nrv2e_99_compress(reinterpret_cast<const ucl_bytep>(text.data()), text.size(),
                            reinterpret_cast<ucl_bytep>(out.data()), &len, nullptr, 1, nullptr, nullptr),
      UCL_E_OK);
  out.resize(len);
  std::string chunk;
  // Prefixes the compressed length, just as a writer-made chunk has.
  pack::PutU32(chunk, len);
  return chunk + out;
}

// A length field of c followed by c raw fill bytes, which are not compressor output.
std::string ChunkOfLength(std::uint32_t c, char fill) {
  std::string s;
  pack::PutU32(s, c);
  return s + std::string(c, fill);
}

// A chunk of random, incompressible text.
std::string Noise(std::size_t n) {
  // The fixed seed gives the same bytes on every run.
  std::mt19937 rng(11);
  std::string text(n, '\0');
  for (auto& c : text) c = static_cast<char>(rng());
  return pack::CompressChunk(text, 1);
}

// A chunk whose last `drop` compressed bytes are missing, its length field saying so.
std::string TruncatedChunk(const std::string& piece, std::uint32_t drop) {
  const std::string chunk = pack::CompressChunk(piece, 1);
  // For a chunk of 4 + N bytes this gives c = N - drop, so the length field agrees with the bytes
  // that follow and only the decoder can notice the cut.
  const auto c = static_cast<std::uint32_t>(chunk.size() - 4 - drop);
  std::string out;
  pack::PutU32(out, c);
  return out + chunk.substr(4, c);
}

struct BadSource {
  const char* label;
  std::string source;
  // A substring expected in Failure(); an empty string matches any message, so such cases check
  // only the -1.
  const char* failure;
};

TEST(UclChunkReader, BadChunks_ReturnMinusOne) {
  const std::string good = Source({Pattern(500, 'a')});
  const BadSource cases[] = {
      {"chunk length 295,169", ChunkOfLength(295169, 'x'), "exceeds"},
      {"chunk cut short by the end of the source", ChunkOfLength(100, 'x').substr(0, 50), "cut short"},
      {"bytes that do not decode", ChunkOfLength(10, '\xFF'), "overrun"},
      {"compressed data cut short", TruncatedChunk(Pattern(500, 'a'), 3), ""},
      {"chunk decodes to more than 262,144 bytes", OversizedChunk(), "more than"},
      {"a good chunk, then a bad one", good + ChunkOfLength(10, '\xFF'), "overrun"},
      // Far from the end of the source a chunk decodes where it lies, the
      // bytes after it standing in for the zeroed slack.
      {"bytes that do not decode, far from the end", ChunkOfLength(10, '\xFF') + Noise(1000), "overrun"},
      {"compressed data cut short, far from the end", TruncatedChunk(Pattern(500, 'a'), 3) + Noise(1000), ""},
      {"oversized chunk, far from the end", OversizedChunk() + Noise(1000), "more than"},
  };
  // A small read goes through the work buffer; a read with room for a whole
  // piece has chunks decoded straight into the caller's buffer.
  for (const std::size_t n : {std::size_t{1000}, 2 * kChunkBlockSize}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.label) + ", read of " + std::to_string(n));
      auto reader = UclChunkReader::Create(Bytes(c.source));
      ASSERT_NE(reader, nullptr);
      std::vector<char> buf(n);
      EXPECT_EQ(reader->read(buf.data(), n), -1);
      // find("") always succeeds, so for the cases with no failure text only the return value is
      // checked.
      EXPECT_NE(reader->Failure().find(c.failure), std::string::npos) << reader->Failure();
      EXPECT_EQ(reader->read(buf.data(), 1), -1);  // stays failed
    }
  }
}

// ---- Set choice and outcome names ----

TEST(ChooseSet, ComparesNamesLowerCasedInAsciiOnly) {
  // Only the bare file name matches, compared after ASCII lower-casing; a trailing space, a
  // directory part, an unknown name or an empty name gives nullptr.
  DictionarySets sets;
  EXPECT_EQ(ChooseSet(sets, "DataEn.dat"), &sets.EnglishSet);
  EXPECT_EQ(ChooseSet(sets, "DATAEN.DAT"), &sets.EnglishSet);
  EXPECT_EQ(ChooseSet(sets, "dataid.dat"), &sets.IndonesianSet);
  EXPECT_EQ(ChooseSet(sets, "DataPr.DAT"), &sets.PhraseSet);
  EXPECT_EQ(ChooseSet(sets, "DataXx.dat"), nullptr);
  EXPECT_EQ(ChooseSet(sets, "DataEn.dat "), nullptr);
  EXPECT_EQ(ChooseSet(sets, "dir/DataEn.dat"), nullptr);
  EXPECT_EQ(ChooseSet(sets, ""), nullptr);
}

TEST(DescribeOutcome, ShortWordsForTheStatusLine) {
  EXPECT_STREQ(DescribeOutcome(LoadOutcome::NotLoaded), "not loaded");
  EXPECT_STREQ(DescribeOutcome(LoadOutcome::Loaded), "loaded");
  EXPECT_STREQ(DescribeOutcome(LoadOutcome::Missing), "missing");
  EXPECT_STREQ(DescribeOutcome(LoadOutcome::Unreadable), "unreadable");
  EXPECT_STREQ(DescribeOutcome(LoadOutcome::Corrupt), "corrupt");
  EXPECT_STREQ(DescribeOutcome(LoadOutcome::UnknownName), "unknown name");
  EXPECT_STREQ(DescribeOutcome(LoadOutcome::Cancelled), "cancelled");
}

// ---- Loading ----

const Lines kWords = {"abandon", "", "abate", "abbey"};
// The empty line is kept as an entry in both lists, so four headwords pair with four meanings.
const Lines kMeanings = {"kkt meninggalkan", "", "kkt mengurangi", "kb biara"};

TEST(LoadPackedDataFile, GoodFile_FillsTheChosenSetAndNoOther) {
  ScratchDir dir;
  WriteFile(dir / "DataEn.dat",
            pack::BuildPackedFile(pack::JoinLines(kWords), pack::JoinLines(kMeanings), 0.0, 1));
  DictionarySets sets;
  const LoadResult r = LoadPackedDataFile(sets, "DataEn.dat", dir.path());
  EXPECT_EQ(r.name, "DataEn.dat");
  EXPECT_EQ(r.outcome, LoadOutcome::Loaded);
  // The count includes the empty entry.
  EXPECT_EQ(r.count, 4);
  ASSERT_EQ(sets.EnglishSet.Count(), 4);
  EXPECT_EQ(ToLines(sets.EnglishSet.headwords), kWords);
  EXPECT_EQ(ToLines(sets.EnglishSet.meanings), kMeanings);
  // Index 3 is the fourth entry, which sits after the empty one.
  EXPECT_EQ(sets.EnglishSet.Headword(3), "abbey");
  EXPECT_EQ(sets.EnglishSet.Meaning(3), "kb biara");
  // A lookup made before the other files are loaded sees empty sets.
  EXPECT_EQ(sets.IndonesianSet.Count(), 0);
  EXPECT_EQ(sets.PhraseSet.Count(), 0);
  EXPECT_TRUE(sets.IndonesianSet.headwords.empty());
}

TEST(LoadPackedDataFile, NameInCapitals_FillsEnglishSet) {
  ScratchDir dir;
  WriteFile(dir / "DATAEN.DAT",
            pack::BuildPackedFile(pack::JoinLines(kWords), pack::JoinLines(kMeanings), 0.0, 1));
  DictionarySets sets;
  EXPECT_EQ(LoadPackedDataFile(sets, "DATAEN.DAT", dir.path()).outcome, LoadOutcome::Loaded);
  EXPECT_EQ(sets.EnglishSet.Count(), 4);
}

TEST(LoadPackedDataFile, OtherName_DecodesButFillsNoSet) {
  ScratchDir dir;
  WriteFile(dir / "Other.dat",
            pack::BuildPackedFile(pack::JoinLines(kWords), pack::JoinLines(kMeanings), 0.0, 1));
  DictionarySets sets;
  const LoadResult r = LoadPackedDataFile(sets, "Other.dat", dir.path());
  EXPECT_EQ(r.outcome, LoadOutcome::UnknownName);
  // The file still decodes fully, so the count is 4 even though no set receives the entries.
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(sets.EnglishSet.Count(), 0);
  EXPECT_EQ(sets.IndonesianSet.Count(), 0);
  EXPECT_EQ(sets.PhraseSet.Count(), 0);
}

TEST(DecodePackedBytes, TextSpreadOverManyChunks_ReadsBack) {
  Lines words;
  Lines meanings;
  for (int i = 0; i < 300; ++i) {
    words.push_back("word" + std::to_string(i));
    meanings.push_back("kb meaning number " + std::to_string(i));
  }
  // Odd piece sizes put line ends, and the CR LF pairs themselves, across chunks.
  const std::string file = FileOfBlocks(pack::CompressBlock(pack::JoinLines(words), 7, 1),
                                        pack::CompressBlock(pack::JoinLines(meanings), 13, 1));
  TextLines h;
  TextLines m;
  const LoadResult r = DecodePackedBytes(Bytes(file), h, m);
  ASSERT_EQ(r.outcome, LoadOutcome::Loaded) << r.detail;
  EXPECT_EQ(ToLines(h), words);
  EXPECT_EQ(ToLines(m), meanings);
}

TEST(DecodePackedBytes, TSmallerThanText_CutsTheTextAtT) {
  // "one\r\ntwo\r\nthree\r\n": T = 6 keeps "one\r\nt"; "three" is gone.
  const std::string words = BlockWithLength("one\r\ntwo\r\nthree\r\n", 6, 4);
  // With T = 5, "m1\r\nm" remains, which gives the lines "m1" and "m".
  const std::string meanings = BlockWithLength("m1\r\nm2\r\nm3\r\n", 5, 4);
  TextLines h;
  TextLines m;
  const LoadResult r = DecodePackedBytes(Bytes(FileOfBlocks(words, meanings)), h, m);
  ASSERT_EQ(r.outcome, LoadOutcome::Loaded) << r.detail;
  EXPECT_EQ(ToLines(h), (Lines{"one", "t"}));
  EXPECT_EQ(ToLines(m), (Lines{"m1", "m"}));
}

TEST(DecodePackedBytes, BothBlocksEmpty_LoadsNoEntries) {
  // Two empty texts still make a valid file, with zero entries.
  const std::string file = pack::BuildPackedFile("", "", 0.0, 1);
  TextLines h;
  TextLines m;
  const LoadResult r = DecodePackedBytes(Bytes(file), h, m);
  EXPECT_EQ(r.outcome, LoadOutcome::Loaded);
  EXPECT_EQ(r.count, 0);
}

TEST(DecodePackedBytes, Cancelled_KeepsNothing) {
  const std::string file = pack::BuildPackedFile(pack::JoinLines(kWords), pack::JoinLines(kMeanings), 0.0, 1);
  // Cancellation is requested before the call, so the result must be Cancelled with both outputs
  // left empty.
  std::atomic<bool> cancel{true};
  TextLines h;
  TextLines m;
  const LoadResult r = DecodePackedBytes(Bytes(file), h, m, &cancel);
  EXPECT_EQ(r.outcome, LoadOutcome::Cancelled);
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(h.empty());
  EXPECT_TRUE(m.empty());
}

struct BadFile {
  const char* label;
  // Produces the file's bytes when called.
  std::function<std::string()> bytes;  // nullptr: no file at all
  LoadOutcome outcome;
  // A substring expected in the load result's detail.
  std::string detail;
};

TEST(LoadPackedDataFile, BadFiles_LeaveTheSetEmpty) {
  const std::string wordsText = pack::JoinLines(kWords);
  const std::string meaningsText = pack::JoinLines(kMeanings);
  const std::string good = pack::BuildPackedFile(wordsText, meaningsText, 0.0, 1);
  const std::string goodWords = pack::CompressBlock(wordsText, pack::kMaxPieceSize, 1);
  const std::string goodMeanings = pack::CompressBlock(meaningsText, pack::kMaxPieceSize, 1);
  // A block stating 30 bytes of text, made of three 10-byte chunks; the chunk numbered bad is
  // replaced with 8 raw 0xFF bytes, and messages count chunks from 1.
  const auto withBadChunk = [&](int bad) {
    std::string block;
    pack::PutU32(block, 30);
    for (int i = 1; i <= 3; ++i)
      block += i == bad ? ChunkOfLength(8, '\xFF') : pack::CompressChunk("0123456789", 1);
    return FileOfBlocks(block, goodMeanings);
  };
  const BadFile cases[] = {
      {"missing file", nullptr, LoadOutcome::Missing, "missing"},
      {"empty file", [] { return std::string(); }, LoadOutcome::Corrupt, "corrupt: empty file"},
      {"shorter than 16 bytes", [] { return std::string(15, '\0'); }, LoadOutcome::Corrupt,
       "16-byte trailer"},
      {"truncated file", [&] { return good.substr(0, good.size() - 20); }, LoadOutcome::Corrupt, "corrupt"},
      {"trailer past the end",
       [&] {
         // Both blocks are written unchanged, but the trailer claims a meaning block one byte
         // longer, so the blocks would run into the trailer.
         return FileOfBlocks(goodWords, goodMeanings).substr(0, good.size() - 16) +
                pack::Trailer(static_cast<std::uint32_t>(goodWords.size()),
                              static_cast<std::uint32_t>(goodMeanings.size() + 1), 0);
       },
       LoadOutcome::Corrupt, "run past the end"},
      {"huge S1 and S2 (sum overflows 32 bits)",
       [&] { return good.substr(0, good.size() - 16) + pack::Trailer(0xFFFFFFF0u, 0x20u, 0); },
       LoadOutcome::Corrupt, "run past the end"},
      {"huge T", [&] { return FileOfBlocks(BlockWithLength(wordsText, 0xFFFFFFF0u), goodMeanings); },
       LoadOutcome::Corrupt, "holds " + std::to_string(wordsText.size()) + " of its 4294967280 bytes"},
      {"text shorter than T in the meaning block",
       [&] {
         // The meaning block states one byte more than its chunks hold.
         return FileOfBlocks(
             goodWords, BlockWithLength(meaningsText, static_cast<std::uint32_t>(meaningsText.size() + 1)));
       },
       LoadOutcome::Corrupt, "meaning block holds"},
      {"corrupt first chunk", [&] { return withBadChunk(1); }, LoadOutcome::Corrupt,
       "word block chunk 1 does not decode"},
      {"corrupt third chunk", [&] { return withBadChunk(3); }, LoadOutcome::Corrupt,
       "word block chunk 3 does not decode"},
      {"chunk length 295,169",
       [&] {
         std::string block;
         // The word block states 10 bytes, then its first chunk claims 295,169 bytes.
         pack::PutU32(block, 10);
         return FileOfBlocks(block + ChunkOfLength(295169, 'x'), goodMeanings);
       },
       LoadOutcome::Corrupt, "exceeds 295168"},
      {"word block shorter than its length field", [&] { return FileOfBlocks("ab", goodMeanings); },
       LoadOutcome::Corrupt, "shorter than its 4-byte length"},
      {"unequal line counts",
       [&] {
         return pack::BuildPackedFile(wordsText, pack::JoinLines({"a", "b"}), 0.0, 1);
       },
       LoadOutcome::Corrupt, "4 headwords but 2 meanings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir dir;
    // For the missing-file case the bytes stay empty and no file is written.
    const std::string bytes = c.bytes ? c.bytes() : std::string();
    if (c.bytes) WriteFile(dir / "DataEn.dat", bytes);
    DictionarySets sets;
    const LoadResult r = LoadPackedDataFile(sets, "DataEn.dat", dir.path());
    if (c.bytes) {  // read from memory, the same bytes fail the same way
      TextLines h;
      TextLines m;
      const LoadResult inMemory = DecodePackedBytes(Bytes(bytes), h, m);
      EXPECT_EQ(inMemory.outcome, r.outcome);
      EXPECT_EQ(inMemory.detail, r.detail);
    }
    EXPECT_EQ(r.outcome, c.outcome) << r.detail;
    EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
    // Every failure leaves the count at zero and the English set untouched.
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(sets.EnglishSet.Count(), 0);
    EXPECT_TRUE(sets.EnglishSet.headwords.empty());
    EXPECT_TRUE(sets.EnglishSet.meanings.empty());
  }
}

TEST(ReadPackedFile, Directory_IsUnreadable) {
  ScratchDir dir;
  // A directory with the data file's name exists but cannot be read as a file, so the outcome is
  // Unreadable rather than Missing.
  fs::create_directory(dir.path() / "DataEn.dat");
  TextLines h;
  TextLines m;
  const LoadResult r = ReadPackedFile(dir.path() / "DataEn.dat", h, m);
  EXPECT_EQ(r.outcome, LoadOutcome::Unreadable);
  // The name is the last part of the path, not the full path.
  EXPECT_EQ(r.name, "DataEn.dat");
}

TEST(ReadPackedDataDate, ReadsTheTrailerDate) {
  ScratchDir dir;
  const double date = pack::DayCount(2024, 3, 15, 0.5);
  WriteFile(dir / "DataId.dat", pack::BuildPackedFile("a\r\n", "b\r\n", date, 1));
  // 15 bytes cannot hold the 16-byte trailer, so no date is read.
  WriteFile(dir / "Short.dat", std::string(15, 'x'));
  EXPECT_EQ(ReadPackedDataDate("DataId.dat", dir.path()), date);
  EXPECT_EQ(ReadPackedDataDate("Short.dat", dir.path()), std::nullopt);
  // No such file was written, so the result is nullopt as well.
  EXPECT_EQ(ReadPackedDataDate("DataPr.dat", dir.path()), std::nullopt);
}

}  // namespace
}  // namespace lexra
