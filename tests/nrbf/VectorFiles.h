#pragma once
// Reads the formatter-written streams kept beside the project (never copied into it).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/nrbf/VectorBytes.h"

namespace iaido::nrbf::test {

inline std::filesystem::path VectorDir() { return std::filesystem::path(IAIDO_NRBF_VECTORS_DIR); }

// The streams live outside the project (the build's IAIDO_NRBF_VECTORS folder). A configure
// without them skips the tests that need them, naming the folder; make test refuses to start.
inline bool HaveVectors() { return std::filesystem::is_directory(VectorDir()); }
#define IAIDO_SKIP_WITHOUT_VECTORS()       \
  if (!::iaido::nrbf::test::HaveVectors()) \
  GTEST_SKIP() << "no formatter-written streams at " << ::iaido::nrbf::test::VectorDir().string()

// A file of the vector folder by its name there ("predicted/x.hex").
inline std::vector<uint8_t> LoadVector(const std::string& name) { return LoadVectorFile(VectorDir() / name); }

}  // namespace iaido::nrbf::test
