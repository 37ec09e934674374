// Streams built to break the reader: each is refused with a reason and a byte offset, and none
// crashes, hangs or allocates beyond what the bytes can justify.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "nrbf/Reader.h"
#include "tests/nrbf/StreamBuilder.h"

namespace iaido::nrbf {
namespace {

using test::StreamBuilder;

// Hands Read byte streams assembled field by field and checks how it refuses them. Most streams
// begin with a valid header naming object 1 as root, so the fault lies in what follows; small
// builders add a one-member class or a chain of nested objects. The table pairs each stream with a
// fragment of the expected reason and, where needed, tighter limits, and one loop runs it. Two
// further tests pin an exact offset and show that moderate nesting with trailing bytes is
// accepted.
StreamBuilder Start() { return StreamBuilder().Header(1); }

// A class "C" in library 2 with one member of the given binary type (and its extra info bytes).
StreamBuilder OneMemberClass(uint8_t binaryType, std::initializer_list<uint8_t> info = {}) {
  StreamBuilder b = Start();
  // Writes the class record field by field: object id 1, name, member count, member name, the
  // member's type and extra info, then the library id. It stops before the member's value, so a
  // caller can append the value record it wants to test.
  b.Library(2, "L").U8(5).I32(1).Str("C").I32(1).Str("m").U8(binaryType).Bytes(info).I32(2);
  return b;
}

// depth classes, each holding the next one in place as its only (object) member.
std::vector<uint8_t> NestedInline(int depth) {
  StreamBuilder b = Start();
  b.Library(2, "L").U8(5).I32(1).Str("C").I32(1).Str("m").U8(2).I32(2);
  // Ids run 11, 12 and so on, clear of object 1 and library 2. Each record names object 1 as the
  // source of its class layout and leaves its own member open for the next.
  for (int i = 1; i < depth; ++i) b.U8(1).I32(i + 10).I32(1);  // ClassWithId reusing C
  b.U8(10).End();
  return b.bytes;
}

struct HostileCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reason;  // a fragment of the expected reason
  ReaderLimits limits = {};
};

std::vector<HostileCase> Cases() {
  ReaderLimits small;
  small.maxTotalElements = 10;
  ReaderLimits tinyFile;
  // Smaller than the 17-byte header alone, so the cap is exceeded whatever follows.
  tinyFile.maxStreamBytes = 16;
  std::vector<HostileCase> c;
  c.push_back({"empty input", {}, "ends inside record type"});
  c.push_back({"no header first", StreamBuilder().IntArray(1, {1}).End().bytes,
               "does not start with a SerializedStreamHeader"});
  c.push_back({"file over the size cap", Start().IntArray(1, {1, 2}).End().bytes, "over the limit", tinyFile});
  c.push_back({"unsupported version", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes,
               "unsupported format version"});
  c.push_back({"unknown record type", Start().U8(19).End().bytes, "unknown record type 19"});
  c.push_back({"record type 255", Start().U8(255).bytes, "unknown record type 255"});
  c.push_back({"remoting method call", Start().U8(21).I32(0).End().bytes, "remoting record MethodCall"});
  c.push_back({"remoting method return", Start().U8(22).I32(0).End().bytes, "remoting record MethodReturn"});
  c.push_back(
      {"second header", Start().U8(0).I32(1).I32(-1).I32(1).I32(0).End().bytes, "not allowed at the top level"});
  c.push_back({"stream ends before MessageEnd", Start().IntArray(1, {1}).bytes, "ends inside"});
  c.push_back({"length prefix of six bytes",
               Start().U8(6).I32(1).Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).End().bytes, "longer than 5 bytes"});
  // Five bytes are an allowed length, so this passes the check of the case above. At 7 bits a byte
  // they decode to 2^32-1, which a signed 32-bit length cannot hold.
  c.push_back({"length prefix over 2^31-1", Start().U8(6).I32(1).Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}).End().bytes,
               "over 2^31-1"});
  c.push_back({"string longer than the bytes left", Start().U8(6).I32(1).Bytes({0x40, 'a'}).bytes, "exceeds the"});
  c.push_back({"overlong UTF-8", Start().U8(6).I32(1).Bytes({2, 0xC0, 0x80}).End().bytes, "invalid UTF-8"});
  c.push_back({"UTF-8 surrogate", Start().U8(6).I32(1).Bytes({3, 0xED, 0xA0, 0x80}).End().bytes, "invalid UTF-8"});
  // The string is one byte long and that byte opens a three-byte sequence; the decoder must not
  // borrow the record that follows to complete it.
  c.push_back({"truncated UTF-8 sequence", Start().U8(6).I32(1).Bytes({1, 0xE2}).End().bytes, "invalid UTF-8"});
  // 1000 Int32 values need 4000 bytes, but only one value and the end record follow.
  c.push_back({"primitive array longer than the bytes left", Start().U8(15).I32(1).I32(1000).U8(8).I32(7).End().bytes,
               "bytes,"});
  // One five-byte null run would fill the whole array, so comparing the length with the bytes left
  // is not enough; a limit on elements has to stop it.
  c.push_back({"object array beyond the element budget",
               Start().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().bytes, "more than"});
  // Each array of 6 fits the budget of 10, but together they need 12, so the count must carry over
  // between records.
  c.push_back({"element budget spent over several arrays",
               Start().IntArray(1, {1, 2, 3, 4, 5, 6}).IntArray(2, {1, 2, 3, 4, 5, 6}).End().bytes, "element budget",
               small});
  c.push_back({"negative array length", Start().U8(15).I32(1).I32(-1).U8(8).End().bytes, "negative array length"});
  c.push_back(
      {"binary array of rank 0", Start().U8(7).I32(1).U8(0).I32(0).U8(0).U8(8).End().bytes, "invalid array rank"});
  c.push_back({"binary array of rank 1000", Start().U8(7).I32(1).U8(2).I32(1000).End().bytes, "invalid array rank"});
  // 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits and would pass for an empty array.
  c.push_back({"rectangular lengths whose product overflows",
               Start().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2).End().bytes, "more than"});
  c.push_back({"invalid binary array type", Start().U8(7).I32(1).U8(9).End().bytes, "invalid binary array type"});
  c.push_back({"lower bound plus length overflows",
               Start().U8(7).I32(1).U8(3).I32(1).I32(2).I32(0x7FFFFFFF).U8(0).U8(8).End().bytes, "overflows"});
  c.push_back({"duplicate object id", Start().IntArray(1, {1}).IntArray(1, {2}).End().bytes, "duplicate object id 1"});
  c.push_back({"object id 0", StreamBuilder().Header(0).IntArray(0, {1}).End().bytes, "object id 0"});
  c.push_back({"reference to an undefined object", Start().U8(16).I32(1).I32(1).U8(9).I32(77).End().bytes,
               "undefined object 77"});
  c.push_back({"root never defined", StreamBuilder().Header(5).IntArray(1, {1}).End().bytes, "root object 5"});
  c.push_back({"library id not defined earlier", Start().U8(5).I32(1).Str("C").I32(0).I32(9).End().bytes,
               "library id 9 not defined"});
  // The stream ends without the class's own library id, so the check has to happen while the
  // member types are read; any later and the reason would be a truncated stream.
  c.push_back({"member type naming a library defined later",
               Start().U8(5).I32(1).Str("C").I32(1).Str("m").U8(4).Str("D").I32(3).End().bytes,
               "library id 3 not defined"});
  c.push_back({"duplicate library id", Start().Library(2, "A").Library(2, "B").End().bytes, "duplicate library id"});
  c.push_back({"class-with-id before any class", Start().U8(1).I32(1).I32(5).End().bytes, "class metadata 5"});
  c.push_back(
      {"member count beyond the bytes left", Start().U8(4).I32(1).Str("C").I32(100000).End().bytes, "member count"});
  c.push_back({"invalid binary type", OneMemberClass(8).bytes, "invalid binary type 8"});
  for (uint8_t bad : {0, 4, 17, 18, 200}) {
    c.push_back({"invalid primitive type", OneMemberClass(0, {bad}).bytes, "invalid primitive type"});
  }
  // A run of 1 would exactly cover the single member, so it is the kind of record that is refused,
  // not its count.
  c.push_back(
      {"null run inside a class", OneMemberClass(2).U8(13).U8(1).End().bytes, "null run inside a class record"});
  c.push_back({"null run overrunning the array", Start().U8(16).I32(1).I32(2).U8(13).U8(3).End().bytes, "overruns"});
  c.push_back({"empty null run", Start().U8(16).I32(1).I32(2).U8(13).U8(0).End().bytes, "overruns"});
  c.push_back({"negative null run", Start().U8(16).I32(1).I32(2).U8(14).I32(-4).End().bytes, "negative null count"});
  c.push_back(
      {"message end inside an object", Start().U8(16).I32(1).I32(2).End().bytes, "MessageEnd not allowed inside"});
  c.push_back({"value record at the top level", Start().U8(9).I32(1).End().bytes, "not allowed at the top level"});
  c.push_back({"inline objects nested 100000 deep", NestedInline(100000), "nested too deeply"});
  return c;
}

TEST(ReaderHostile, EveryRefusalNamesItsReasonAndOffset) {
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ReadResult r = Read(c.bytes, c.limits);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.error.reason.find(c.reason), std::string::npos) << Describe(r.error);
    // Equality is allowed because a truncated stream can fail at its very end; for the empty input
    // both sides are 0.
    EXPECT_LE(r.error.offset, c.bytes.size());
  }
}

TEST(ReaderHostile, OffsetPointsAtTheFaultyRecord) {
  // Header (17 bytes), a good array (1+4+4+1+4 = 14 bytes), then a record of unknown type.
  StreamBuilder b = Start();
  b.IntArray(1, {5}).U8(20).End();
  ReadResult r = Read(b.bytes);
  ASSERT_FALSE(r.Ok());
  // 17 + 14 = 31 is the position of the bad type byte itself, not the one after it.
  EXPECT_EQ(r.error.offset, 31u);
}

TEST(ReaderHostile, ModestNestingIsFineAndBytesAfterMessageEndAreIgnored) {
  std::vector<uint8_t> bytes = NestedInline(100);
  bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF});
  ReadResult r = Read(bytes);
  ASSERT_TRUE(r.Ok()) << Describe(r.error);
  // The first class record and the 99 that reuse its layout each count as an object; the closing
  // null adds none.
  EXPECT_EQ(r.graph->objects.size(), 100u);
  EXPECT_EQ(r.graph->endOffset, bytes.size() - 4);
}

}  // namespace
}  // namespace iaido::nrbf
