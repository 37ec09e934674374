/*
 * Appends each record to one growing byte vector and returns the builder, so a test chains calls
 * in stream order. Ids, lengths and a closing record are not checked, which lets a malformed
 * stream be built the same way as a sound one. The result is read straight from the public vector.
 */
#pragma once
// Assembles streams byte by byte for tests that need precise, often malformed, input.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace iaido::nrbf::test {

class StreamBuilder {
 public:
  StreamBuilder& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  StreamBuilder& Bytes(std::initializer_list<uint8_t> list) {
    bytes.insert(bytes.end(), list.begin(), list.end());
    return *this;
  }
  StreamBuilder& I32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
    return *this;
  }
  // A length-prefixed string (7-bit length).
  StreamBuilder& Str(const std::string& s) {
    // Low seven bits go first, with 0x80 set while more follow: 300 becomes AC 02. An empty string
    // still gets one 0 byte.
    size_t n = s.size();
    do {
      uint8_t b = static_cast<uint8_t>(n & 0x7F);
      n >>= 7;
      if (n != 0) b |= 0x80;
      bytes.push_back(b);
    } while (n != 0);
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& Header(int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
  StreamBuilder& Library(int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
  // ArraySinglePrimitive of Int32.
  StreamBuilder& IntArray(int32_t id, std::initializer_list<int32_t> values) {
    U8(15).I32(id).I32(static_cast<int32_t>(values.size())).U8(8);
    for (int32_t v : values) I32(v);
    return *this;
  }
  StreamBuilder& End() { return U8(11); }

  std::vector<uint8_t> bytes;
};

}  // namespace iaido::nrbf::test
