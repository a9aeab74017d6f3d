// WAV files of speech: 16-bit mono PCM.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "speech/espeak.h"

namespace lexra {

// The bytes of a RIFF/WAVE file holding `speech` (PCM, 16-bit, mono).
std::string WavBytes(const SpeechSamples& speech);

// The PCM samples of a WAV file's bytes: 16-bit PCM only, the first channel
// of several; nullopt for anything else or a damaged file.
std::optional<SpeechSamples> ParseWav(std::string_view bytes);

}  // namespace lexra
