#include "tools/lookup/lookup_cli.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "about/version.h"
#include "data/charset.h"
#include "data/file_io.h"
#include "history/history_files.h"
#include "data/dictionary_set.h"
#include "data/packed_file.h"
#include "data/user_words.h"
#include "lookup/base_form_loader.h"
#include "lookup/inferred_meaning.h"
#include "lookup/lookup_direction.h"
#include "lookup/memory_rich_text_view.h"
#include "lookup/memory_views.h"
#include "lookup/word_lookup.h"
#include "settings/settings_file.h"
#include "speech/espeak.h"
#include "speech/pronunciation.h"
#include "speech/speaker.h"
#include "speech/wav.h"

namespace lexra {
namespace {

constexpr const char* kUsage =
    "usage: lexra-lookup [options] [--] WORD...\n"
    "       lexra-lookup [options] [--stdin] < QUERIES\n"
    "       lexra-lookup [--json] --history | --study-list\n"
    "Looks WORD up as Lexra does for a typed word, with Lexra's data files, user word\n"
    "files and Lexra.ini (see below). Several WORDs are joined by spaces.\n"
    "Without WORD, and standard input not a terminal, looks up each line of it.\n"
    "  --direction auto|en-id|id-en   direction (default: \"Language\" of Lexra.ini)\n"
    "  --phrases                      search phrases too (as with the phrase panel shown)\n"
    "  --compact                      compact mode: first match only, no phrases\n"
    "  --before N, --after N          neighbours shown around a match (0-100)\n"
    "  --max-contain N                most related entries (1-100)\n"
    "  --clean, --no-clean            keep only letters and spaces of WORD, or not\n"
    "  --base-forms, --no-base-forms  try irregular English forms, Indonesian stems and\n"
    "                                 WordNet's regular English rules when nothing else is\n"
    "                                 found, and suggest inflected forms, or not\n"
    "  --suggestions, --no-suggestions  suggest near headwords for a word not found, or not\n"
    "  --pronunciation, --no-pronunciation  show the IPA of a found English headword,\n"
    "                                 or not (default: \"ShowPronunciation\" of Lexra.ini\n"
    "                                 when standard output is a terminal, else off)\n"
    "  --speak                        say the found headword aloud (eSpeak NG)\n"
    "  --speak-to FILE.wav            write the found headword's speech to FILE.wav\n"
    "  --json                         print one JSON object instead of text\n"
    "                                 (with queries from standard input: one per line)\n"
    "  --stdin                        read one query per line from standard input (UTF-8);\n"
    "                                 a line over 64 KiB is skipped, with a message\n"
    "  --line-buffered                write each answer out at once (for a program that\n"
    "                                 sends one query, then reads its answer)\n"
    "  --load-all                     load all three data files, not only those the\n"
    "                                 lookup can reach\n"
    "  --history                      print the window's history of lookups, oldest\n"
    "                                 first (Lexra_history.dat), and look nothing up\n"
    "  --study-list                   print the study list (Lexra_study.dat); with\n"
    "                                 --history, both\n"
    "  --data-dir DIR                 every file in DIR (portable mode)\n"
    "  --help                         print this help\n"
    "  --version                      print the version and licence\n"
    "Exit status: 0 found (every query), 1 not found (any query), 2 bad usage,\n"
    "3 found but not spoken (no eSpeak NG, its data or a sound device; FILE.wav\n"
    "not written); with --history or --study-list: 0 printed, 1 a file damaged\n"
    "or unreadable.\n"
    "Files: portable mode when the current directory holds DataEn.dat, DataId.dat or\n"
    "DataPr.dat; otherwise the dictionaries come from $XDG_DATA_DIRS/lexra, your words\n"
    "from $XDG_DATA_HOME/lexra and Lexra.ini from $XDG_CONFIG_HOME/lexra.\n";

struct Options {
  std::optional<LookupDirection> direction;
  bool phrases = false;
  bool compact = false;
  std::optional<std::uint16_t> before, after, maxContain;
  std::optional<bool> clean;
  std::optional<bool> baseForms;
  std::optional<bool> suggestions;
  bool json = false;
  bool help = false;
  bool version = false;
  bool stdinQueries = false;
  bool lineBuffered = false;
  bool loadAll = false;
  std::optional<bool> pronunciation;
  bool speak = false;
  std::optional<std::string> speakTo;
  bool history = false;
  bool studyList = false;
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
    } else if (a == "--base-forms") {
      opt.baseForms = true;
    } else if (a == "--no-base-forms") {
      opt.baseForms = false;
    } else if (a == "--suggestions") {
      opt.suggestions = true;
    } else if (a == "--no-suggestions") {
      opt.suggestions = false;
    } else if (a == "--pronunciation") {
      opt.pronunciation = true;
    } else if (a == "--no-pronunciation") {
      opt.pronunciation = false;
    } else if (a == "--speak") {
      opt.speak = true;
    } else if (a == "--speak-to") {
      opt.speakTo = value();
      if (!opt.speakTo || opt.speakTo->empty()) return std::string("--speak-to needs a file name");
    } else if (a == "--json") {
      opt.json = true;
    } else if (a == "--stdin") {
      opt.stdinQueries = true;
    } else if (a == "--line-buffered") {
      opt.lineBuffered = true;
    } else if (a == "--load-all") {
      opt.loadAll = true;
    } else if (a == "--history") {
      opt.history = true;
    } else if (a == "--study-list") {
      opt.studyList = true;
    } else if (a == "--help" || a == "-h") {
      opt.help = true;
    } else if (a == "--version") {
      opt.version = true;
    } else {
      return "unknown option " + a;
    }
  }
  if (opt.stdinQueries && !opt.words.empty()) return std::string("--stdin takes no WORD");
  if ((opt.speak || opt.speakTo) && (opt.stdinQueries || opt.words.empty()))
    return std::string(opt.speak ? "--speak" : "--speak-to") + " needs a WORD";
  if ((opt.history || opt.studyList) && (!opt.words.empty() || opt.stdinQueries)) {
    return std::string(opt.history ? "--history" : "--study-list") + " takes no WORD";
  }
  return std::nullopt;
}

// A UTF-8 text as a JSON string (control characters as \u00XX).
std::string JsonUtf8String(std::string_view utf8) {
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

// A Windows-1252 text as a JSON string.
std::string JsonString(std::string_view cp1252) { return JsonUtf8String(Cp1252ToUtf8(cp1252)); }

// `text` with each byte that does not belong to a well-formed UTF-8
// sequence replaced by U+FFFD, so that it can be echoed in JSON.
std::string WellFormedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = b0 < 0x80                  ? 1
                      : b0 >= 0xC2 && b0 <= 0xDF ? 2
                      : b0 >= 0xE0 && b0 <= 0xEF ? 3
                      : b0 >= 0xF0 && b0 <= 0xF4 ? 4
                                                 : 0;
    bool ok = len != 0 && i + len <= text.size();
    for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (ok && len >= 3) {
      // Overlong forms, surrogates and code points past U+10FFFF.
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      ok = !(b0 == 0xE0 && b1 < 0xA0) && !(b0 == 0xED && b1 > 0x9F) && !(b0 == 0xF0 && b1 < 0x90) &&
           !(b0 == 0xF4 && b1 > 0x8F);
    }
    if (ok) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// The Windows-1252 form of a UTF-8 text; nullopt when the text is not
// UTF-8 or holds a character the code page lacks.
std::optional<std::string> ToCp1252(std::string_view utf8) {
  std::string text = Utf8ToCp1252(utf8, '?');
  // A '?' is either the input's own or a replacement; converting again
  // with another replacement tells them apart.
  if (text.find('?') != std::string::npos && Utf8ToCp1252(utf8, '!') != text) return std::nullopt;
  return text;
}

std::string JsonColor(const std::optional<Color>& color) {
  if (!color) return "null";
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"%06X\"", static_cast<unsigned>(RgbHexOf(*color)));
  return buf;
}

// Where a shown row comes from, for --json: the user's word files, the
// project's written vocabulary (the packed files' source block lists its
// entries), an inferred entry, or else the source dictionary.
class RowSources {
 public:
  // Reads the source blocks of the loaded English and Indonesian sets.
  RowSources(const DictionarySets& sets, const std::filesystem::path& dataDir) {
    const auto collect = [this, &dataDir](const DictionarySet& set, const char* name) {
      const std::int32_t count = set.Count();
      if (count == 0) return;
      const std::string sources = ReadPackedEntrySources(dataDir / name, static_cast<std::size_t>(count));
      for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto row = static_cast<std::int32_t>(i);
        if (sources[i] == 'w') written_.insert(Key(set.Headword(row), set.Meaning(row)));
      }
    };
    collect(sets.EnglishSet, "DataEn.dat");
    collect(sets.IndonesianSet, "DataId.dat");
  }

  // The user's entries, read again for each answer as the lookup does.
  void ReadUserFiles(const std::filesystem::path& userDir) {
    user_.clear();
    for (const UserWordKind kind : {UserWordKind::English, UserWordKind::Indonesian}) {
      const UserWordList list = LoadUserWordList(kind, userDir);
      for (std::size_t i = 0; i < list.Count(); ++i) user_.insert(Key(list.NameOfLine(i), list.ValueOfLine(i)));
    }
  }

  const char* Of(std::string_view headword, std::string_view meaning) const {
    const std::string key = Key(headword, meaning);
    if (user_.contains(key)) return "user";
    if (IsInferredMeaning(meaning)) return "inferred";
    if (written_.contains(key)) return "written";
    return "eng-ind";
  }

 private:
  static std::string Key(std::string_view headword, std::string_view meaning) {
    std::string key(headword);
    key += '\0';
    key += meaning;
    return key;
  }
  std::unordered_set<std::string> written_;
  std::unordered_set<std::string> user_;
};

std::string JsonRows(const std::vector<std::string>& words, const std::vector<std::string>& meanings,
                     const RowSources& sources) {
  std::string out = "[";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) out += ",";
    const char* source = sources.Of(words[i], meanings[i]);
    out += "{\"headword\":" + JsonString(words[i]) + ",\"meaning\":" + JsonString(meanings[i]) +
           ",\"source\":\"" + source + "\",\"inferred\":" +
           (std::string_view(source) == "inferred" ? "true" : "false") + "}";
  }
  return out + "]";
}

// The JSON object of one answer; with `query`, a "query" member (the line
// as read) comes first.
std::string Json(const WordLookup& lookup, const MemoryStatusLine& status,
                 const MemoryRichTextView& translation, const MemoryRichTextView& relatedView,
                 const MemoryListView& phrases, bool suggestions, const std::string* query,
                 const RowSources& sources, const std::optional<std::string>& pronunciation) {
  std::string out = "{";
  if (query) out += "\"query\":" + JsonUtf8String(WellFormedUtf8(*query)) + ",";
  out += "\"status\":" + JsonString(status.Text());
  out += ",\"foundLanguage\":" + std::to_string(static_cast<int>(lookup.FoundLanguage()));
  out += ",\"wordList\":" + JsonRows(lookup.ShownWords(), lookup.ShownMeanings(), sources);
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
  out += ",\"pronunciation\":" + (pronunciation ? JsonUtf8String(*pronunciation) : std::string("null"));
  out += ",\"related\":" + JsonRows(lookup.RelatedWords(), lookup.RelatedMeanings(), sources);
  out += ",\"relatedView\":" + JsonString(relatedView.Text());
  out += ",\"phrases\":[";
  for (std::size_t i = 0; i < phrases.Count(); ++i) {
    if (i) out += ",";
    out += JsonString(phrases.Rows()[i]);
  }
  out += "]";
  if (suggestions) {
    out += ",\"suggestions\":[";
    for (std::size_t i = 0; i < lookup.Suggestions().size(); ++i) {
      if (i) out += ",";
      out += JsonString(lookup.Suggestions()[i]);
    }
    out += "]";
  }
  out += "}\n";
  return out;
}

std::string Text(const WordLookup& lookup, const MemoryStatusLine& status,
                 const MemoryRichTextView& translation, const MemoryRichTextView& relatedView,
                 const MemoryListView& phrases, const std::optional<std::string>& pronunciation) {
  std::string out = "Status:" + status.Text() + "\n";
  if (!lookup.Suggestions().empty()) {
    out += "Did you mean:\n";
    for (const std::string& s : lookup.Suggestions()) out += "  " + s + "\n";
  }
  auto rows = [&](const char* title, const std::vector<std::string>& words,
                  const std::vector<std::string>& meanings) {
    if (words.empty()) return;
    out += title;
    out += ":\n";
    for (std::size_t i = 0; i < words.size(); ++i) out += "  " + words[i] + " = " + meanings[i] + "\n";
  };
  rows("Words", lookup.ShownWords(), lookup.ShownMeanings());
  std::string utf8 = Cp1252ToUtf8(out);
  out.clear();
  // The IPA is UTF-8 already.
  if (pronunciation) utf8 += "Pronunciation: " + lookup.ShownHeadword() + " " + *pronunciation + "\n";
  if (!translation.Text().empty()) out += "Translation: " + translation.Text() + "\n";
  rows("Related", lookup.RelatedWords(), lookup.RelatedMeanings());
  if (!relatedView.Text().empty()) out += "Related translation: " + relatedView.Text() + "\n";
  if (phrases.Count() > 0) {
    out += "Phrases:\n";
    for (std::size_t i = 0; i + 1 < phrases.Count(); i += 2) {
      out += "  " + phrases.Rows()[i] + " = " + phrases.Rows()[i + 1] + "\n";
    }
  }
  return utf8 + Cp1252ToUtf8(out);
}

// The packed files a lookup with these inputs can reach, in the loader's
// order: the English set unless the direction is Indonesian-English, the
// Indonesian set unless it is English-Indonesian, the phrases only when
// the phrase search can run (phrase panel in use, full layout).
std::vector<const char*> FilesTheLookupReaches(const MemoryLookupInputs& inputs) {
  std::vector<const char*> names;
  if (inputs.direction != LookupDirection::IdEn) names.push_back(kPackedFileNames[0]);
  if (inputs.direction != LookupDirection::EnId) names.push_back(kPackedFileNames[1]);
  if (inputs.phraseButtonDown && !inputs.settings.CompactMode) names.push_back(kPackedFileNames[2]);
  return names;
}

// Loads the named files into `sets`, completely, one after the other or,
// with `parallel`, each on a core of its own (the first on this thread).
// The files fill distinct sets, so the threads share nothing. A thread that
// cannot be started leaves its file to this thread. One result per name.
std::vector<LoadResult> LoadFiles(DictionarySets& sets, const std::vector<const char*>& names,
                                  const std::filesystem::path& dir, const std::filesystem::path& cacheDir,
                                  bool parallel) {
  std::vector<LoadResult> results(names.size());
  std::vector<std::thread> threads;
  std::vector<bool> onThread(names.size(), false);
  if (parallel && std::thread::hardware_concurrency() >= 2) {
    for (std::size_t i = 1; i < names.size(); ++i) {
      try {
        threads.emplace_back(
            [&sets, &results, &names, &dir, &cacheDir, i] {
              results[i] = LoadPackedDataFile(sets, names[i], dir, nullptr, cacheDir);
            });
        onThread[i] = true;
      } catch (const std::system_error&) {
      }
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!onThread[i]) results[i] = LoadPackedDataFile(sets, names[i], dir, nullptr, cacheDir);
  }
  for (std::thread& t : threads) t.join();
  return results;
}

// What only a miss needs: the base-form data. The first miss that reaches
// the base-form steps loads it, so a word found directly never pays for it.
class MissStepData {
 public:
  explicit MissStepData(BaseFormDirs dirs) : dirs_(std::move(dirs)) {}

  // Loads the sources; later calls do nothing. A missing file simply leaves
  // its step out.
  void Load() {
    if (loaded_) return;
    loaded_ = true;
    LoadBaseForms(baseForms_, dirs_);
  }
  const BaseFormSources& BaseForms() const noexcept { return baseForms_; }

 private:
  BaseFormDirs dirs_;
  bool loaded_ = false;
  BaseFormSources baseForms_;
};

// One lookup of `word` (Windows-1252) with fresh views and a fresh lookup
// state, as a process of its own has them; appends its answer to `out` and
// returns whether it found the word. A word that could not be converted
// (nullopt) is answered as not found without a search.
bool Answer(const DictionarySets& sets, MemoryLookupInputs& inputs, const std::filesystem::path& dir,
            MissStepData& miss, const std::optional<std::string>& word, RowSources* json, const std::string* query,
            std::string& out, std::pair<std::string, FoundLanguage>* shown = nullptr) {
  inputs.wordEditText = word ? *word : std::string();
  MemoryListView wordList, relatedList, phraseList;
  MemoryRichTextView translation, relatedView;
  MemoryStatusLine status;
  WordLookup lookup(sets, inputs,
                    LookupOutputs{wordList, translation, relatedList, relatedView, phraseList, status}, dir);
  lookup.SetBaseForms(&miss.BaseForms());
  lookup.EnableSuggestions(true);
  lookup.SetBeforeMissSteps([&miss] { miss.Load(); });
  bool found = false;
  if (word) {
    found = lookup.FindFromEdit();
  } else {
    status.SetText(" not found");
  }
  // The pronunciation of the headword the translation shows.
  std::optional<std::string> pronunciation;
  if (inputs.settings.ShowPronunciation && !lookup.ShownHeadword().empty())
    pronunciation = HeadwordPronunciation(lookup.ShownHeadword(), lookup.ShownLanguage());
  if (json) {
    json->ReadUserFiles(dir);
    out += Json(lookup, status, translation, relatedView, phraseList, inputs.settings.Suggestions, query, *json,
                pronunciation);
  } else {
    out += Text(lookup, status, translation, relatedView, phraseList, pronunciation);
  }
  if (shown) *shown = {lookup.ShownHeadword(), lookup.ShownLanguage()};
  return found;
}

constexpr const char* kNotConvertible =
    "not UTF-8, or holds a character Windows-1252 lacks; answered as not found";

enum class LineRead { Line, TooLong, End };

// Reads the next line of `in` into `line`, without its LF. A line of more
// than `cap` bytes before its LF (a CR right before the LF not counted) is
// TooLong: `line` is left empty and the rest of the line is passed over
// without being kept, so a line of any length costs no more memory than
// `cap`. End once nothing is left; a last line without LF is still a Line.
// A failing stream sets badbit on `in`, as std::getline does.
LineRead ReadLineWithin(std::istream& in, std::size_t cap, std::string& line) {
  line.clear();
  bool any = false;
  bool ended = false;  // by its LF or the end of the input
  {
    const std::istream::sentry ready(in, true);
    if (!ready) return LineRead::End;
    std::streambuf& buffer = *in.rdbuf();
    try {
      // One byte over the cap is kept: it may be the CR of a CR LF.
      while (line.size() <= cap) {
        const auto c = buffer.sbumpc();
        if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
          in.setstate(std::ios::eofbit);
          ended = true;
          break;
        }
        any = true;
        const char ch = std::char_traits<char>::to_char_type(c);
        if (ch == '\n') {
          ended = true;
          break;
        }
        line.push_back(ch);
      }
      if (!ended) {
        // The line is one byte over the cap: whole only when that byte is
        // the CR of its end.
        const auto next = buffer.sgetc();
        if (std::char_traits<char>::eq_int_type(next, std::char_traits<char>::eof())) {
          in.setstate(std::ios::eofbit);
          ended = true;
        } else if (std::char_traits<char>::to_char_type(next) == '\n') {
          buffer.sbumpc();
          ended = true;
        }
      }
    } catch (...) {
      in.setstate(std::ios::badbit);
      line.clear();
      return LineRead::End;
    }
  }
  if (!any) return LineRead::End;
  if (ended && (line.size() <= cap || line.back() == '\r')) return LineRead::Line;
  line.clear();
  if (!ended) in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  return LineRead::TooLong;
}

// Says `headword` (Windows-1252) aloud and/or writes its speech to the
// --speak-to file. Returns 0, or 3 when it could not.
int Speak(const std::string& headword, SpeechLanguage language, const Options& opt, std::ostream& err) {
  const std::string utf8 = Cp1252ToUtf8(headword);
  auto problem = [&err](SpeechProblem p) {
    err << "lexra-lookup:" << SpeechProblemStatus(p) << "\n";
    return 3;
  };
  switch (Espeak::Instance().Load()) {
    case EspeakStatus::NoLibrary:
      return problem(SpeechProblem::NoEspeak);
    case EspeakStatus::NoData:
      return problem(SpeechProblem::NoData);
    default:
      break;
  }
  if (opt.speakTo) {
    const std::optional<SpeechSamples> speech = Espeak::Instance().Synthesize(utf8, language);
    if (!speech) return problem(SpeechProblem::NoData);
    std::ofstream file(*opt.speakTo, std::ios::binary | std::ios::trunc);
    const std::string bytes = WavBytes(*speech);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
      err << "lexra-lookup: " << *opt.speakTo << ": could not be written\n";
      return 3;
    }
  }
  if (opt.speak) {
    std::optional<SpeechProblem> failed;
    {
      Speaker speaker(MakeSystemAudioOutput, [&failed](SpeechProblem p) { failed = p; });
      speaker.Speak(utf8, language);
      speaker.WaitUntilFinished(1);
    }
    if (failed) return problem(*failed);
  }
  return 0;
}

// Batch mode: answers each line of `in` in order. Returns the exit status.
int AnswerLines(const DictionarySets& sets, MemoryLookupInputs& inputs, const std::filesystem::path& dir,
                MissStepData& miss, const Options& opt, RowSources* json, std::istream& in, std::ostream& out,
                std::ostream& err) {
  bool allFound = true;
  std::string line, answer;
  for (std::size_t number = 1;; ++number) {
    const LineRead read = ReadLineWithin(in, kMaxQueryLineBytes, line);
    if (read == LineRead::End) break;
    if (read == LineRead::TooLong) {
      err << "lexra-lookup: line " << number << ": longer than " << kMaxQueryLineBytes
          << " bytes; skipped\n";
      if (opt.lineBuffered) err.flush();
      allFound = false;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A byte-order mark, as some editors write, is not part of the first query.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (TrimView(line).empty()) continue;
    const std::optional<std::string> word = ToCp1252(line);
    if (!word) {
      err << "lexra-lookup: line " << number << ": " << kNotConvertible << "\n";
      if (opt.lineBuffered) err.flush();
    }
    answer.clear();
    if (!Answer(sets, inputs, dir, miss, word, json, &line, answer)) allFound = false;
    if (!opt.json) answer += '\n';  // an empty line ends each text answer
    out.write(answer.data(), static_cast<std::streamsize>(answer.size()));
    if (opt.lineBuffered) out.flush();
  }
  if (in.bad()) {
    err << "lexra-lookup: standard input could not be read to its end\n";
    return 1;
  }
  return allFound ? 0 : 1;
}

// One line of a list's text: its line breaks shown as " / ".
std::string OneLine(std::string_view cp1252) {
  std::string out;
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    const char c = cp1252[i];
    if (c == '\r' || c == '\n') {
      out += " / ";
      if (c == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') ++i;
    } else if (c == '\t') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return Cp1252ToUtf8(out);
}

// "2026-12-13 14:05" in local time.
std::string LocalTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (::localtime_r(&t, &tm) == nullptr) return "?";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

// Reads one list file as the window would, but never sets it aside: that
// is the window's business. Says on `err` what is wrong with it.
template <typename Entry, typename Parse>
bool ReadListFile(const std::filesystem::path& path, std::size_t limit, Parse parse, std::vector<Entry>& entries,
                  std::ostream& err) {
  std::string text;
  const ReadResult read = ReadFileWithin(path, limit, text);
  if (read.outcome == ReadOutcome::Missing) return true;
  if (read.outcome == ReadOutcome::Failed) {
    err << "lexra-lookup: " << path.string() << " cannot be read"
        << (read.error ? " (" + read.error.message() + ")" : std::string()) << "\n";
    return false;
  }
  std::size_t badLine = 0;
  auto parsed = parse(text, &badLine);
  if (!parsed) {
    err << "lexra-lookup: " << path.string() << " is damaged (line " << badLine << ")\n";
    return false;
  }
  entries = std::move(*parsed);
  return true;
}

int PrintLists(const Options& opt, const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  bool ok = true;
  std::vector<HistoryEntry> history;
  std::vector<StudyWord> study;
  if (opt.history) {
    ok &= ReadListFile<HistoryEntry>(dir / kHistoryFileName, kHistoryFileLimit,
                                     [](std::string_view t, std::size_t* b) { return ParseHistoryText(t, b); },
                                     history, err);
  }
  if (opt.studyList) {
    ok &= ReadListFile<StudyWord>(dir / kStudyFileName, kStudyFileLimit,
                                  [](std::string_view t, std::size_t* b) { return ParseStudyText(t, b); }, study,
                                  err);
  }
  if (opt.json) {
    std::string json = "{";
    if (opt.history) {
      json += "\"history\":[";
      for (std::size_t i = 0; i < history.size(); ++i) {
        const HistoryEntry& e = history[i];
        json += (i == 0 ? "" : ",");
        json += "{\"text\":" + JsonString(e.text) + ",\"direction\":\"" + std::string(DirectionName(e.direction)) +
                "\",\"time\":" + std::to_string(e.time) + "}";
      }
      json += "]";
    }
    if (opt.studyList) {
      json += opt.history ? ",\"studyList\":[" : "\"studyList\":[";
      for (std::size_t i = 0; i < study.size(); ++i) {
        const StudyWord& w = study[i];
        json += (i == 0 ? "" : ",");
        json += "{\"headword\":" + JsonString(w.headword) + ",\"translation\":" + JsonString(w.translation) +
                ",\"direction\":\"" + std::string(StudyDirectionName(w.language)) +
                "\",\"time\":" + std::to_string(w.time) + "}";
      }
      json += "]";
    }
    out << json << "}\n";
  } else {
    if (opt.history && opt.studyList) out << "History:\n";
    for (const HistoryEntry& e : history) {
      out << LocalTime(e.time) << "  " << DirectionName(e.direction) << "  " << OneLine(e.text) << "\n";
    }
    if (opt.history && opt.studyList) out << "\nStudy list:\n";
    for (const StudyWord& w : study) {
      out << OneLine(w.headword) << "  " << StudyDirectionName(w.language) << "  " << OneLine(w.translation)
          << "\n";
    }
  }
  return ok ? 0 : 1;
}

}  // namespace

int RunLookupCli(const std::vector<std::string>& args, std::istream& in, bool inIsTerminal, std::ostream& out,
                 std::ostream& err, const std::filesystem::path& dir) {
  return RunLookupCli(args, in, inIsTerminal, out, err, PortableLocations(dir));
}

int RunLookupCli(const std::vector<std::string>& givenArgs, std::istream& in, bool inIsTerminal,
                 std::ostream& out, std::ostream& err, const FileLocations& givenFiles, bool outIsTerminal) {
  std::vector<std::string> args = givenArgs;
  std::string dataDirProblem;
  const std::optional<std::filesystem::path> dataDir = TakeDataDirOption(args, dataDirProblem);
  const FileLocations files = dataDir ? PortableLocations(*dataDir) : givenFiles;
  const std::filesystem::path& dir = files.userDir;
  Options opt;
  std::optional<std::string> problem = ParseArgs(args, opt);
  if (!dataDirProblem.empty()) problem = dataDirProblem;
  const bool lists = opt.history || opt.studyList;
  const bool batch = !lists && (opt.stdinQueries || (opt.words.empty() && !inIsTerminal));
  if (!problem && !opt.help && !opt.version && !lists && !batch && opt.words.empty()) problem = "missing word";
  if (problem) {
    err << "lexra-lookup: " << *problem << "\n" << kUsage;
    return 2;
  }
  if (opt.help) {
    out << kUsage << "\n" << DescribeLocations(files);
    return 0;
  }
  if (opt.version) {
    out << VersionText("lexra-lookup");
    return 0;
  }
  if (dataDir && !std::filesystem::is_directory(*dataDir)) {
    err << "lexra-lookup: --data-dir " << dataDir->string() << ": no such directory\n";
    return 2;
  }

  if (lists) return PrintLists(opt, files.userDir, out, err);

  MemoryLookupInputs inputs;
  SettingsFile settingsFile = OpenSettings(files.configDir);
  const std::string settingsProblem = DescribeSettingsProblem(settingsFile.Status(), settingsFile.StatusError());
  if (!settingsProblem.empty()) {
    err << "lexra-lookup: " << settingsFile.Path().string() << " " << settingsProblem << ": defaults in use\n";
  }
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
  if (opt.baseForms) inputs.settings.BaseForms = *opt.baseForms;
  if (opt.suggestions) inputs.settings.Suggestions = *opt.suggestions;
  if (opt.pronunciation) {
    inputs.settings.ShowPronunciation = *opt.pronunciation;
  } else if (!outIsTerminal) {
    inputs.settings.ShowPronunciation = false;
  }

  // The sets the lookups can reach, each complete, as the program has them
  // once its loader ended; a set no lookup reaches would only cost time.
  // Many queries make the load worth spreading over the cores.
  DictionarySets sets;
  const std::vector<const char*> names =
      opt.loadAll ? std::vector<const char*>(std::begin(kPackedFileNames), std::end(kPackedFileNames))
                  : FilesTheLookupReaches(inputs);
  if (!files.dictionaryFound) {
    err << "lexra-lookup:" << NoDictionaryStatus(files) << "\n";
  }
  for (const LoadResult& result : LoadFiles(sets, names, files.dataDir, files.cacheDir, batch)) {
    if (result.outcome != LoadOutcome::Loaded && files.dictionaryFound) {
      err << "lexra-lookup: " << result.name << ": "
          << (result.detail.empty() ? DescribeOutcome(result.outcome) : result.detail) << "\n";
    }
  }

  // The base-form data waits for the first miss; the Indonesian stems
  // (Hunspell's dictionary) only where the direction reaches Indonesian.
  MissStepData miss(BaseFormDirs(files.englishBaseDir, inputs.direction == LookupDirection::EnId
                                                           ? std::filesystem::path()
                                                           : files.hunspellDir));
  // --json says where each row comes from.
  std::optional<RowSources> sources;
  if (opt.json) sources.emplace(sets, files.dataDir);
  RowSources* json = sources ? &*sources : nullptr;
  if (batch) return AnswerLines(sets, inputs, dir, miss, opt, json, in, out, err);

  std::string word;
  for (const std::string& w : opt.words) {
    if (!word.empty()) word += ' ';
    word += w;
  }
  const std::optional<std::string> converted = ToCp1252(word);
  if (!converted) err << "lexra-lookup: the word is " << kNotConvertible << "\n";
  std::string answer;
  std::pair<std::string, FoundLanguage> shown;
  const bool found = Answer(sets, inputs, dir, miss, converted, json, nullptr, answer, &shown);
  out << answer;
  if (!found || shown.first.empty() || (!opt.speak && !opt.speakTo)) return found ? 0 : 1;
  out.flush();
  return Speak(shown.first, VoiceOf(shown.second), opt, err);
}

int RunLookupCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::filesystem::path& dir) {
  std::istringstream none;
  return RunLookupCli(args, none, true, out, err, dir);
}

}  // namespace lexra
