// lexra-pack: builds Lexra's packed dictionary files.
//
//   lexra-pack freedict --out DIR [--index F --dict F] [--date YYYY-MM-DD] [--keep-case] [--level L]
//                       [--no-written] [--vocabulary-dir DIR]
//                       [--no-inferred] [--pivot-dir DIR] [--wordnet-dir DIR]
//   lexra-pack pivot-eval [--index F --dict F] [--pivot-dir DIR] [--sample N] [--word W]
//   lexra-pack dictd --index F --dict F --out DIR [--date YYYY-MM-DD] [--keep-case] [--level L]
//   lexra-pack wordnet --out DIR [--dir WORDNETDIR]
//   lexra-pack info [--dump] FILE...
//   lexra-pack synthetic --entries N --out FILE [--seed S] [--level L]
//
// Exit status: 0 on success, 1 when a file cannot be read, decoded or
// written, 2 for a usage error.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "about/version.h"
#include "data/atomic_file.h"
#include "data/charset.h"
#include "data/file_io.h"
#include "data/file_locations.h"
#include "data/packed_file.h"
#include "lookup/base_forms.h"
#include "tools/pack/dictd.h"
#include "tools/pack/freedict_convert.h"
#include "tools/pack/packed_writer.h"
#include "tools/pack/synthetic.h"
#include "tools/pack/triangulate.h"
#include "tools/pack/wordnet_exceptions.h"
#include "tools/pack/written_vocabulary.h"

namespace {

using lexra::pack::CivilDate;

// Returned when a file cannot be read or written, when CmdInfo meets any file that does not load,
// and by main for any std::exception that escapes a command.
constexpr int kExitIo = 1;
// Returned by main when no argument is given and for every UsageError, which main turns into this
// status after printing the message and the usage text.
constexpr int kExitUsage = 2;

// Used by freedict and pivot-eval when --index is absent. Each of the two paths falls back on its
// own, so giving only --index pairs it with the default data file; the dictd command requires both
// instead.
constexpr const char* kDefaultIndex = "/usr/share/dictd/freedict-eng-ind.index";
constexpr const char* kDefaultDict = "/usr/share/dictd/freedict-eng-ind.dict.dz";
// The folder the pivot dictionaries are looked up in by freedict and pivot-eval when --pivot-dir
// is absent.
constexpr const char* kDefaultPivotDir = "/usr/share/dictd";
// Used by freedict's --wordnet-dir and wordnet's --dir when they are absent. pivot-eval has no
// such option and always reads this folder.
constexpr const char* kDefaultWordNetDir = "/usr/share/wordnet";
// Only the wordnet command writes this file. The freedict and pivot-eval commands read the
// exception lists directly rather than this file.
constexpr const char* kBaseFormsFileName = "BaseEn.dat";

// Printed to stdout for --help and to stderr when no argument is given or after any usage error.
// It ends with the shared options so that every command shows them.
constexpr const char* kUsage =
    "usage:\n"
    "  lexra-pack freedict --out DIR [--index FILE --dict FILE] [--date YYYY-MM-DD] [--keep-case] [--level "
    "L]\n"
    "                      [--no-written] [--vocabulary-dir DIR]\n"
    "                      [--no-inferred] [--pivot-dir DIR] [--wordnet-dir DIR]\n"
    "      builds DIR/DataEn.dat, DataId.dat and DataPr.dat from FreeDict's English-Indonesian\n"
    "      dictionary (default: the files of Debian's dict-freedict-eng-ind package), adding\n"
    "      Lexra's written vocabulary for the words it lacks (--no-written leaves it out;\n"
    "      --vocabulary-dir: the folder of its en/ and id/ sources, default share/lexra/vocabulary\n"
    "      beside an installed lexra-pack, or the source tree's data/vocabulary), and entries inferred\n"
    "      through FreeDict's Finnish, Polish and Greek dictionaries for the words both lack\n"
    "      (--no-inferred leaves them out; --pivot-dir: where the freedict-*\n"
    "      dictd files are, default /usr/share/dictd; a missing one is skipped; no entry is\n"
    "      inferred for an inflected form of one of its headwords, WordNet's irregular forms\n"
    "      read from --wordnet-dir, default /usr/share/wordnet)\n"
    "  lexra-pack pivot-eval [--index FILE --dict FILE] [--pivot-dir DIR] [--sample N] [--word W]\n"
    "      measures inference rules against the English-Indonesian dictionary held out, and\n"
    "      prints N inferred entries (default 40) for words it lacks, to judge by hand;\n"
    "      --word W prints every candidate of W instead\n"
    "  lexra-pack dictd --index FILE --dict FILE --out DIR [--date YYYY-MM-DD] [--keep-case] [--level L]\n"
    "      the same for any dictd index and data file (.dict or .dict.dz) in FreeDict's layout\n"
    "  lexra-pack wordnet --out DIR [--dir WORDNETDIR]\n"
    "      builds DIR/BaseEn.dat, the irregular English forms, from WordNet's exception lists\n"
    "      noun.exc, verb.exc, adj.exc and adv.exc, and its lemmas with their parts of speech from\n"
    "      index.noun, index.verb, index.adj and index.adv (default: Debian's wordnet-base,\n"
    "      /usr/share/wordnet)\n"
    "  lexra-pack info [--dump] FILE...\n"
    "      reads packed files back and prints their entry counts and data dates;\n"
    "      --dump also prints every entry as headword TAB meaning, in UTF-8\n"
    "  lexra-pack synthetic --entries N --out FILE [--seed S] [--level L]\n"
    "      writes a made-up dictionary of N entries for benchmarks\n"
    "  lexra-pack --help | --version\n"
    "      prints this help, or the version and licence\n"
    "options:\n"
    "  --date       data date stored in the files (default: the dictionary's publication date, else today)\n"
    "  --keep-case  keep the headwords' capital letters (default: fold A-Z, as lookups do)\n"
    "  --level      UCL compression level, 1 (fast) to 10 (smallest, the default)\n";

// Thrown by argument parsing and option checks and caught only in main. It does not derive from
// std::exception, so the std::exception handler there never takes it.
struct UsageError {
  std::string message;
};

// Options of the form "--name value" and flags "--name"; positional
// arguments are kept in order.
struct Arguments {
  // The transparent std::less<> comparator lets Get look a string_view up without building a
  // std::string.
  std::map<std::string, std::string, std::less<>> values;
  // The stored value is always true. Only a name's presence matters, through Flag.
  std::map<std::string, bool, std::less<>> flags;
  std::vector<std::string> positional;

  // Returns a copy of the value, or nullopt when the option was not given.
  std::optional<std::string> Get(std::string_view name) const {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  // Turns an absent option into a UsageError naming it, for example "missing --out", so the
  // command exits with status 2.
  std::string Require(std::string_view name) const {
    auto v = Get(name);
    if (!v) throw UsageError{"missing --" + std::string(name)};
    return *v;
  }
  bool Flag(std::string_view name) const { return flags.contains(name); }
};

// Each "--name" is looked up first in valueOptions, then in flagOptions; anything else starting
// with "--" is an error, including "--name=value" and a lone "--". A value option takes the next
// argument whatever it is, so "--out --level" sets out to "--level". An argument not starting with
// "--", such as "-x", is positional.
Arguments ParseArguments(const std::vector<std::string>& args,
                         const std::vector<std::string_view>& valueOptions,
                         const std::vector<std::string_view>& flagOptions, bool allowPositional) {
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.starts_with("--")) {
      const std::string_view name = std::string_view(a).substr(2);
      if (std::find(valueOptions.begin(), valueOptions.end(), name) != valueOptions.end()) {
        // A value option given as the last argument has nothing to take, so it is a usage error
        // rather than an empty value.
        if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
        // emplace fails on a repeated name, so a value option given twice is an error instead of
        // the last one silently winning. The ++i skips the consumed value.
        if (!parsed.values.emplace(std::string(name), args[++i]).second) throw UsageError{a + " given twice"};
        continue;
      }
      if (std::find(flagOptions.begin(), flagOptions.end(), name) != flagOptions.end()) {
        // Unlike a value option, a repeated flag is accepted: it only sets the same entry again.
        parsed.flags[std::string(name)] = true;
        continue;
      }
      throw UsageError{"unknown option " + a};
    }
    // Commands other than info take no positional arguments, so a stray word, for example a
    // forgotten "--" before an option name, fails here.
    if (!allowPositional) throw UsageError{"unexpected argument " + a};
    parsed.positional.push_back(a);
  }
  return parsed;
}

// The whole text must be consumed and the value must lie within [min, max] inclusive. "12x" stops
// at 'x' and fails, and so do a leading '+' or space. An unsigned T rejects "-1", and an
// out-of-range number fails through its error code.
template <typename T>
T ParseNumber(std::string_view text, std::string_view what, T min, T max) {
  T value{};
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value < min || value > max) {
    throw UsageError{std::string(what) + " must be a number from " + std::to_string(min) + " to " +
                     std::to_string(max)};
  }
  return value;
}

// Absent means 10, the smallest output. The option is validated before any dictionary is read, so
// a bad --level exits 2 without other work.
int LevelOption(const Arguments& args) {
  const auto level = args.Get("level");
  return level ? ParseNumber<int>(*level, "--level", 1, 10) : 10;
}

// Packs parallel lists into one file and prints its entry count.
bool WritePacked(const std::filesystem::path& path, const std::vector<std::string>& headwords,
                 const std::vector<std::string>& meanings, double date, int level,
                 const std::string& sources = {}) {
  // Each list is joined into one text block. The size check that follows guards the 32-bit length
  // fields before BuildPackedFile is asked to pack them.
  const std::string words = lexra::pack::JoinLines(headwords);
  const std::string texts = lexra::pack::JoinLines(meanings);
  // Text and block lengths are 32-bit fields of the file.
  if (words.size() > UINT32_MAX / 2 || texts.size() > UINT32_MAX / 2) {
    std::cerr << "lexra-pack: " << path.string() << ": too much text for the 32-bit sizes of a packed file\n";
    return false;
  }
  // A failed run leaves the previous file in place rather than half a new one.
  if (!lexra::WriteFileAtomically(path, lexra::pack::BuildPackedFile(words, texts, date, level, sources))) {
    // Only a write failure reaches here, so the count line below is printed only for a file that
    // was fully written.
    std::cerr << "lexra-pack: cannot write " << path.string() << "\n";
    return false;
  }
  // The count is that of the headwords, which the callers keep parallel to the meanings.
  std::cout << path.string() << ": " << headwords.size() << " entries\n";
  return true;
}

// Unpacks a DictionaryLines into the parallel lists of the overload above.
bool WritePacked(const std::filesystem::path& path, const lexra::pack::DictionaryLines& lines, double date,
                 int level, const std::string& sources = {}) {
  return WritePacked(path, lines.headwords, lines.meanings, date, level, sources);
}

// Whether a word is an inflected form of one of `lines`' own headwords: a
// regular one ("books" -> "book") or one of WordNet's irregular forms
// ("children" -> "child", when the lists are installed). Such a word gets no
// inferred entry: the lookup's base-form steps show the dictionary's own
// entry for it. The lookup's ending rules also strip derivations ("-er",
// "-ly"), which would count "bother" as a form of "both"; only inflections
// count here.
std::function<bool(const std::string&)> ServedByEnglishBaseForms(const lexra::pack::DictionaryLines& lines,
                                                                 const std::filesystem::path& wordnetDir) {
  // Shared pointers let the returned std::function be copied freely while all copies use one set
  // and one table. Headwords are stored folded with LowerAZ.
  auto known = std::make_shared<std::unordered_set<std::string>>();
  for (const auto& h : lines.headwords) known->insert(lexra::LowerAZ(h));
  std::vector<std::string> texts;
  // An exception list that cannot be read is skipped without a message, so with none read only the
  // regular inflections from EnglishInflectionBases can match.
  for (const char* name : lexra::pack::kWordNetExceptionFiles) {
    std::string text;
    if (lexra::ReadWholeFile(wordnetDir / name, text) == lexra::ReadOutcome::Read)
      texts.push_back(std::move(text));
  }
  const std::vector<std::string_view> lists(texts.begin(), texts.end());
  std::size_t forms = 0;
  // Builds the same table the wordnet command writes, with an empty notice, and parses it back in
  // memory; the form count is not used here.
  auto exceptions = std::make_shared<lexra::EnglishExceptions>(
      lexra::EnglishExceptions::Parse(lexra::pack::BuildEnglishBaseForms(lists, "", forms)));
  // The set is a snapshot of `lines` taken at this call. Since callers build the filter before
  // AddInferredEntries runs, entries inferred later never count as known.
  return [known, exceptions](const std::string& word) {
    const auto isKnown = [&known](const std::string& w) { return known->contains(w); };
    const auto regular = lexra::pack::EnglishInflectionBases(word);
    const auto irregular = exceptions->BaseForms(word);
    return std::any_of(regular.begin(), regular.end(), isKnown) ||
           std::any_of(irregular.begin(), irregular.end(), isKnown);
  };
}

// Where the written vocabulary is when no --vocabulary-dir is given: an
// installed lexra-pack (PREFIX/bin) reads the copy `cmake --install` put in
// PREFIX/share/lexra/vocabulary; one run from its build directory reads the
// source tree it was built from. Empty when the folder is not there.
std::filesystem::path DefaultVocabularyDir() {
  // Empty installDataDir is taken to mean a run from the build directory, so the compiled-in
  // source path is used.
  const std::filesystem::path installed = lexra::CurrentLocationEnvironment().installDataDir;
  const std::filesystem::path dir =
      installed.empty() ? std::filesystem::path(LEXRA_SOURCE_VOCABULARY_DIR) : installed / "vocabulary";
  // The error_code overload makes an unreadable path give false instead of throwing, so a missing
  // folder yields the empty path.
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

// The written vocabulary as lines of the two lists, or nullopt (with a
// message) when a source is bad: then nothing is packed.
struct WrittenLines {
  // Headwords and meanings from the en/ sources, already in the list form the merge takes.
  lexra::pack::DictionaryLines english;
  lexra::pack::DictionaryLines indonesian;
};
// Has three outcomes. A given folder that is missing, or a bad source in en/ or id/, gives
// nullopt, and the caller exits 1. A missing default folder only warns and gives empty lists. The
// id/ sources are not read when en/ fails.
std::optional<WrittenLines> LoadWrittenLines(const Arguments& args, bool keepCase) {
  std::filesystem::path dir;
  if (const auto given = args.Get("vocabulary-dir")) {
    dir = *given;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      std::cerr << "lexra-pack: " << dir.string() << ": no such folder\n";
      return std::nullopt;
    }
  } else {
    dir = DefaultVocabularyDir();
    if (dir.empty()) {
      std::cerr << "lexra-pack: the written vocabulary was not found: packing without it\n";
      return WrittenLines{};
    }
  }
  std::vector<lexra::pack::WrittenEntry> english;
  std::vector<lexra::pack::WrittenEntry> indonesian;
  lexra::pack::VocabularyError error;
  if (!lexra::pack::LoadWrittenVocabulary(dir / "en", english, error) ||
      !lexra::pack::LoadWrittenVocabulary(dir / "id", indonesian, error)) {
    std::cerr << "lexra-pack: " << error.Describe() << "\n";
    return std::nullopt;
  }
  // Both sources use the same keepCase as the FreeDict conversion, so their headwords fold the
  // same way before merging.
  return WrittenLines{lexra::pack::WrittenEnglishLines(english, keepCase),
                      lexra::pack::WrittenIndonesianLines(indonesian, keepCase)};
}

// The rule chosen with `lexra-pack pivot-eval` (figures in the README): a
// candidate needs two pivot languages; up to three reached by three
// languages are kept, and the best one reached by two only for a word that
// has none reached by three.
constexpr lexra::pack::InferenceRule kInferenceRule{2, 3, 3, 1, true};

// Steps run in this order: check --date and --level, load the dictd files, pick the date, load the
// written vocabulary, convert, merge the written entries, add inferred ones, then create the
// folder and write. Option and source errors therefore stop the run before the folder is created
// or any file is written.
int PackDictd(const Arguments& args, const std::filesystem::path& index, const std::filesystem::path& dict,
              bool written, bool inferred) {
  const std::filesystem::path outDir = args.Require("out");
  std::optional<CivilDate> date;
  if (const auto text = args.Get("date")) {
    date = lexra::pack::ParseIsoDate(*text);
    // ParseIsoDate giving nullopt is a usage error (status 2), checked before the dictionary is
    // loaded.
    if (!date) throw UsageError{"--date must be a date written YYYY-MM-DD"};
  }
  const int level = LevelOption(args);

  std::string error;
  // On failure LoadDictd fills `error`, which is printed as is.
  const auto loaded = lexra::pack::LoadDictd(index, dict, error);
  if (!loaded) {
    std::cerr << "lexra-pack: " << error << "\n";
    return kExitIo;
  }
  // Precedence is --date, then the date FindPublicationDate finds in the dictionary's info, then
  // today's date.
  if (!date) date = lexra::pack::FindPublicationDate(loaded->info);
  if (!date) date = lexra::pack::Today();

  lexra::pack::ConvertOptions options;
  // --keep-case affects both the FreeDict conversion and the written vocabulary, so headwords from
  // the two sources fold alike.
  options.keepCase = args.Flag("keep-case");
  // The sources are read before anything else is done, so that a bad line
  // stops the run before any file is written.
  WrittenLines writtenLines;
  if (written) {
    auto lines = LoadWrittenLines(args, options.keepCase);
    // A bad written source stops the run here, before conversion.
    if (!lines) return kExitIo;
    writtenLines = std::move(*lines);
  }
  auto converted = lexra::pack::ConvertFreedict(*loaded, options);
  if (written) {
    // The dictionary's own entries first; the written vocabulary fills the
    // headwords it lacks, and the inferred entries only what is left.
    const std::size_t en = writtenLines.english.headwords.size();
    // Counts are taken before merging, so the message reports the written vocabulary's own size.
    // enShared and idShared are what AddWrittenEntries returns, reported as entries that follow a
    // FreeDict entry of the same headword.
    const std::size_t id = writtenLines.indonesian.headwords.size();
    const std::size_t enShared = lexra::pack::AddWrittenEntries(converted.english, writtenLines.english);
    const std::size_t idShared = lexra::pack::AddWrittenEntries(converted.indonesian, writtenLines.indonesian);
    std::cout << "written vocabulary: " << en << " English and " << id << " Indonesian entries";
    // The parenthesis is added only when the shared count is nonzero.
    if (enShared + idShared) std::cout << " (" << enShared + idShared << " after a FreeDict entry of their headword)";
    std::cout << "\n";
  }
  if (inferred) {
    std::vector<std::string> messages;
    // Each problem LoadPivotLanguages reports in `messages` goes to stderr. Pivots that are not
    // returned are simply absent and do not stop the run.
    const auto pivots = lexra::pack::LoadPivotLanguages(args.Get("pivot-dir").value_or(kDefaultPivotDir),
                                                        lexra::pack::DefaultPivotSources(), messages);
    for (const auto& m : messages) std::cerr << "lexra-pack: " << m << "\n";
    // Too few pivots is only a warning: the files are still written, without inferred entries.
    if (pivots.size() < kInferenceRule.minLanguages) {
      std::cerr << "lexra-pack: fewer than " << kInferenceRule.minLanguages
                << " pivot languages: no inferred entries\n";
    } else {
      // Only the English direction gets the base-form filter. Its argument is evaluated before
      // AddInferredEntries starts, so it sees the dictionary's and written headwords only.
      const std::size_t en = lexra::pack::AddInferredEntries(
          converted.english, pivots, lexra::pack::InferDirection::EnglishToIndonesian, kInferenceRule,
          ServedByEnglishBaseForms(converted.english, args.Get("wordnet-dir").value_or(kDefaultWordNetDir)));
      const std::size_t id = lexra::pack::AddInferredEntries(
          converted.indonesian, pivots, lexra::pack::InferDirection::IndonesianToEnglish, kInferenceRule);
      std::cout << "inferred through " << pivots.size() << " pivot languages: " << en << " English and " << id
                << " Indonesian entries\n";
    }
  }

  // Created only after all conversion. The error_code overload reports failure through ec and
  // treats an existing folder as success.
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "lexra-pack: cannot create " << outDir.string() << ": " << ec.message() << "\n";
    return kExitIo;
  }
  // The data date is stored as the day count DayCount gives, the same value for all three files.
  const double dayCount = lexra::pack::DayCount(date->year, date->month, date->day);
  std::cout << "data date " << lexra::pack::FormatIsoDate(*date) << "\n";
  // Where each entry comes from, stored only when not all are FreeDict's.
  const auto sources = [](const lexra::pack::DictionaryLines& lines, const lexra::pack::DictionaryLines& own) {
    std::string s = lexra::pack::EntrySources(lines, own);
    const bool allDictionary = std::all_of(
        s.begin(), s.end(), [](char c) { return c == static_cast<char>(lexra::pack::EntrySource::Dictionary); });
    return allDictionary ? std::string() : s;
  };
  // The writes short-circuit: if DataEn.dat fails, DataId.dat and DataPr.dat are not attempted,
  // and files already written stay.
  const bool ok =
      WritePacked(outDir / "DataEn.dat", converted.english, dayCount, level,
                  sources(converted.english, writtenLines.english)) &&
      WritePacked(outDir / "DataId.dat", converted.indonesian, dayCount, level,
                  sources(converted.indonesian, writtenLines.indonesian)) &&
      WritePacked(outDir / "DataPr.dat", converted.phrases, dayCount, level);
  return ok ? 0 : kExitIo;
}

// Written and inferred entries are included unless --no-written or --no-inferred is given.
int CmdFreedict(const std::vector<std::string>& rest) {
  const auto args =
      ParseArguments(rest, {"out", "index", "dict", "date", "level", "pivot-dir", "wordnet-dir", "vocabulary-dir"},
                     {"keep-case", "no-inferred", "no-written"}, false);
  return PackDictd(args, args.Get("index").value_or(kDefaultIndex), args.Get("dict").value_or(kDefaultDict),
                   !args.Flag("no-written"), !args.Flag("no-inferred"));
}

// Prints the held-out agreement of a range of rules in both directions, then
// a sample of inferred entries for words the dictionary lacks.
int CmdPivotEval(const std::vector<std::string>& rest) {
  using namespace lexra::pack;
  // No flags and no positional arguments, so --keep-case and --level are rejected here.
  const auto args = ParseArguments(rest, {"index", "dict", "pivot-dir", "sample", "word"}, {}, false);
  // --sample 0 prints the agreement tables and the inferred counts but no sample lines.
  const auto sample = ParseNumber<std::size_t>(args.Get("sample").value_or("40"), "--sample", 0, 100000);
  std::string error;
  const auto loaded =
      LoadDictd(args.Get("index").value_or(kDefaultIndex), args.Get("dict").value_or(kDefaultDict), error);
  if (!loaded) {
    std::cerr << "lexra-pack: " << error << "\n";
    return kExitIo;
  }
  std::vector<FreedictArticle> articles;
  // Each entry's own headword is passed as the fallback for text whose first line holds none.
  for (const auto& e : loaded->entries)
    articles.push_back(ArticleToCp1252(ParseFreedictArticle(e.text, e.headword)));
  std::vector<std::string> messages;
  const auto pivots =
      LoadPivotLanguages(args.Get("pivot-dir").value_or(kDefaultPivotDir), DefaultPivotSources(), messages);
  for (const auto& m : messages) std::cerr << "lexra-pack: " << m << "\n";

  // --word: every candidate of one word (UTF-8, looked up as a TermKey), both ways.
  if (const auto word = args.Get("word")) {
    // The word given in UTF-8 is converted to Windows-1252, with '?' for characters it lacks, then
    // keyed with TermKey like the pivot data.
    const std::string key = TermKey(lexra::Utf8ToCp1252(*word, '?'));
    for (const auto direction : {InferDirection::EnglishToIndonesian, InferDirection::IndonesianToEnglish}) {
      std::cout << (direction == InferDirection::EnglishToIndonesian ? "as English:\n" : "as Indonesian:\n");
      // Each candidate prints its word in UTF-8, its language count, then each path as the pivot's
      // code and the word reached through it.
      for (const Candidate& c : FindCandidates(pivots, key, direction)) {
        std::cout << "  " << lexra::Cp1252ToUtf8(c.word) << "  " << c.languages << " languages:";
        for (const PivotPath& p : c.paths)
          std::cout << " " << pivots[p.language].code << " " << lexra::Cp1252ToUtf8(p.word) << ";";
        std::cout << "\n";
      }
    }
    // --word skips the rule table and the sample entirely.
    return 0;
  }

  // Fields follow the printed header: min-langs, strong, keep-strong, keep-weak, weak-only-alone.
  // Omitting the fifth leaves weakOnlyAlone at its default. The row {2, 3, 3, 1, true} equals
  // kInferenceRule.
  const std::vector<InferenceRule> rules = {
      {1, 3, 99, 99}, {2, 3, 99, 99}, {2, 3, 3, 3},       {2, 3, 3, 2},       {2, 3, 3, 1},
      {2, 3, 2, 1},   {2, 3, 1, 1},   {2, 3, 3, 1, true}, {2, 3, 2, 1, true}, {2, 3, 1, 1, true},
      {2, 3, 1, 0},   {3, 3, 99, 0},  {3, 3, 3, 0},       {3, 3, 1, 0},
  };
  // Formats a fraction as a percentage in a 5-wide field, so 0.4567 gives " 45.7%".
  const auto percent = [](double share) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5.1f%%", share * 100.0);
    return std::string(buf);
  };
  // false measures English to Indonesian; true measures the inverted reference against Indonesian
  // to English.
  for (const bool inverse : {false, true}) {
    const auto reference = ReferenceTranslations(articles, inverse);
    const auto direction =
        inverse ? InferDirection::IndonesianToEnglish : InferDirection::EnglishToIndonesian;
    std::cout
        << (inverse ? "Indonesian-English" : "English-Indonesian") << ", against eng-ind held out ("
        << reference.size() << " words)\n"
        << "  min-langs strong keep-strong keep-weak weak-only-alone |  words  top-1  pairs  pair-agree\n";
    for (const InferenceRule& rule : rules) {
      const Agreement a = MeasureAgreement(pivots, reference, direction, rule);
      std::printf("  %9zu %6zu %11zu %9zu %15s | %6zu %s %6zu %s\n", rule.minLanguages, rule.strongLanguages,
                  rule.keepStrong, rule.keepWeak, rule.weakOnlyAlone ? "yes" : "no", a.words,
                  percent(a.TopShare()).c_str(), a.pairs, percent(a.PairShare()).c_str());
    }
    // Each finished table is flushed out while the next direction is measured.
    std::fflush(stdout);
  }

  // Inferred entries for words eng-ind lacks, every k-th one so the sample
  // spreads over the alphabet; the same sample on every run.
  const auto converted = ConvertArticles(articles);
  for (const bool indonesian : {false, true}) {
    // A copy, so inference in this loop leaves `converted` unchanged for the second direction.
    DictionaryLines lines = indonesian ? converted.indonesian : converted.english;
    // Headwords present before inference; any row whose headword is not among them afterwards
    // counts as inferred.
    std::unordered_set<std::string> own(lines.headwords.begin(), lines.headwords.end());
    // Uses the same rule and filter as the freedict command, but the English filter always reads
    // the default WordNet folder. The Indonesian direction passes an empty std::function.
    AddInferredEntries(lines, pivots,
                       indonesian ? InferDirection::IndonesianToEnglish : InferDirection::EnglishToIndonesian,
                       kInferenceRule,
                       indonesian ? std::function<bool(const std::string&)>()
                                  : ServedByEnglishBaseForms(lines, kDefaultWordNetDir));
    std::vector<std::size_t> inferredRows;
    for (std::size_t i = 0; i < lines.headwords.size(); ++i) {
      if (!own.contains(lines.headwords[i])) inferredRows.push_back(i);
    }
    std::cout << "\n"
              << (indonesian ? "Indonesian" : "English")
              << " words eng-ind lacks, inferred: " << inferredRows.size() << "; sample:\n";
    // step spreads the sample evenly. With 1000 inferred rows and --sample 40, step is 25,
    // printing rows 0, 25, ... 975, which is 40 lines. With 30 rows, step is 1 and all 30 print.
    // With sample 0, step is 0, and the `sample &&` guard keeps the loop from running.
    const std::size_t step = sample ? std::max<std::size_t>(1, inferredRows.size() / sample) : 0;
    for (std::size_t k = 0; sample && k < inferredRows.size() && k / step < sample; k += step) {
      const std::size_t i = inferredRows[k];
      std::cout << lexra::Cp1252ToUtf8(lines.headwords[i]) << "\t" << lexra::Cp1252ToUtf8(lines.meanings[i])
                << "\n";
    }
  }
  return 0;
}

// Both files are required, and neither written nor inferred entries are added.
int CmdDictd(const std::vector<std::string>& rest) {
  const auto args = ParseArguments(rest, {"out", "index", "dict", "date", "level"}, {"keep-case"}, false);
  const std::string index = args.Require("index");
  const std::string dict = args.Require("dict");
  return PackDictd(args, index, dict, false, false);
}

// Writes one file: the exception table, then the lemma table appended to it.
int CmdWordNet(const std::vector<std::string>& rest) {
  const auto args = ParseArguments(rest, {"out", "dir"}, {}, false);
  const std::filesystem::path outDir = args.Require("out");
  const std::filesystem::path wordnetDir = args.Get("dir").value_or(kDefaultWordNetDir);

  // A list that is not there is left out; the file needs at least one.
  std::vector<std::string> texts;
  for (const char* name : lexra::pack::kWordNetExceptionFiles) {
    std::string text;
    if (lexra::ReadWholeFile(wordnetDir / name, text) == lexra::ReadOutcome::Read) texts.push_back(std::move(text));
  }
  // No exception list read is an error (status 1), checked before the folder is created.
  if (texts.empty()) {
    std::cerr << "lexra-pack: no WordNet exception lists (noun.exc, verb.exc, adj.exc, adv.exc) in "
              << wordnetDir.string() << "\n";
    return kExitIo;
  }
  const std::vector<std::string_view> lists(texts.begin(), texts.end());
  std::size_t forms = 0;
  // WordNetNotice is passed into the file, and `forms` receives the number of irregular forms.
  std::string file = lexra::pack::BuildEnglishBaseForms(lists, lexra::pack::WordNetNotice(), forms);
  // The lemmas with their parts of speech, for the regular rules; an index
  // that is not there is left out.
  std::vector<std::string> indexes;
  // Unlike the exception lists, an index that cannot be read still takes its slot as empty text,
  // so `indexes` keeps one entry per name in kWordNetIndexFiles order.
  for (const char* name : lexra::pack::kWordNetIndexFiles) {
    std::string text;
    if (lexra::ReadWholeFile(wordnetDir / name, text) != lexra::ReadOutcome::Read) text.clear();
    indexes.push_back(std::move(text));
  }
  std::size_t lemmas = 0;
  // The lemmas follow the forms in the same file; `lemmas` receives their count.
  file += lexra::pack::BuildEnglishLemmas({indexes.begin(), indexes.end()}, lemmas);

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "lexra-pack: cannot create " << outDir.string() << ": " << ec.message() << "\n";
    return kExitIo;
  }
  const std::filesystem::path path = outDir / kBaseFormsFileName;
  if (!lexra::WriteFileAtomically(path, file)) {
    std::cerr << "lexra-pack: cannot write " << path.string() << "\n";
    return kExitIo;
  }
  std::cout << path.string() << ": " << forms << " forms from " << texts.size() << " lists, " << lemmas
            << " lemmas\n";
  return 0;
}

// Each file is reported even after an earlier one fails. Any failure makes the final status 1, but
// the remaining files are still read.
int CmdInfo(const std::vector<std::string>& rest) {
  const auto args = ParseArguments(rest, {}, {"dump"}, true);
  if (args.positional.empty()) throw UsageError{"info needs at least one file"};
  int status = 0;
  for (const auto& file : args.positional) {
    const std::filesystem::path path(file);
    lexra::TextLines headwords;
    lexra::TextLines meanings;
    const lexra::LoadResult result = lexra::ReadPackedFile(path, headwords, meanings);
    std::cout << file << ": " << lexra::DescribeOutcome(result.outcome);
    if (result.outcome == lexra::LoadOutcome::Loaded) {
      std::cout << ", " << headwords.size() << " headwords, " << meanings.size() << " meanings";
    } else {
      // The detail is added only when it says more than the outcome's own description.
      if (!result.detail.empty() && result.detail != lexra::DescribeOutcome(result.outcome)) {
        std::cout << " (" << result.detail << ")";
      }
      status = kExitIo;
    }
    // ReadPackedDataDate takes the file name and its folder separately; a bare name is looked up
    // in ".".
    const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (const auto dayCount = lexra::ReadPackedDataDate(path.filename().string(), dir)) {
      // A stored day count that DateOfDayCount cannot turn into a date prints "(invalid)".
      const auto date = lexra::pack::DateOfDayCount(*dayCount);
      std::cout << ", date " << (date ? lexra::pack::FormatIsoDate(*date) : std::string("(invalid)"));
    }
    std::cout << "\n";
    if (args.Flag("dump")) {
      for (std::size_t i = 0; i < headwords.size(); ++i) {
        // If there are fewer meanings than headwords, the missing ones print as empty after the
        // tab.
        const std::string_view meaning = i < meanings.size() ? meanings[i] : std::string_view();
        std::cout << lexra::Cp1252ToUtf8(headwords[i]) << "\t" << lexra::Cp1252ToUtf8(meaning) << "\n";
      }
    }
  }
  return status;
}

// Entries range from 1 to 50,000,000, and the seed defaults to 1. The data date is always today.
int CmdSynthetic(const std::vector<std::string>& rest) {
  const auto args = ParseArguments(rest, {"entries", "out", "seed", "level"}, {}, false);
  const auto entries = ParseNumber<std::size_t>(args.Require("entries"), "--entries", 1, 50'000'000);
  const std::filesystem::path out = args.Require("out");
  const auto seedText = args.Get("seed");
  const auto seed = seedText ? ParseNumber<std::uint32_t>(*seedText, "--seed", 0, UINT32_MAX) : 1u;
  const int level = LevelOption(args);

  const auto dict = lexra::pack::MakeSyntheticDictionary(entries, seed);
  const auto today = lexra::pack::Today();
  const double date = lexra::pack::DayCount(today.year, today.month, today.day);
  return WritePacked(out, dict.headwords, dict.meanings, date, level) ? 0 : kExitIo;
}

}  // namespace

// --help, -h, help and --version are recognised only as the first argument. Given after a command,
// they reach ParseArguments and fail as unknown options or unexpected arguments.
int main(int argc, char** argv) {
  const std::vector<std::string> all(argv + 1, argv + argc);
  if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
    (all.empty() ? std::cerr : std::cout) << kUsage;
    return all.empty() ? kExitUsage : 0;
  }
  if (all[0] == "--version") {
    std::cout << lexra::VersionText("lexra-pack");
    return 0;
  }
  const std::string& command = all[0];
  const std::vector<std::string> rest(all.begin() + 1, all.end());
  try {
    if (command == "freedict") return CmdFreedict(rest);
    if (command == "dictd") return CmdDictd(rest);
    if (command == "pivot-eval") return CmdPivotEval(rest);
    if (command == "wordnet") return CmdWordNet(rest);
    if (command == "info") return CmdInfo(rest);
    if (command == "synthetic") return CmdSynthetic(rest);
    throw UsageError{"unknown command " + command};
  } catch (const UsageError& e) {
    std::cerr << "lexra-pack: " << e.message << "\n" << kUsage;
    return kExitUsage;
  } catch (const std::exception& e) {
    std::cerr << "lexra-pack: " << e.what() << "\n";
    return kExitIo;
  }
}
