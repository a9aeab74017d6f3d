// One Lexra window per user and display: what a second start says to the
// running one over a local socket, and the socket's name. Standard C++ only.
//
// A request is
//   "lexra 1\n"                       the greeting, with the protocol's version
//   then any of, in this order:
//   "raise\n"                         bring the window to the front
//   "lookup " LENGTH "\n" TEXT        look TEXT (UTF-8, LENGTH bytes) up
//   "status\n"                        answer with the status line's text
//   and last "end\n".
// The answer is "ok " LENGTH "\n" TEXT, TEXT being the status line (UTF-8)
// once the request has been carried out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lexra {

// The longest request a window reads; anything longer is refused.
inline constexpr std::size_t kMaxInstanceRequest = 64 * 1024;

struct InstanceRequest {
  bool raise = false;
  std::optional<std::string> lookup;
  bool status = false;
};

std::string EncodeInstanceRequest(const InstanceRequest& request);
std::string EncodeInstanceAnswer(std::string_view statusText);

// Reads a request as its bytes arrive.
class InstanceRequestParser {
 public:
  enum class State { NeedMore, Done, Bad };
  // Adds bytes; returns the state after them. Bytes after "end\n" make the
  // request bad, and so does anything once it is Done or Bad.
  State Feed(std::string_view bytes);
  State state() const noexcept { return state_; }
  const InstanceRequest& request() const noexcept { return request_; }

 private:
  State Parse();
  std::string buffer_;
  std::size_t pos_ = 0;
  int stage_ = 0;  // 0 greeting, 1 raise, 2 lookup, 3 status, 4 end
  State state_ = State::NeedMore;
  InstanceRequest request_;
};

// Parses a whole answer; nullopt while incomplete or when it is malformed
// (`bad` tells which).
std::optional<std::string> ParseInstanceAnswer(std::string_view bytes, bool& bad);

// The socket's file: "lexra-USER-DISPLAY" in `runtimeDir`, the display
// reduced to letters, digits, '.', '-' and '_' (others become '_') without
// its screen number (":0.0" and ":0" are one display).
std::string InstanceSocketName(std::string_view user, std::string_view display);

// The directory for the socket: $XDG_RUNTIME_DIR when it is an absolute
// path, else "lexra-UID" under `tempDir`, made with mode 0700 when missing
// and used only when it is a real directory (no link) of this user that
// nobody else may enter. nullopt when there is no safe place.
std::optional<std::string> InstanceRuntimeDir(std::string_view xdgRuntimeDir, std::string_view tempDir,
                                              unsigned uid);

}  // namespace lexra
