#include "tools/lookup/lookup_cli.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "data/charset.h"
#include "data/dictionary_set.h"
#include "data/packed_file.h"
#include "lookup/lookup_direction.h"
#include "lookup/memory_rich_text_view.h"
#include "lookup/memory_views.h"
#include "lookup/word_lookup.h"
#include "settings/settings_file.h"

namespace lexra {
namespace {

constexpr const char* kUsage =
    "usage: lexra-lookup [options] [--] WORD...\n"
    "Looks WORD up as Lexra does for a typed word, with the data files, user word\n"
    "files and Lexra.ini of the current directory. Several WORDs are joined by spaces.\n"
    "  --direction auto|en-id|id-en   direction (default: \"Language\" of Lexra.ini)\n"
    "  --phrases                      search phrases too (as with the phrase panel shown)\n"
    "  --compact                      compact mode: first match only, no phrases\n"
    "  --before N, --after N          neighbours shown around a match (0-100)\n"
    "  --max-contain N                most related entries (1-100)\n"
    "  --clean, --no-clean            keep only letters and spaces of WORD, or not\n"
    "  --json                         print one JSON object instead of text\n"
    "  --help                         print this help\n"
    "Exit status: 0 found, 1 not found, 2 bad usage.\n";

struct Options {
  std::optional<LookupDirection> direction;
  bool phrases = false;
  bool compact = false;
  std::optional<std::uint16_t> before, after, maxContain;
  std::optional<bool> clean;
  bool json = false;
  bool help = false;
  std::vector<std::string> words;
};

// A whole decimal number in [low, high].
std::optional<std::uint16_t> ParseNumber(std::string_view text, unsigned low, unsigned high) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// Fills `opt`; on bad usage returns the message.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& opt) {
  bool onlyWords = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (onlyWords || a.empty() || a[0] != '-' || a == "-") {
      opt.words.push_back(a);
      continue;
    }
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto number = [&](std::optional<std::uint16_t>& field, unsigned low,
                      unsigned high) -> std::optional<std::string> {
      const auto v = value();
      if (!v) return a + " needs a number";
      field = ParseNumber(*v, low, high);
      if (!field)
        return "bad number for " + a + ": '" + *v + "' (" + std::to_string(low) + "-" + std::to_string(high) +
               ")";
      return std::nullopt;
    };
    if (a == "--") {
      onlyWords = true;
    } else if (a == "--direction") {
      const auto v = value();
      if (!v) return std::string("--direction needs auto, en-id or id-en");
      if (*v == "auto")
        opt.direction = LookupDirection::Automatic;
      else if (*v == "en-id")
        opt.direction = LookupDirection::EnId;
      else if (*v == "id-en")
        opt.direction = LookupDirection::IdEn;
      else
        return "bad direction '" + *v + "' (auto, en-id or id-en)";
    } else if (a == "--phrases") {
      opt.phrases = true;
    } else if (a == "--compact") {
      opt.compact = true;
    } else if (a == "--before") {
      if (auto e = number(opt.before, 0, 100)) return e;
    } else if (a == "--after") {
      if (auto e = number(opt.after, 0, 100)) return e;
    } else if (a == "--max-contain") {
      if (auto e = number(opt.maxContain, 1, 100)) return e;
    } else if (a == "--clean") {
      opt.clean = true;
    } else if (a == "--no-clean") {
      opt.clean = false;
    } else if (a == "--json") {
      opt.json = true;
    } else if (a == "--help" || a == "-h") {
      opt.help = true;
    } else {
      return "unknown option " + a;
    }
  }
  if (!opt.help && opt.words.empty()) return std::string("missing word");
  return std::nullopt;
}

// A Windows-1252 text as a JSON string (UTF-8, control characters as \u00XX).
std::string JsonString(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"')
      out += "\\\"";
    else if (c == '\\')
      out += "\\\\";
    else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
  return out;
}

std::string JsonColor(const std::optional<Color>& color) {
  if (!color) return "null";
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"%06X\"", static_cast<unsigned>(RgbHexOf(*color)));
  return buf;
}

std::string JsonRows(const std::vector<std::string>& words, const std::vector<std::string>& meanings) {
  std::string out = "[";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) out += ",";
    out += "{\"headword\":" + JsonString(words[i]) + ",\"meaning\":" + JsonString(meanings[i]) + "}";
  }
  return out + "]";
}

std::string Json(const WordLookup& lookup, const MemoryStatusLine& status,
                 const MemoryRichTextView& translation, const MemoryRichTextView& relatedView,
                 const MemoryListView& phrases) {
  std::string out = "{";
  out += "\"status\":" + JsonString(status.Text());
  out += ",\"foundLanguage\":" + std::to_string(static_cast<int>(lookup.FoundLanguage()));
  out += ",\"wordList\":" + JsonRows(lookup.ShownWords(), lookup.ShownMeanings());
  out += ",\"translation\":" + JsonString(translation.Text());
  out += ",\"translationMarks\":[";
  bool first = true;
  for (const Mark& m : translation.Runs()) {
    if (!first) out += ",";
    first = false;
    out += "{\"start\":" + std::to_string(m.start) + ",\"length\":" + std::to_string(m.length) +
           ",\"bold\":" + (m.bold ? "true" : "false") + ",\"color\":" + JsonColor(m.color) +
           ",\"background\":" + JsonColor(m.background) + "}";
  }
  out += "]";
  out += ",\"related\":" + JsonRows(lookup.RelatedWords(), lookup.RelatedMeanings());
  out += ",\"relatedView\":" + JsonString(relatedView.Text());
  out += ",\"phrases\":[";
  for (std::size_t i = 0; i < phrases.Count(); ++i) {
    if (i) out += ",";
    out += JsonString(phrases.Rows()[i]);
  }
  out += "]}\n";
  return out;
}

std::string Text(const WordLookup& lookup, const MemoryStatusLine& status,
                 const MemoryRichTextView& translation, const MemoryRichTextView& relatedView,
                 const MemoryListView& phrases) {
  std::string out = "Status:" + status.Text() + "\n";
  auto rows = [&](const char* title, const std::vector<std::string>& words,
                  const std::vector<std::string>& meanings) {
    if (words.empty()) return;
    out += title;
    out += ":\n";
    for (std::size_t i = 0; i < words.size(); ++i) out += "  " + words[i] + " = " + meanings[i] + "\n";
  };
  rows("Words", lookup.ShownWords(), lookup.ShownMeanings());
  if (!translation.Text().empty()) out += "Translation: " + translation.Text() + "\n";
  rows("Related", lookup.RelatedWords(), lookup.RelatedMeanings());
  if (!relatedView.Text().empty()) out += "Related translation: " + relatedView.Text() + "\n";
  if (phrases.Count() > 0) {
    out += "Phrases:\n";
    for (std::size_t i = 0; i + 1 < phrases.Count(); i += 2) {
      out += "  " + phrases.Rows()[i] + " = " + phrases.Rows()[i + 1] + "\n";
    }
  }
  return Cp1252ToUtf8(out);
}

}  // namespace

int RunLookupCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::filesystem::path& dir) {
  Options opt;
  if (const auto problem = ParseArgs(args, opt)) {
    err << "lexra-lookup: " << *problem << "\n" << kUsage;
    return 2;
  }
  if (opt.help) {
    out << kUsage;
    return 0;
  }

  // The whole dictionary first, as the program has it once its loader ended.
  DictionarySets sets;
  for (const char* name : kPackedFileNames) {
    const LoadResult result = LoadPackedDataFile(sets, name, dir);
    if (result.outcome != LoadOutcome::Loaded) {
      err << "lexra-lookup: " << name << ": "
          << (result.detail.empty() ? DescribeOutcome(result.outcome) : result.detail) << "\n";
    }
  }

  MemoryLookupInputs inputs;
  SettingsFile settingsFile = OpenSettings(dir);
  ReadSettings(settingsFile, inputs.settings);
  inputs.settings.CompactMode = ReadCompactMode(settingsFile);
  inputs.direction = DirectionFromLanguage(inputs.settings.Language);
  inputs.phraseButtonDown = inputs.settings.ShowPhrase;
  if (opt.direction) inputs.direction = *opt.direction;
  if (opt.phrases) inputs.phraseButtonDown = true;
  if (opt.compact) inputs.settings.CompactMode = true;
  if (opt.before) inputs.settings.WordsBefore = *opt.before;
  if (opt.after) inputs.settings.WordsAfter = *opt.after;
  if (opt.maxContain) inputs.settings.MaxContainTexts = *opt.maxContain;
  if (opt.clean) inputs.settings.AutoRemAlpha = *opt.clean;

  std::string word;
  for (const std::string& w : opt.words) {
    if (!word.empty()) word += ' ';
    word += w;
  }
  inputs.wordEditText = Utf8ToCp1252(word);

  MemoryListView wordList, relatedList, phraseList;
  MemoryRichTextView translation, relatedView;
  MemoryStatusLine status;
  WordLookup lookup(sets, inputs,
                    LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status}, dir);
  const bool found = lookup.FindFromEdit();

  out << (opt.json ? Json(lookup, status, translation, relatedView, phraseList)
                   : Text(lookup, status, translation, relatedView, phraseList));
  return found ? 0 : 1;
}

}  // namespace lexra
