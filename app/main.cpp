#include <cstdio>

int main() {
  std::puts("iaido: the game is being assembled");
  return 0;
}
