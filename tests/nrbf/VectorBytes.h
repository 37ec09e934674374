#pragma once
// The bytes of one stored stream file, for the tests and for the fuzzer's seed corpus.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace iaido::nrbf::test {

// Raw bytes of a .nrbf file, or the bytes spelled by a .hex file (lines starting with '#' are
// comments). Empty if the file cannot be read.
inline std::vector<uint8_t> LoadVectorFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (path.extension() != ".hex") return raw;
  std::vector<uint8_t> bytes;
  std::istringstream text(std::string(raw.begin(), raw.end()));
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line[0] == '#') continue;
    std::istringstream words(line);
    std::string w;
    while (words >> w) bytes.push_back(static_cast<uint8_t>(std::stoul(w, nullptr, 16)));
  }
  return bytes;
}

}  // namespace iaido::nrbf::test
