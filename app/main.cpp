// Until the main window exists, the program loads the three packed
// dictionaries of the current directory and prints what it found.
#include <cstdio>

int main() {
  std::puts("Lexra: loader not built yet");
  return 0;
}
