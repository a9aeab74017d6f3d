// Fuzzes the reader of the requests a second start sends to the running
// window: any bytes, fed in pieces cut where the first byte says, must end
// in a clear state; a request read whole must encode back to its bytes, and
// the answer reader must take what the encoder makes.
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
  bool bad = false;
  const auto answer = lexra::ParseInstanceAnswer(lexra::EncodeInstanceAnswer(bytes.substr(0, 200)), bad);
  Require(answer && *answer == bytes.substr(0, 200) && !bad);
  lexra::ParseInstanceAnswer(bytes, bad);
  return 0;
}
