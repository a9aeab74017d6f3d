#include "app/instance_protocol.h"

#include <sys/stat.h>

#include <charconv>

namespace lexra {
namespace {

constexpr std::string_view kGreeting = "lexra 1\n";

// A decimal length of 1 to 6 digits without sign or leading zeros (a lone
// "0" is allowed); nullopt otherwise.
std::optional<std::size_t> ParseLength(std::string_view digits) {
  if (digits.empty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::size_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string EncodeInstanceRequest(const InstanceRequest& request) {
  std::string out(kGreeting);
  if (request.raise) out += "raise\n";
  if (request.lookup) out += "lookup " + std::to_string(request.lookup->size()) + "\n" + *request.lookup;
  if (request.status) out += "status\n";
  out += "end\n";
  return out;
}

std::string EncodeInstanceAnswer(std::string_view statusText) {
  return "ok " + std::to_string(statusText.size()) + "\n" + std::string(statusText);
}

InstanceRequestParser::State InstanceRequestParser::Feed(std::string_view bytes) {
  if (state_ != State::NeedMore) {
    if (!bytes.empty()) state_ = State::Bad;
    return state_;
  }
  if (buffer_.size() + bytes.size() > kMaxInstanceRequest) return state_ = State::Bad;
  buffer_.append(bytes);
  return state_ = Parse();
}

InstanceRequestParser::State InstanceRequestParser::Parse() {
  while (true) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    if (stage_ == 0) {
      if (rest.size() < kGreeting.size()) {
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
    if (line == "raise" && stage_ <= 1) {
      request_.raise = true;
      stage_ = 2;
    } else if (line.substr(0, 7) == "lookup " && stage_ <= 2) {
      const std::optional<std::size_t> length = ParseLength(line.substr(7));
      if (!length) return State::Bad;
      if (rest.size() < newline + 1 + *length) return State::NeedMore;
      request_.lookup = std::string(rest.substr(newline + 1, *length));
      pos_ += *length;
      stage_ = 3;
    } else if (line == "status" && stage_ <= 3) {
      request_.status = true;
      stage_ = 4;
    } else if (line == "end") {
      pos_ += newline + 1;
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

std::optional<std::string> InstanceRuntimeDir(std::string_view xdgRuntimeDir, std::string_view tempDir,
                                              unsigned uid) {
  if (!xdgRuntimeDir.empty() && xdgRuntimeDir.front() == '/') return std::string(xdgRuntimeDir);
  if (tempDir.empty()) return std::nullopt;
  const std::string dir = std::string(tempDir) + "/lexra-" + std::to_string(uid);
  ::mkdir(dir.c_str(), 0700);  // fails harmlessly when it exists; checked below either way
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0) {
    return std::nullopt;
  }
  return dir;
}

}  // namespace lexra
