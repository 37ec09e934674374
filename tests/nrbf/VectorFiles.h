#pragma once
// Reads the formatter-written streams kept beside the project (never copied into it).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace iaido::nrbf::test {

inline std::filesystem::path VectorDir() {
  return std::filesystem::path(IAIDO_NRBF_VECTORS_DIR);
}

// The streams live outside the project (the build's IAIDO_NRBF_VECTORS folder). A configure
// without them skips the tests that need them, naming the folder; make test refuses to start.
inline bool HaveVectors() { return std::filesystem::is_directory(VectorDir()); }
#define IAIDO_SKIP_WITHOUT_VECTORS()                                                              \
  if (!::iaido::nrbf::test::HaveVectors())                                                         \
  GTEST_SKIP() << "no formatter-written streams at " << ::iaido::nrbf::test::VectorDir().string()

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

// A file of the vector folder by its name there ("predicted/x.hex").
inline std::vector<uint8_t> LoadVector(const std::string& name) {
  return LoadVectorFile(VectorDir() / name);
}

}  // namespace iaido::nrbf::test
