// Turning WordNet's exception lists (irregular inflected forms and their
// base forms) into Lexra's "BaseEn.dat" (format in docs/base-forms.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexra::pack {

// The four lists in the order their base forms are tried.
inline constexpr const char* kWordNetExceptionFiles[4] = {"noun.exc", "verb.exc", "adj.exc", "adv.exc"};

// Merges exception lists given in their order of precedence. Each list has
// one line per form, "form base [base]...", fields separated by spaces,
// words of a compound joined by '_' (WordNet's own layout). The result is
// the text of "BaseEn.dat": the comment lines of `header` (each prefixed
// "# "), then one line "form TAB base [TAB base]..." per form, forms in the
// order they first appear, each form's bases in list order without
// repeats. '_' becomes a space, A-Z are folded to lower case, text is
// converted to Windows-1252, lines end in CR LF; a base equal to its form
// and lines with no base are left out. `forms` receives the number of forms.
std::string BuildEnglishBaseForms(const std::vector<std::string_view>& lists, std::string_view header,
                                  std::size_t& forms);

// WordNet's index files, one per part of speech, in the order noun, verb,
// adjective, adverb.
inline constexpr const char* kWordNetIndexFiles[4] = {"index.noun", "index.verb", "index.adj", "index.adv"};

// The lemma lines of "BaseEn.dat" from WordNet's index files, given in the
// order of kWordNetIndexFiles (an empty text for one that is missing). Each
// index line is "lemma pos synset_cnt ..."; lines starting with a space
// (the licence) are skipped. One line per lemma of one word of at least
// three characters (compounds, joined by '_', are left out), "lemma SPACE
// n7 v2": the lemma folded and converted as the exception lists are, then
// for each part of speech that has it, its letter (n, v, a, r) and its
// number of senses (synset_cnt). Lines are sorted by their bytes and end in
// CR LF. `lemmas` receives the number of lines.
std::string BuildEnglishLemmas(const std::vector<std::string_view>& indexes, std::size_t& lemmas);

// The comment that heads "BaseEn.dat": where the lists come from and the
// WordNet licence, which asks for its notice on every copy.
std::string_view WordNetNotice();

}  // namespace lexra::pack
