// Record kinds the formatter writes only in some settings, assembled by hand.

#include <gtest/gtest.h>

#include "nrbf/Reader.h"
#include "tests/nrbf/StreamBuilder.h"

namespace iaido::nrbf {
namespace {

using test::StreamBuilder;

TEST(ReaderRecords, UntypedClassesLibrariesInsideMembersNullRunsAndChars) {
  StreamBuilder b;
  b.Header(1);
  // A system class without member types: its values are records.
  b.U8(2).I32(1).Str("System.Holder").I32(3).Str("boxed").Str("inner").Str("list");
  b.U8(8).U8(3).Bytes({0xE2, 0x82, 0xAC});  // MemberPrimitiveTyped Char U+20AC
  // A library record may come just before the inline object that needs it.
  b.Library(5, "Other").U8(3).I32(-9).Str("Other.Inner").I32(1).Str("x").I32(5);
  b.U8(8).U8(8).I32(42);
  b.U8(9).I32(2);  // a forward reference
  b.U8(16).I32(2).I32(300).U8(14).I32(299).U8(6).I32(3).Str("last");
  b.End();
  ReadResult r = Read(b.bytes);
  ASSERT_TRUE(r.Ok()) << Describe(r.error);
  const Graph& g = *r.graph;
  const Object* root = g.Root();
  EXPECT_EQ(root->record, RecordType::SystemClassWithMembers);
  EXPECT_FALSE(root->classInfo->hasMemberTypes);
  EXPECT_EQ(root->Member("boxed")->type, PrimitiveType::Char);
  EXPECT_EQ(root->Member("boxed")->bits, 0x20ACu);
  const Object* inner = g.Deref(*root->Member("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->id, -9);
  EXPECT_EQ(inner->classInfo->libraryId, 5);
  EXPECT_EQ(inner->Member("x")->AsInt32(), 42);
  const Object* list = g.Deref(*root->Member("list"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->elements.size(), 300u);
  EXPECT_TRUE(list->elements[298].IsNull());
  EXPECT_EQ(g.Deref(list->elements[299])->text, "last");
}

}  // namespace
}  // namespace iaido::nrbf
