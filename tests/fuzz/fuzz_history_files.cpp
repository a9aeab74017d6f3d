// Fuzzes the reading of the history and study-list files over arbitrary
// bytes: a text that reads is written back to the same text once
// normalised, and reads again to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "history/history_files.h"
#include "history/study_export.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first byte picks the file; the rest is its text, with the header
  // put in front half of the time so that the records are reached.
  if (text.empty()) return 0;
  const bool study = (text[0] & 1) != 0;
  std::string body(text.substr(1));
  if ((text[0] & 2) != 0)
    body = std::string(study ? lexra::kStudyHeader : lexra::kHistoryHeader) + "\r\n" + body;

  std::size_t badLine = 0;
  if (study) {
    const auto words = lexra::ParseStudyText(body, &badLine);
    if (!words) return 0;
    const std::string written = lexra::StudyFileText(*words);
    const auto again = lexra::ParseStudyText(written);
    Require(again && *again == *words);
    Require(lexra::StudyFileText(*again) == written);
    // The exports take any words.
    (void)lexra::StudyWordsTsv(*words);
    (void)lexra::StudyWordsCsv(*words);
  } else {
    const auto entries = lexra::ParseHistoryText(body, &badLine);
    if (!entries) return 0;
    const std::string written = lexra::HistoryFileText(*entries);
    const auto again = lexra::ParseHistoryText(written);
    Require(again && *again == *entries);
    Require(lexra::HistoryFileText(*again) == written);
    lexra::LookupHistory history(*entries);
    Require(history.Size() <= lexra::kHistoryLimit);
    while (history.Back()) {
    }
    Require(history.Cursor() == 0);
  }
  return 0;
}
