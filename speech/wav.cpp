/*
 * Writes and reads RIFF/WAVE bytes of 16-bit PCM speech with little-endian helpers. WavBytes
 * always writes the 44-byte header of a mono file and then the samples. ParseWav walks the chunks,
 * needs a PCM "fmt " chunk before "data", and keeps the first channel of each frame.
 */
#include "speech/wav.h"

#include <cstring>

namespace lexra {

namespace {

// Writes the lowest byte first: 0x1234 in 2 bytes becomes 0x34 then 0x12.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// No bounds check. Callers make sure that at + bytes is within the input.
std::uint32_t Get(std::string_view in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
  return value;
}

}  // namespace

std::string WavBytes(const SpeechSamples& speech) {
  const auto dataBytes = static_cast<std::uint32_t>(speech.samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(speech.sampleRate);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size counts everything after its own 8 bytes: 100 samples give 200 data bytes and a
  // size of 36 + 200 = 236.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);        // the format chunk's size
  Put(out, 1, 2);         // PCM
  Put(out, 1, 2);         // one channel
  Put(out, rate, 4);
  // At 22050 Hz this is 44100: two bytes per mono frame.
  Put(out, rate * 2, 4);  // bytes a second
  Put(out, 2, 2);         // bytes a frame
  Put(out, 16, 2);        // bits a sample
  out += "data";
  Put(out, dataBytes, 4);
  // The cast keeps the two's-complement bits, so -1 is written as FF FF.
  for (std::int16_t s : speech.samples) Put(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

std::optional<SpeechSamples> ParseWav(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  std::size_t at = 12;
  std::optional<SpeechSamples> out;
  int channels = 0;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = Get(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // The check subtracts from the size rather than adding to body, so a huge chunk size cannot
    // overflow.
    if (size > bytes.size() - body) return std::nullopt;
    if (id == "fmt ") {
      // Format tag 1 is PCM. The bits per sample sit at offset 14 of the body, and only 16 is
      // accepted.
      if (size < 16 || Get(bytes, body, 2) != 1 || Get(bytes, body + 14, 2) != 16) return std::nullopt;
      channels = static_cast<int>(Get(bytes, body + 2, 2));
      // Zero channels are refused. A frame of 0 bytes would never advance the data loop.
      if (channels < 1) return std::nullopt;
      out.emplace();
      out->sampleRate = static_cast<int>(Get(bytes, body + 4, 4));
    } else if (id == "data") {
      // A data chunk before any format chunk is refused.
      if (!out) return std::nullopt;
      const std::size_t frame = 2 * static_cast<std::size_t>(channels);
      // Takes the first sample of each frame and drops a partial last frame. With stereo, frames
      // are 4 bytes and samples are read at 0, 4, 8 and so on.
      for (std::size_t i = 0; i + frame <= size; i += frame)
        out->samples.push_back(static_cast<std::int16_t>(Get(bytes, body + i, 2)));
      return out;
    }
    // Chunks of odd size are followed by one pad byte.
    at = body + size + (size & 1);
  }
  // The input ran out before a data chunk was found.
  return std::nullopt;
}

}  // namespace lexra
