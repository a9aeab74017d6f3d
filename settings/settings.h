// The option values the program keeps after reading "Lexra.ini".
#pragma once

#include <cstdint>
#include <string>

namespace lexra {

struct Settings {
  std::uint8_t Language = 1;           // 1 Automatic, 2 English-Indonesian, 3 Indonesian-English
  std::uint16_t WordsBefore = 0;       // 0..100
  std::uint16_t WordsAfter = 0;        // 0..100
  std::uint16_t MaxContainTexts = 10;  // 1..100
  std::uint16_t AlphaBlend = 255;      // key "Alpha Blend"; only the low 8 bits reach the window
  std::uint8_t Skin = 0;
  bool AlwaysOnTop = true;
  bool AutoRemAlpha = true;
  bool CompactMode = false;
  // Irregular English forms and Indonesian stems are tried after the
  // inflection fallback (key "BaseForms").
  bool BaseForms = true;
  // A word that is not found at all gets "did you mean" suggestions (key
  // "Suggestions").
  bool Suggestions = true;
  // Pressed states of the three two-state buttons of the main window.
  bool UseClipboard = false;
  bool ShowContain = false;
  bool ShowPhrase = false;
  // With clipboard monitoring on, selected text (the X11 PRIMARY selection)
  // is looked up too (key "UseSelection").
  bool UseSelection = false;
  // The tray icon is shown where the desktop has a tray (key "TrayIcon"),
  // and closing the main window hides it there (key "CloseToTray").
  bool TrayIcon = true;
  bool CloseToTray = false;
  // The global shortcut as written (key "HotKey", app/hot_key.h); empty
  // for none.
  std::string HotKey = "Ctrl+Alt+L";
  // An English headword found is shown with its pronunciation in IPA (key
  // "ShowPronunciation").
  bool ShowPronunciation = true;
  // The history of lookups is kept in "Lexra_history.dat" across runs (key
  // "KeepHistory"); off, nothing of it is read or written.
  bool KeepHistory = true;
};

}  // namespace lexra
