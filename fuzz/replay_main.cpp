// Runs a fuzz target once on each input file, without fuzzing: linked with a target's source
// by the normal compiler, it lets every build (and the sanitizer build) replay the target's
// corpus, so an input that once found a fault keeps being tried.
//   <target>_replay FILE_OR_FOLDER...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Optional, as for libFuzzer: a target's set-up before the first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    if (fs::is_directory(argv[i], error)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(argv[i]))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.emplace_back(argv[i]);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  for (const fs::path& path : inputs) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    // As libFuzzer does, hand over a buffer of exactly the input's size (a valid pointer even
    // for an empty input).
    std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
    const std::size_t size = input.size();
    input.reserve(1);
    LLVMFuzzerTestOneInput(input.data(), size);
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return 0;
}
