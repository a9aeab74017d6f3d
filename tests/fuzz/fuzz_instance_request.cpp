// Fuzzes the reader of the requests a second start sends to the running
// window: any bytes, fed in pieces cut where the first byte says, must end
// in a clear state; a request read whole must encode back to its bytes, and
// the answer reader must take what the encoder makes. The bytes, repeated
// past the cap, are also a text to look up: its request must fit the cap
// and be read back as the text's cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/instance_protocol.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t step = data[0] % 8 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  lexra::InstanceRequestParser parser;
  using State = lexra::InstanceRequestParser::State;
  State state = State::NeedMore;
  for (std::size_t i = 0; i < bytes.size(); i += step) state = parser.Feed(bytes.substr(i, step));
  Require(state == parser.state());
  if (state == State::Done) {
    Require(lexra::EncodeInstanceRequest(parser.request()) == bytes);
  }
  std::string text(bytes);
  while (!text.empty() && text.size() <= lexra::kMaxInstanceLookup) text += text;
  lexra::InstanceRequest request;
  request.raise = (data[0] & 0x10) != 0;
  request.status = (data[0] & 0x20) != 0;
  request.lookup = text;
  const std::string encoded = lexra::EncodeInstanceRequest(request);
  Require(encoded.size() <= lexra::kMaxInstanceRequest);
  lexra::InstanceRequestParser whole;
  Require(whole.Feed(encoded) == State::Done);
  const std::string_view cut = lexra::CutInstanceLookup(text);
  Require(whole.request().lookup == std::string(cut) && text.compare(0, cut.size(), cut) == 0);
  Require(text.size() <= lexra::kMaxInstanceLookup || cut.size() + 3 >= lexra::kMaxInstanceLookup);

  bool bad = false;
  const auto answer = lexra::ParseInstanceAnswer(lexra::EncodeInstanceAnswer(bytes.substr(0, 200)), bad);
  Require(answer && *answer == bytes.substr(0, 200) && !bad);
  lexra::ParseInstanceAnswer(bytes, bad);
  return 0;
}
