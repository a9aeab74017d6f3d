// lexra-lookup: the dictionary lookup in a terminal.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "data/file_locations.h"

namespace lexra {

// The longest query line that --stdin reads, the same 64 KiB that the
// window's clipboard reader takes.
inline constexpr std::size_t kMaxQueryLineBytes = 64 * 1024;

// Runs lookups as the main window runs them for a typed word (clean-up,
// SearchWord, the inflection fallback, the phrase search) against the
// packed files, the user word files and "Lexra.ini" in `dir`. Only the
// packed files the lookup can reach are loaded, completely, before the
// first lookup (--load-all loads all three). The base-form data, which only
// a word that is not found needs, is loaded by the first such word.
//
// `args` are the command-line arguments after the program name, UTF-8.
// With WORDs, one lookup of the WORDs joined by spaces. With --stdin, or
// with no WORD while `in` is not a terminal (`inIsTerminal` false), batch
// mode: one query per line of `in` (UTF-8, LF or CR LF ends a line, blank
// lines skipped, a line of more than kMaxQueryLineBytes skipped with a
// message on `err` naming its number and passed over without being held in
// memory, and counted as not found), answered in order, each exactly as a single run with the
// same options would answer it; the user word files are read afresh for
// every query. Results go to `out` as UTF-8 text (in batch mode each answer
// ends with an empty line) or, with --json, as one JSON object per line
// (batch answers add a "query" key first); with --line-buffered `out` is
// flushed after every batch answer. Problems go to `err`; a word or line
// that is not UTF-8 or holds a character Windows-1252 lacks is answered as
// not found, with a message on `err`.
//
// A found English headword is answered with its IPA (by eSpeak NG, loaded
// at the first one) unless "ShowPronunciation" or --no-pronunciation says
// not; --speak says the found headword aloud and --speak-to FILE writes its
// speech as a WAV file (single lookups only).
//
// Returns 0 when every word or query was found (also for a batch with no
// queries), 1 when any was not, 2 on bad usage, 3 when a found word could
// not be spoken or written (--speak, --speak-to).
int RunLookupCli(const std::vector<std::string>& args, std::istream& in, bool inIsTerminal, std::ostream& out,
                 std::ostream& err, const std::filesystem::path& dir);

// The same with the files where `files` says (the program resolves them at
// start, see data/file_locations.h): packed files from files.dataDir, the
// base-form data from its directories, the user word files from
// files.userDir, "Lexra.ini" from files.configDir. --help tells where they
// are; when no dictionary is found, the message says where it looked.
// Without `outIsTerminal` (a script reads the answers) no IPA is made
// unless --pronunciation asks for it: loading eSpeak NG would cost each
// run more than the lookup itself.
int RunLookupCli(const std::vector<std::string>& args, std::istream& in, bool inIsTerminal, std::ostream& out,
                 std::ostream& err, const FileLocations& files, bool outIsTerminal = true);

// The same with no standard input to read: a run without WORD is bad usage
// and --stdin reads no query.
int RunLookupCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::filesystem::path& dir);

}  // namespace lexra
