// A dictionary compiler that has hung, for the tests of the compiler's
// process: it says so on standard error, then adds a dot to the file named
// by its first argument every 20 ms, for ever.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

int TickForEver(const std::filesystem::path& ticks) {
  std::fputs("compiling for ever\n", stderr);
  std::fflush(stderr);
  while (true) {
    std::ofstream(ticks, std::ios::app) << '.';
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  return argc < 2 ? 2 : TickForEver(argv[1]);
}
#else
int main(int argc, char** argv) { return argc < 2 ? 2 : TickForEver(argv[1]); }
#endif
