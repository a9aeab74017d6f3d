/*
 * Turns WordNet files into two CRLF text tables, and supplies the licence notice that must ship
 * with them. BuildEnglishBaseForms merges the exception lists into one line per inflected form,
 * listing its bases. BuildEnglishLemmas reads up to four index files and writes each single-word
 * lemma with its sense count per part of speech. Both split their input on '\n', drop a trailing
 * '\r' and normalize fields through Field. Each returns the text and reports the number of lines
 * written through an out-parameter.
 */
#include "tools/pack/wordnet_exceptions.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "data/charset.h"
#include "tools/pack/transliterate.h"

namespace lexra::pack {
namespace {

// One field of an exception list as it goes into the file.
std::string Field(std::string_view raw) {
  std::string text(raw);
  // WordNet joins the words of a phrase with underscores, so they become spaces before conversion
  // and space collapsing.
  std::replace(text.begin(), text.end(), '_', ' ');
  return LowerAZ(CollapseSpaces(TransliterateToCp1252(text)));
}

}  // namespace

std::string BuildEnglishBaseForms(const std::vector<std::string_view>& lists, std::string_view header,
                                  std::size_t& forms) {
  std::vector<std::pair<std::string, std::vector<std::string>>> merged;
  std::unordered_map<std::string, std::size_t> index;
  for (const std::string_view list : lists) {
    std::size_t pos = 0;
    while (pos < list.size()) {
      std::size_t end = list.find('\n', pos);
      if (end == std::string_view::npos) end = list.size();
      std::string_view line = list.substr(pos, end - pos);
      pos = end + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

      std::vector<std::string> fields;
      std::size_t at = 0;
      while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const std::size_t stop = std::min(line.find_first_of(" \t", start), line.size());
        std::string field = Field(line.substr(start, stop - start));
        // A field that normalizes to nothing is dropped, so the form is the first field that
        // survives.
        if (!field.empty()) fields.push_back(std::move(field));
        at = stop;
      }
      if (fields.size() < 2) continue;

      const std::string& form = fields.front();
      std::vector<std::string>* bases = nullptr;
      for (std::size_t i = 1; i < fields.size(); ++i) {
        // The form is registered only once it has a base that differs from itself, so a line "x x"
        // adds nothing. Lines "axes axis" in one list and "axes ax axis" in another merge to
        // "axes\taxis\tax", in first-seen order.
        if (fields[i] == form) continue;
        if (bases == nullptr) {
          auto [it, added] = index.emplace(form, merged.size());
          if (added) merged.emplace_back(form, std::vector<std::string>{});
          bases = &merged[it->second].second;
        }
        if (std::find(bases->begin(), bases->end(), fields[i]) == bases->end()) bases->push_back(fields[i]);
      }
    }
  }

  std::string out;
  std::size_t lineStart = 0;
  while (lineStart < header.size()) {
    std::size_t end = header.find('\n', lineStart);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(lineStart, end - lineStart);
    // Each header line becomes a comment: "a\n\nb" gives "# a", "#", "# b". A trailing '\n' adds
    // no extra line, and an empty header adds none at all.
    out += line.empty() ? "#" : "# ";
    out += line;
    out += "\r\n";
    lineStart = end + 1;
  }
  for (const auto& [form, bases] : merged) {
    out += form;
    for (const std::string& base : bases) {
      out += '\t';
      out += base;
    }
    out += "\r\n";
  }
  forms = merged.size();
  return out;
}

std::string BuildEnglishLemmas(const std::vector<std::string_view>& indexes, std::size_t& lemmas) {
  // Index files are matched to letters by position: the first is n, the second v, and so on. Any
  // file past the fourth is ignored, and the pos field of the line itself is not read.
  constexpr std::string_view kLetters = "nvar";
  std::map<std::string, std::array<unsigned, 4>> senses;
  for (std::size_t c = 0; c < indexes.size() && c < kLetters.size(); ++c) {
    const std::string_view index = indexes[c];
    std::size_t pos = 0;
    while (pos < index.size()) {
      std::size_t end = index.find('\n', pos);
      if (end == std::string_view::npos) end = index.size();
      const std::string_view line = index.substr(pos, end - pos);
      pos = end + 1;
      // Lines that begin with a space are the header lines of a WordNet index.
      if (line.empty() || line.front() == ' ') continue;
      // lemma, pos, synset_cnt: the first three fields.
      std::string_view fields[3];
      std::size_t at = 0;
      std::size_t n = 0;
      while (n < 3 && at < line.size()) {
        const std::size_t stop = std::min(line.find(' ', at), line.size());
        // The stop > at test skips runs of spaces, so empty fields are never counted.
        if (stop > at) fields[n++] = line.substr(at, stop - at);
        at = stop + 1;
      }
      // Underscored lemmas are phrases and are left out.
      if (n < 3 || fields[0].find('_') != std::string_view::npos) continue;
      unsigned count = 0;
      for (const char d : fields[2]) {
        if (d < '0' || d > '9') {
          count = 0;
          break;
        }
        // The value is capped at every step, so "123456" becomes 9999 without overflow. Any
        // non-digit turns the count to 0, and the line is skipped.
        count = std::min(count * 10 + static_cast<unsigned>(d - '0'), 9999u);
      }
      std::string lemma = Field(fields[0]);
      if (count == 0 || lemma.size() < 2 || lemma.find(' ') != std::string::npos) continue;
      unsigned& slot = senses[std::move(lemma)][c];
      // A lemma listed twice under one part of speech keeps its larger count.
      slot = std::max(slot, count);
    }
  }
  std::string out;
  // std::map sorts lemmas by byte order. Parts of speech with no senses are omitted, so "dog" with
  // 7 noun senses and 3 verb senses is written "dog n7 v3".
  for (const auto& [lemma, counts] : senses) {
    out += lemma;
    for (std::size_t c = 0; c < counts.size(); ++c) {
      if (counts[c] == 0) continue;
      out += ' ';
      out += kLetters[c];
      out += std::to_string(counts[c]);
    }
    out += "\r\n";
  }
  lemmas = senses.size();
  return out;
}

std::string_view WordNetNotice() {
  // The text is a string literal, so the returned view stays valid for the whole program. Its
  // lines are separated by '\n', with none after the last line.
  return "Lexra's English base forms: the exception lists of WordNet 3.0\n"
         "(noun.exc, verb.exc, adj.exc, adv.exc), merged by lexra-pack, and\n"
         "the lemmas of its index files with their parts of speech.\n"
         "\n"
         "This software and database is being provided to you, the LICENSEE, by\n"
         "Princeton University under the following license. By obtaining, using\n"
         "and/or copying this software and database, you agree that you have\n"
         "read, understood, and will comply with these terms and conditions.:\n"
         "\n"
         "Permission to use, copy, modify and distribute this software and\n"
         "database and its documentation for any purpose and without fee or\n"
         "royalty is hereby granted, provided that you agree to comply with\n"
         "the following copyright notice and statements, including the disclaimer,\n"
         "and that the same appear on ALL copies of the software, database and\n"
         "documentation, including modifications that you make for internal\n"
         "use or for distribution.\n"
         "\n"
         "WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.\n"
         "\n"
         "THIS SOFTWARE AND DATABASE IS PROVIDED \"AS IS\" AND PRINCETON\n"
         "UNIVERSITY MAKES NO REPRESENTATIONS OR WARRANTIES, EXPRESS OR\n"
         "IMPLIED. BY WAY OF EXAMPLE, BUT NOT LIMITATION, PRINCETON\n"
         "UNIVERSITY MAKES NO REPRESENTATIONS OR WARRANTIES OF MERCHANT-\n"
         "ABILITY OR FITNESS FOR ANY PARTICULAR PURPOSE OR THAT THE USE\n"
         "OF THE LICENSED SOFTWARE, DATABASE OR DOCUMENTATION WILL NOT\n"
         "INFRINGE ANY THIRD PARTY PATENTS, COPYRIGHTS, TRADEMARKS OR\n"
         "OTHER RIGHTS.\n"
         "\n"
         "The name of Princeton University or Princeton may not be used in\n"
         "advertising or publicity pertaining to distribution of the software\n"
         "and/or database. Title to copyright in this software, database and\n"
         "any associated documentation shall at all times remain with\n"
         "Princeton University and LICENSEE agrees to preserve same.";
}

}  // namespace lexra::pack
