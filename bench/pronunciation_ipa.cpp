// The IPA Lexra shows for each word of a list (one a line, UTF-8), with
// what eSpeak NG gave before the dictionary notation, and what it costs:
// loading eSpeak NG (library, data, British voice) once, then the IPA of
// each word (median and worst over the list, each word asked afresh).
// bench/pronunciation_ipa.sh runs it on bench/data/misleading-spellings-100.txt.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "data/charset.h"
#include "speech/espeak.h"
#include "speech/pronunciation.h"

namespace {
double Ms(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WORDS.txt\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) words.push_back(line);

  const auto start = std::chrono::steady_clock::now();
  if (lexra::Espeak::Instance().Load() != lexra::EspeakStatus::Ready) {
    std::fprintf(stderr, "eSpeak NG is not available\n");
    return 1;
  }
  const double loadMs = Ms(start);
  std::vector<double> times;
  for (const std::string& word : words) {
    const std::string cp1252 = lexra::Utf8ToCp1252(word);
    const auto t = std::chrono::steady_clock::now();
    const std::optional<std::string> ipa = lexra::HeadwordPronunciation(cp1252, lexra::FoundLanguage::English);
    times.push_back(Ms(t));
    const std::string raw = lexra::Espeak::Instance().RawIpa(word, lexra::SpeechLanguage::English);
    std::printf("%s\t%s\t%s\n", word.c_str(), ipa ? ipa->c_str() : "-", raw.c_str());
  }
  std::sort(times.begin(), times.end());
  std::fprintf(stderr, "load_ms %.1f ipa_median_ms %.3f ipa_max_ms %.3f words %zu\n", loadMs,
               times.empty() ? 0.0 : times[times.size() / 2], times.empty() ? 0.0 : times.back(), times.size());
  return 0;
}
