/*
 * Holds the add-word window's rules that need no widget: which user word file the choice controls
 * pick, the format line shown for it, and the messages of its boxes. It also converts text between
 * file line breaks (CR, CR LF, LF) and the editor's "\n" lines: EditorTextOfFile brings a file in,
 * FileTextOfEditor writes every "\n" back as CR LF.
 */
#include "editor/add_word_rules.h"

namespace lexra {

UserWordKind ChosenKind(bool phraseTicked, bool englishIndonesianSelected) noexcept {
  if (phraseTicked) return UserWordKind::Phrase;
  return englishIndonesianSelected ? UserWordKind::English : UserWordKind::Indonesian;
}

const char* FormatLineOf(UserWordKind kind) noexcept {
  return kind == UserWordKind::English ? "english_word = indonesian_word" : "indonesian_word = english_word";
}

std::string LowerEditorLetters(std::string_view text) {
  std::string out(text);
  // The cast through unsigned char keeps bytes 0x80-0xFF positive, so only A-Z change.
  for (char& c : out) c = static_cast<char>(LowerEditorLetter(static_cast<unsigned char>(c)));
  return out;
}

std::string EditorTextOfFile(std::string_view fileText) {
  std::string out;
  out.reserve(fileText.size());
  for (std::size_t i = 0; i < fileText.size(); ++i) {
    const char c = fileText[i];
    if (c == '\r') {
      out.push_back('\n');
      // A CR swallows one following LF: "a\r\nb" and "a\rb" both give "a\nb"; a lone LF takes the
      // else branch and stays.
      if (i + 1 < fileText.size() && fileText[i + 1] == '\n') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string FileTextOfEditor(std::string_view editorText) {
  std::string out;
  // Room for one CR per eight bytes; more line breaks just grow the string.
  out.reserve(editorText.size() + editorText.size() / 8);
  for (const char c : editorText) {
    if (c == '\n') {
      out += "\r\n";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string IncompleteLineMessage(std::size_t line) {
  return "Incomplete data at lines " + std::to_string(line) +
         "\nThe format for every line is : the_word=the_translation_of_word";
}

std::string SaveFailedMessage(std::string_view fileName, const std::error_code& why) {
  std::string text = "The file \"";
  text += fileName;
  text += "\" could not be written";
  // An empty error code adds no reason, only the closing sentence.
  if (why) {
    text += ": ";
    text += why.message();
  }
  text += ".\nNothing was saved; your text is still in the editor.";
  return text;
}

}  // namespace lexra
