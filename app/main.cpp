// Until the main window exists, the program loads the three packed
// dictionaries of the current directory and prints what it found. It exits
// with 0 when at least one dictionary loaded, 1 otherwise.
#include <cstdio>
#include <string>

#include "data/loader_thread.h"

namespace {

// 1234567 -> "1,234,567".
std::string WithThousands(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace

int main() {
  lexra::DictionarySets sets;
  lexra::LoaderThread loader(sets, ".");
  loader.Start();
  loader.Wait();
  bool anyLoaded = false;
  for (const lexra::LoadResult& r : loader.Results()) {
    if (r.outcome == lexra::LoadOutcome::Loaded) {
      anyLoaded = true;
      std::printf("%s: %s entries\n", r.name.c_str(), WithThousands(r.count).c_str());
    } else {
      std::printf("%s: %s\n", r.name.c_str(), r.detail.c_str());
    }
  }
  return anyLoaded ? 0 : 1;
}
