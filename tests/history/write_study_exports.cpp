// Writes the two exports of 1,000 awkward study words into DIR, with
// words.json: each word's headword, translation and direction as the
// Windows-1252 text stands for them (in UTF-8), for check_study_exports.py
// to compare with what a CSV reader reads back.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/charset.h"
#include "history/study_export.h"

namespace {

std::string Json(const std::string& utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_study_exports DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // Pieces that break naive importers, combined differently in each word.
  const std::vector<std::string> pieces = {
      "air",  "\t",        "\"",   "\"\"",     ",", ";",    "\r\n", "\n", "\r",  "#",    " ",    "caf\xE9",
      "\x80", "\x93x\x94", "\x9C", "\xFF\xFE", "'", "=1+2", "\\",   "|",  "kb.", "-kan", "\xA0", "\x81",
  };
  std::vector<lexra::StudyWord> words;
  std::string json = "[\n";
  for (std::size_t i = 0; i < 1000; ++i) {
    std::string headword =
        pieces[i % pieces.size()] + "w" + std::to_string(i) + pieces[(i / 3) % pieces.size()];
    std::string translation;
    for (std::size_t k = 0; k < i % 7; ++k) translation += pieces[(i * 7 + k * 5) % pieces.size()] + "m";
    if (i % 11 == 0) translation.clear();
    const auto language = i % 2 == 0 ? lexra::FoundLanguage::English : lexra::FoundLanguage::Indonesian;
    words.push_back({headword, language, translation, static_cast<std::int64_t>(i)});
    json += std::string(i == 0 ? "" : ",\n") + "[" + Json(lexra::Cp1252ToUtf8(headword)) + ", " +
            Json(lexra::Cp1252ToUtf8(translation)) + ", \"" +
            std::string(lexra::StudyDirectionName(language)) + "\"]";
  }
  json += "\n]\n";
  const bool ok = Write(dir / "words.json", json) && Write(dir / "study.txt", lexra::StudyWordsTsv(words)) &&
                  Write(dir / "study.csv", lexra::StudyWordsCsv(words));
  return ok ? 0 : 1;
}
