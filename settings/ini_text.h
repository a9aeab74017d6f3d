// The text of an INI file: finding and replacing one key's value while every
// other byte of the file stays as it was.
//
// Rules: a line is ended by CR LF, LF or a lone CR. A line whose first
// non-blank byte is "[" opens a section, named by what follows up to "]" (or
// the line's end), blanks trimmed. Inside a section a line whose first
// non-blank byte is ";" is a comment; any other line holding "=" is a key
// line, its key the trimmed text before the first "=" and its value the
// trimmed text after it; a line without "=" is neither and is left alone.
// Section and key names match with A-Z folded, and the first section and the
// first key of a name win. Blanks are the bytes up to 32.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lexra {

// The value of `key` in the first section named `section`, trimmed; nullopt
// when the section or the key is absent.
std::optional<std::string_view> FindIniValue(std::string_view content, std::string_view section,
                                             std::string_view key);

// `content` with the value of `key` in `section` set to `value`. An existing
// key line keeps everything up to the start of its old value; a missing key
// is added after the section's last non-blank line; a missing section is
// added at the end. New lines end the way the file's first line does (CR LF
// for a file without one). Returns `content` unchanged when the key already
// holds exactly `value`.
std::string SetIniValue(std::string_view content, std::string_view section, std::string_view key,
                        std::string_view value);

// The number of a profile value: leading blanks skipped, an optional "+" or
// "-", then decimal digits up to the first other byte; 0 when no digit
// follows. Any number of digits: a number beyond the 64-bit range reads as
// the nearest value in it, never wrapped. "42A9" gives 42, "B42" 0.
std::int64_t ParseProfileNumber(std::string_view text) noexcept;

// The integer of a profile value as a 32-bit reader gives it: the number of
// ParseProfileNumber, taken to the range -2147483648..4294967295 (a number
// beyond it reads as the nearest end), then as an unsigned 32-bit value, a
// negative one in two's complement. "-1" gives 4294967295, "4294967297"
// 4294967295, "42A9" 42, "B42" 0.
std::uint32_t ParseProfileInteger(std::string_view text) noexcept;

// The number at the very start of `text`: an optional "+" or "-", then
// decimal digits up to the first other character. No digits give 0. Any
// number of digits: beyond the 64-bit range the nearest value in it. Shared
// by the INI reader (after its blanks) and the options window's number
// fields.
std::int64_t ParseSignedDecimal(std::string_view text) noexcept;

}  // namespace lexra
