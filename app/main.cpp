#include <cstdio>

int main() {
  std::fputs("tovikbit: the window is not built yet; only the rate arithmetic exists so far\n", stderr);
  return 1;
}
