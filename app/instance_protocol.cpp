/*
 * Encodes and reads the messages between a second start and the running window, and picks the
 * directory for their socket. EncodeInstanceRequest writes the lines in the one order
 * InstanceRequestParser accepts; the parser buffers bytes as they arrive and uses stage_ to refuse
 * lines that are out of order or repeated. ParseInstanceAnswer reads the reply in one piece from
 * all bytes received so far. InstanceRuntimeDir tries $XDG_RUNTIME_DIR and then a per-user
 * directory under the temporary directory, judging each one with the lstat-based UnsafeDirProblem,
 * and InstanceDirProblem repeats that check later.
 */
#include "app/instance_protocol.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace lexra {
namespace {

constexpr std::string_view kGreeting = "lexra 1\n";

// A decimal length of 1 to 6 digits without sign or leading zeros (a lone
// "0" is allowed); nullopt otherwise.
std::optional<std::size_t> ParseLength(std::string_view digits) {
  // Six digits at most keep from_chars well within size_t; a length too large for any request
  // simply waits for bytes until Feed's size cap turns the request Bad.
  if (digits.empty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

// Ties the 38 in kMaxInstanceLookup to the other lines' lengths, so changing either one without
// the other breaks the build.
static_assert(kMaxInstanceLookup + std::string_view("lexra 1\nraise\nlookup 65536\nstatus\nend\n").size() ==
              kMaxInstanceRequest);

std::string_view CutInstanceLookup(std::string_view text) {
  if (text.size() <= kMaxInstanceLookup) return text;
  // A UTF-8 character is at most 4 bytes: when the byte after the cut
  // continues one, the cut moves back to that character's first byte. Text
  // that is no UTF-8 there is cut where it is.
  auto continues = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  std::size_t cut = kMaxInstanceLookup;
  // Example: if the bytes at cut and cut-1 are continuation bytes and the byte at cut-2 is not,
  // the first cut-2 bytes are returned, which drops the partial character; after three
  // continuation bytes in a row the cut stays where it is.
  for (std::size_t back = 0; back < 3 && continues(cut - back); ++back) {
    if (!continues(cut - back - 1)) return text.substr(0, cut - back - 1);
  }
  return text.substr(0, cut);
}

std::string EncodeInstanceRequest(const InstanceRequest& request) {
  std::string out(kGreeting);
  if (request.raise) out += "raise\n";
  if (request.lookup) {
    const std::string_view text = CutInstanceLookup(*request.lookup);
    // The length is that of the cut text, and the body is not followed by a newline; "status" or
    // "end" comes directly after it.
    out += "lookup " + std::to_string(text.size()) + "\n";
    out += text;
  }
  if (request.status) out += "status\n";
  out += "end\n";
  return out;
}

std::string EncodeInstanceAnswer(std::string_view statusText) {
  // The answer has no terminator: the reader knows it is complete only from LENGTH.
  return "ok " + std::to_string(statusText.size()) + "\n" + std::string(statusText);
}

InstanceRequestParser::State InstanceRequestParser::Feed(std::string_view bytes) {
  // Once Done or Bad the state sticks: an empty feed reports it unchanged, and any further byte
  // turns it Bad.
  if (state_ != State::NeedMore) {
    if (!bytes.empty()) state_ = State::Bad;
    return state_;
  }
  // The size is checked before appending, so the buffer never grows past kMaxInstanceRequest.
  if (buffer_.size() + bytes.size() > kMaxInstanceRequest) return state_ = State::Bad;
  buffer_.append(bytes);
  return state_ = Parse();
}

// Each call rescans from pos_, which moves only past complete lines and a lookup's whole body, so
// a line split across feeds is read again once its newline arrives.
InstanceRequestParser::State InstanceRequestParser::Parse() {
  while (true) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    if (stage_ == 0) {
      if (rest.size() < kGreeting.size()) {
        // A partial greeting is compared with the greeting's prefix of the same length, so a wrong
        // first byte is Bad at once instead of waiting for more.
        return kGreeting.substr(0, rest.size()) == rest ? State::NeedMore : State::Bad;
      }
      if (rest.substr(0, kGreeting.size()) != kGreeting) return State::Bad;
      pos_ += kGreeting.size();
      stage_ = 1;
      continue;
    }
    const std::size_t newline = rest.find('\n');
    if (newline == std::string_view::npos) {
      // No line is longer than "lookup 999999".
      return rest.size() > 16 ? State::Bad : State::NeedMore;
    }
    const std::string_view line = rest.substr(0, newline);
    // Each line is taken only while stage_ is at most its own stage, which keeps the order and
    // allows it once: after "status" (stage 4) a "raise" is Bad, and a second "raise" finds stage
    // 2 and is Bad too.
    if (line == "raise" && stage_ <= 1) {
      request_.raise = true;
      stage_ = 2;
    } else if (line.substr(0, 7) == "lookup " && stage_ <= 2) {
      const std::optional<std::size_t> length = ParseLength(line.substr(7));
      if (!length) return State::Bad;
      // The body may hold any bytes, newlines included; "lookup 3\nabcend\n" reads "abc" and then
      // "end". pos_ moves past the body here and past the header line below.
      if (rest.size() < newline + 1 + *length) return State::NeedMore;
      request_.lookup = std::string(rest.substr(newline + 1, *length));
      pos_ += *length;
      stage_ = 3;
    } else if (line == "status" && stage_ <= 3) {
      request_.status = true;
      stage_ = 4;
    } else if (line == "end") {
      pos_ += newline + 1;
      // Done only when "end\n" is the last byte received; anything after it in the same feed makes
      // the request Bad.
      return pos_ == buffer_.size() ? State::Done : State::Bad;
    } else {
      return State::Bad;
    }
    pos_ += newline + 1;
  }
}

std::optional<std::string> ParseInstanceAnswer(std::string_view bytes, bool& bad) {
  bad = false;
  constexpr std::string_view kOk = "ok ";
  // Only a wrong prefix, a header over 10 bytes with no newline, a malformed length or extra bytes
  // set bad; otherwise nullopt means wait for more.
  if (bytes.size() < kOk.size()) {
    bad = kOk.substr(0, bytes.size()) != bytes;
    return std::nullopt;
  }
  if (bytes.substr(0, 3) != kOk) {
    bad = true;
    return std::nullopt;
  }
  const std::size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) {
    bad = bytes.size() > 10;
    return std::nullopt;
  }
  const std::optional<std::size_t> length = ParseLength(bytes.substr(3, newline - 3));
  if (!length) {
    bad = true;
    return std::nullopt;
  }
  if (bytes.size() < newline + 1 + *length) return std::nullopt;
  if (bytes.size() > newline + 1 + *length) {
    bad = true;
    return std::nullopt;
  }
  return std::string(bytes.substr(newline + 1));
}

std::string InstanceSocketName(std::string_view user, std::string_view display) {
  // ":0.0" -> ":0": the screen number after the last ':' goes.
  if (const std::size_t colon = display.rfind(':'); colon != std::string_view::npos) {
    const std::size_t dot = display.find('.', colon);
    if (dot != std::string_view::npos) display = display.substr(0, dot);
  }
  auto clean = [](std::string_view text) {
    std::string out;
    for (const char c : text) {
      const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
      out.push_back(keep ? c : '_');
    }
    return out;
  };
  return "lexra-" + clean(user) + "-" + clean(display);
}

namespace {

// Why `dir` is no safe place for the socket, or "" when it is: it must be a
// directory, not a link, of `uid`, with none of the `forbidden` mode bits.
std::string UnsafeDirProblem(const std::string& dir, unsigned uid, mode_t forbidden) {
  struct stat st {};
  // lstat reports a link as a link instead of checking its target.
  if (::lstat(dir.c_str(), &st) != 0) {
    return errno == ENOENT ? "does not exist" : std::string("cannot be read (") + std::strerror(errno) + ")";
  }
  if (S_ISLNK(st.st_mode)) return "is a link";
  if (!S_ISDIR(st.st_mode)) return "is not a directory";
  if (st.st_uid != uid) return "belongs to another user";
  // The write bits are tested first, so with 022 forbidden only "may be written by others" can
  // come up; with 077 a read or search bit for group or others gives "may be entered by others".
  if ((st.st_mode & forbidden & 022) != 0) return "may be written by others";
  if ((st.st_mode & forbidden) != 0) return "may be entered by others";
  return {};
}

}  // namespace

InstanceRuntimeDirChoice InstanceRuntimeDir(std::string_view xdgRuntimeDir, std::string_view tempDir,
                                            unsigned uid) {
  InstanceRuntimeDirChoice choice;
  if (!xdgRuntimeDir.empty()) {
    // "/run/user/1000/" is "/run/user/1000": with the slash, lstat would
    // follow a link.
    std::string dir(xdgRuntimeDir);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // dir.front() is defined because the loop above never empties dir; the refused clause quotes
    // the value as given, trailing slashes included.
    std::string problem = dir.front() != '/' ? "is not an absolute path" : UnsafeDirProblem(dir, uid, 022);
    if (problem.empty()) {
      choice.dir = dir;
      return choice;
    }
    choice.refused.push_back("$XDG_RUNTIME_DIR " + std::string(xdgRuntimeDir) + " " + problem);
  }
  if (tempDir.empty()) {
    choice.refused.push_back("no temporary directory");
    return choice;
  }
  const std::string dir = std::string(tempDir) + "/lexra-" + std::to_string(uid);
  // An existing path passes here and is judged only by the check below, with 077: nobody else may
  // even enter this directory.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    choice.refused.push_back(dir + " cannot be made (" + std::strerror(errno) + ")");
    return choice;
  }
  // Whether it was made just now or was there, it is checked the same way.
  if (std::string problem = UnsafeDirProblem(dir, uid, 077); !problem.empty()) {
    choice.refused.push_back(dir + " " + problem);
    return choice;
  }
  choice.dir = dir;
  return choice;
}

std::string InstanceDirProblem(const std::string& dir, unsigned uid) {
  // This applies the $XDG_RUNTIME_DIR rule (022) to whichever directory was chosen, so a temporary
  // directory that later allows entry by others still passes.
  return UnsafeDirProblem(dir, uid, 022);
}

std::string NoInstanceDirReason(const InstanceRuntimeDirChoice& choice) {
  std::string clauses;
  // The clauses keep the order in which the places were tried, separated by "; ".
  for (const std::string& r : choice.refused) clauses += (clauses.empty() ? "" : "; ") + r;
  return "no safe directory for its socket (" + clauses + ")";
}

}  // namespace lexra
