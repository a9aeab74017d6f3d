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
#include <vector>

namespace lexra {

// The longest request a window reads; anything longer is refused.
inline constexpr std::size_t kMaxInstanceRequest = 64 * 1024;
// The longest text a request carries: what is left of kMaxInstanceRequest
// beside every other line ("lexra 1\n", "raise\n", "lookup 65536\n",
// "status\n", "end\n").
inline constexpr std::size_t kMaxInstanceLookup = kMaxInstanceRequest - 38;

struct InstanceRequest {
  bool raise = false;
  std::optional<std::string> lookup;
  bool status = false;
};

// The request's bytes, never more than kMaxInstanceRequest: a longer text to
// look up is cut as by CutInstanceLookup.
std::string EncodeInstanceRequest(const InstanceRequest& request);
// `text` when it fits a request, else its first kMaxInstanceLookup bytes
// less the start of a UTF-8 character they would split.
std::string_view CutInstanceLookup(std::string_view text);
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

// Where the socket goes, and why the places before it were not taken.
struct InstanceRuntimeDirChoice {
  // nullopt when there is no safe place.
  std::optional<std::string> dir;
  // One clause per place refused, in the order they were tried, e.g.
  // "$XDG_RUNTIME_DIR /srv/shared may be written by others".
  std::vector<std::string> refused;
};

// The directory for the socket: $XDG_RUNTIME_DIR when it is an absolute
// path of a real directory (no link) of this user that nobody else may
// write; else "lexra-UID" under `tempDir`, made with mode 0700 when missing
// and used only when it is a real directory of this user that nobody else
// may enter.
InstanceRuntimeDirChoice InstanceRuntimeDir(std::string_view xdgRuntimeDir, std::string_view tempDir,
                                            unsigned uid);

// Why `dir` is no place for the socket any more, or "" when it still is: a
// directory, not a link, of `uid` that nobody else may write. The window
// checks it again before it makes a lost socket anew.
std::string InstanceDirProblem(const std::string& dir, unsigned uid);

// Why a start neither asks nor serves other windows, for `choice` without a
// directory: "no safe directory for its socket (" the clauses ")".
std::string NoInstanceDirReason(const InstanceRuntimeDirChoice& choice);

}  // namespace lexra
