#include "lookup/inflection_fallback.h"

#include <initializer_list>
#include <string>

namespace lexra {
namespace {

bool EndsWith(std::string_view d, std::string_view ending) noexcept {
  return d.size() >= ending.size() && d.substr(d.size() - ending.size()) == ending;
}

bool EndsWithAny(std::string_view d, std::initializer_list<std::string_view> endings) noexcept {
  for (std::string_view e : endings) {
    if (EndsWith(d, e)) return true;
  }
  return false;
}

// d without its last k characters (k <= d.size()).
std::string Less(std::string_view d, std::size_t k) { return std::string(d.substr(0, d.size() - k)); }

}  // namespace

bool InflectionFallback(std::string_view d, const WordSearch& search, StatusLine& status) {
  const std::size_t L = d.size();
  auto found = [&](const std::string& candidate) { return search(candidate); };

  // 1: happier, carried, happily -> happy, carry.
  if (EndsWithAny(d, {"ier", "ied", "ily"}) && found(Less(d, 3) + "y")) return true;
  // 2: quickly -> quick.
  if (EndsWith(d, "ly") && found(Less(d, 2))) return true;
  // 3: running -> run, making -> make, walking -> walk; the same for "-ings".
  if (EndsWithAny(d, {"ing", "ings"})) {
    const std::string stem = EndsWith(d, "ing") ? Less(d, 3) : Less(d, 4);
    const std::size_t n = stem.size();
    if (n >= 2 && stem[n - 1] == stem[n - 2] && found(stem.substr(0, n - 1))) return true;
    if (found(stem + "e")) return true;
    if (found(stem)) return true;
  }
  // 4: stopped -> stop (doubled letter before "ed"), then called -> call;
  // loved -> love; walked -> walk.
  if (EndsWith(d, "ed")) {
    if (L >= 4 && d[L - 4] == d[L - 3]) {
      if (found(Less(d, 3))) return true;
      if (found(Less(d, 2))) return true;
    } else {
      if (found(Less(d, 1))) return true;
      if (found(Less(d, 2))) return true;
    }
  }
  // 5: cats -> cat.
  if (EndsWith(d, "s") && found(Less(d, 1))) return true;
  // 6: happiest -> happy.
  if (EndsWith(d, "iest") && found(Less(d, 4) + "y")) return true;
  // 7: berries -> berry ("nies" is deliberately not among the endings).
  if (EndsWithAny(d, {"ries", "cies", "ties", "bies", "fies", "lies"}) && found(Less(d, 3) + "y"))
    return true;
  // 8: bigger -> bigg.
  if (EndsWith(d, "er") && found(Less(d, 2))) return true;
  // 9: boxes -> box, then boxe.
  if (EndsWith(d, "es")) {
    if (found(Less(d, 2))) return true;
    if (found(Less(d, 1))) return true;
  }
  // 10: government -> govern.
  if (EndsWith(d, "ment") && found(Less(d, 4))) return true;

  status.SetText(" not found");
  return false;
}

}  // namespace lexra
