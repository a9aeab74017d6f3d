// Loading a packed dictionary of 1,000,000 entries against the bare cost of
// decoding its chunks: the loader should add little beyond the decoder.
// The file is made once and kept in the temp directory between runs.
#include <benchmark/benchmark.h>
#include <ucl/ucl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/huge_pages.h"
#include "data/packed_file.h"
#include "data/ucl_chunk_reader.h"
#include "tools/pack/packed_writer.h"
#include "tools/pack/synthetic.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEntries = 1000000;
constexpr int kLevel = 4;

// LEXRA_BENCH_LOAD_DIR names a directory whose "DataEn.dat" is loaded
// instead (for instance the real dictionary, packed by lexra-pack).
const fs::path& BenchDir() {
  static const fs::path dir = [] {
    if (const char* given = std::getenv("LEXRA_BENCH_LOAD_DIR"); given != nullptr && *given != '\0') {
      return fs::path(given);
    }
    const fs::path d = fs::temp_directory_path() /
                       ("lexra_bench_load_" + std::to_string(kEntries) + "_l" + std::to_string(kLevel));
    fs::create_directories(d);
    const fs::path file = d / "DataEn.dat";
    if (!fs::exists(file)) {
      const auto dict = lexra::pack::MakeSyntheticDictionary(kEntries, 1);
      const std::string bytes = lexra::pack::BuildPackedFile(
          lexra::pack::JoinLines(dict.headwords), lexra::pack::JoinLines(dict.meanings), 0.0, kLevel);
      const fs::path tmp = d / "DataEn.dat.tmp";
      if (!lexra::pack::WriteBinaryFile(tmp, bytes)) std::abort();
      fs::rename(tmp, file);
    }
    return d;
  }();
  return dir;
}

std::vector<std::uint8_t> FileBytes() {
  std::ifstream in(BenchDir() / "DataEn.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The compressed chunks of both blocks.
std::vector<std::span<const std::uint8_t>> Chunks(const std::vector<std::uint8_t>& file) {
  const std::uint8_t* trailer = file.data() + file.size() - 16;
  const std::size_t s1 = U32(trailer);
  const std::size_t s2 = U32(trailer + 4);
  std::vector<std::span<const std::uint8_t>> chunks;
  for (auto [at, end] : {std::pair{std::size_t{0}, s1}, std::pair{s1, s1 + s2}}) {
    for (at += 4; at + 4 <= end;) {
      const std::size_t c = U32(file.data() + at);
      chunks.emplace_back(file.data() + at + 4, c);
      at += 4 + c;
    }
  }
  return chunks;
}

void BM_LoadPackedDataFile(benchmark::State& state) {
  const fs::path& dir = BenchDir();
  std::int64_t bytes = 0;
  std::int32_t entries = 0;
  for (auto _ : state) {
    auto sets = std::make_unique<lexra::DictionarySets>();
    const lexra::LoadResult r = lexra::LoadPackedDataFile(*sets, "DataEn.dat", dir);
    const bool synthetic = std::getenv("LEXRA_BENCH_LOAD_DIR") == nullptr;
    if (r.outcome != lexra::LoadOutcome::Loaded ||
        (synthetic && r.count != static_cast<std::int32_t>(kEntries))) {
      state.SkipWithError(r.detail.c_str());
      return;
    }
    bytes = static_cast<std::int64_t>(sets->EnglishSet.headwords.bytes() + sets->EnglishSet.meanings.bytes());
    entries = r.count;
    benchmark::DoNotOptimize(sets->EnglishSet.Count());
    // Freeing the sets is no part of loading (the program does it at exit).
    state.PauseTiming();
    sets.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadPackedDataFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same load through a warm decoded-data cache (data/decoded_cache.h):
// the cache file is mapped and checked (checksum, every line start)
// instead of decoding. Goal: under 25% of BM_LoadPackedDataFile.
void BM_LoadFromWarmCache(benchmark::State& state) {
  const fs::path& dir = BenchDir();
  const fs::path cacheDir = fs::temp_directory_path() / ("lexra_bench_load_cache_" + std::to_string(::getpid()));
  {
    lexra::DictionarySets sets;
    lexra::LoadPackedDataFile(sets, "DataEn.dat", dir, nullptr, cacheDir);  // writes the cache
  }
  std::int32_t entries = 0;
  for (auto _ : state) {
    auto sets = std::make_unique<lexra::DictionarySets>();
    const lexra::LoadResult r = lexra::LoadPackedDataFile(*sets, "DataEn.dat", dir, nullptr, cacheDir);
    if (r.outcome != lexra::LoadOutcome::Loaded) {
      state.SkipWithError(r.detail.c_str());
      break;
    }
    entries = r.count;
    benchmark::DoNotOptimize(sets->EnglishSet.Count());
    state.PauseTiming();
    sets.reset();
    state.ResumeTiming();
  }
  std::error_code ec;
  fs::remove_all(cacheDir, ec);
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadFromWarmCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDecode(benchmark::State& state) {
  const std::vector<std::uint8_t> file = FileBytes();
  const auto chunks = Chunks(file);
  if (ucl_init() != UCL_E_OK) {
    state.SkipWithError("ucl_init failed");
    return;
  }
  std::vector<std::uint8_t> scratch(lexra::kChunkWorkSize);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& chunk : chunks) {
      ucl_uint len = static_cast<ucl_uint>(scratch.size());
      if (ucl_nrv2e_decompress_safe_8(chunk.data(), static_cast<ucl_uint>(chunk.size()), scratch.data(), &len,
                                      nullptr) != UCL_E_OK) {
        state.SkipWithError("chunk does not decode");
        return;
      }
      bytes += len;
    }
    benchmark::DoNotOptimize(scratch.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["chunks"] = static_cast<double>(chunks.size());
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same decoding into one new buffer the size of the text, as a loader
// must: shows what fresh memory alone costs on top of BM_BareDecode.
void BM_DecodeIntoNewBuffer(benchmark::State& state) {
  const std::vector<std::uint8_t> file = FileBytes();
  const auto chunks = Chunks(file);
  if (ucl_init() != UCL_E_OK) {
    state.SkipWithError("ucl_init failed");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[chunks.size() * lexra::kChunkBlockSize]);
    lexra::detail::AdviseHugePages(out.get(), chunks.size() * lexra::kChunkBlockSize);
    std::size_t at = 0;
    for (const auto& chunk : chunks) {
      ucl_uint len = static_cast<ucl_uint>(lexra::kChunkBlockSize);
      if (ucl_nrv2e_decompress_safe_8(chunk.data(), static_cast<ucl_uint>(chunk.size()), out.get() + at, &len,
                                      nullptr) != UCL_E_OK) {
        state.SkipWithError("chunk does not decode");
        return;
      }
      at += len;
    }
    benchmark::DoNotOptimize(out.get());
  }
}
BENCHMARK(BM_DecodeIntoNewBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
