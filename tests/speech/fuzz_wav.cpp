// ParseWav on arbitrary bytes: no crash, no read outside the input, and a
// parsed file written back parses to the same samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "speech/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<lexra::SpeechSamples> wav = lexra::ParseWav(bytes);
  if (wav) {
    const std::optional<lexra::SpeechSamples> again = lexra::ParseWav(lexra::WavBytes(*wav));
    if (!again || again->samples != wav->samples) std::abort();
  }
  return 0;
}
