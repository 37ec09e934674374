// The writer reproduces the formatter's layout: ids, ordering, list records, class reuse.

#include "nrbf/Writer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "nrbf/Reader.h"
#include "nrbf/RuntimeNames.h"
#include "tests/nrbf/VectorFiles.h"

namespace iaido::nrbf {
namespace {

using Item = Writer::Item;

// Fills the primitive slot and leaves the class name empty. For PrimArray that slot holds the
// element type, while SysClass sets it to None and identifies the type by name.
MemberType Prim(PrimitiveType t) { return {BinaryType::Primitive, t, "", 0}; }
MemberType PrimArray(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, "", 0}; }
MemberType SysClass(const std::string& name) { return {BinaryType::SystemClass, PrimitiveType::None, name, 0}; }

Writer::Node IntArray(Writer& w, std::vector<int32_t> values) {
  std::vector<Value> v;
  for (int32_t x : values) v.push_back(Value::Int32(x));
  return w.AddPrimitiveArray(PrimitiveType::Int32, std::move(v));
}

Writer::Node ListOfInts(Writer& w, std::vector<int32_t> items, int32_t size, int32_t version) {
  // The length of items is the list's capacity, and size says how many of them are in use. Unused
  // slots must therefore be passed as explicit zeros: {5, 6, 0, 0} with size 2 is a list of two
  // with room for four.
  Writer::ClassLayout layout{GenericListName("System.Int32"),
                             "",
                             {"_items", "_size", "_version"},
                             {PrimArray(PrimitiveType::Int32), Prim(PrimitiveType::Int32), Prim(PrimitiveType::Int32)}};
  return w.AddClass(layout, {Item::Ref(IntArray(w, std::move(items))), Item::Of(Value::Int32(size)),
                             Item::Of(Value::Int32(version))});
}

// List<int[]> {[1,2],[7]} with capacity 4 and _version 2.
Writer::Node ListOfIntArrays(Writer& w) {
  // Here _items is declared as a system class named System.Int32[][], not as a primitive array as
  // in ListOfInts, because its elements are arrays themselves.
  Writer::ClassLayout layout{GenericListName("System.Int32[]"),
                             "",
                             {"_items", "_size", "_version"},
                             {SysClass("System.Int32[][]"), Prim(PrimitiveType::Int32), Prim(PrimitiveType::Int32)}};
  // A braced list is evaluated left to right, so {1, 2} is added to the writer before {7}, and
  // both before the array that refers to them. The two nulls pad the rows to the capacity of 4.
  Writer::Node rows =
      w.AddJaggedArray(PrimArray(PrimitiveType::Int32),
                       {Item::Ref(IntArray(w, {1, 2})), Item::Ref(IntArray(w, {7})), Item::Null(), Item::Null()});
  return w.AddClass(layout, {Item::Ref(rows), Item::Of(Value::Int32(2)), Item::Of(Value::Int32(2))});
}

TEST(Writer, ListOfIntArraysMatchesTheFormattersLayout) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  Writer w;
  // The argument is evaluated before Write runs, so the whole graph has been added to w by then.
  // The nodes must come from the same writer that writes them.
  const std::vector<uint8_t> bytes = w.Write(ListOfIntArrays(w));
  EXPECT_EQ(bytes, test::LoadVector("predicted/predicted_List_int_array.hex"));
}

TEST(Writer, ClassWithEveryMemberKindMatchesTheFormattersLayout) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  Writer w;
  // Names, types and the items passed to AddClass below are matched by position, so a member added
  // or moved here has to change in all three lists.
  Writer::ClassLayout profile{"Sample.Profile",
                              "SampleGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                              {"level", "volume", "muted", "name", "scores", "flags", "ids", "grid"},
                              {Prim(PrimitiveType::Int32),
                               Prim(PrimitiveType::Single),
                               Prim(PrimitiveType::Boolean),
                               {BinaryType::String, PrimitiveType::None, "", 0},
                               PrimArray(PrimitiveType::Int32),
                               PrimArray(PrimitiveType::Boolean),
                               SysClass(GenericListName("System.Int32")),
                               SysClass(GenericListName("System.Int32[]"))}};
  // Added before the scores array although its member comes after it, so this graph is built in an
  // order that differs from the member order.
  Writer::Node flags = w.AddPrimitiveArray(PrimitiveType::Boolean, {Value::Boolean(true), Value::Boolean(false)});
  Writer::Node root =
      w.AddClass(profile, {Item::Of(Value::Int32(3)), Item::Of(Value::Single(0.5f)), Item::Of(Value::Boolean(true)),
                           Item::Null(), Item::Ref(IntArray(w, {10, 20, 30})), Item::Ref(flags),
                           Item::Ref(ListOfInts(w, {5, 6, 0, 0}, 2, 2)), Item::Ref(ListOfIntArrays(w))});
  const std::vector<uint8_t> bytes = w.Write(root);
  EXPECT_EQ(bytes, test::LoadVector("predicted/predicted_profile_class.hex"));
}

TEST(Writer, ListOfInt32MatchesARealStream) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  Writer w;
  // Five values in a backing array of eight: the three trailing zeros are spare capacity and
  // belong to the expected bytes.
  const std::vector<uint8_t> bytes = w.Write(ListOfInts(w, {1, 2, 3, 5, 8, 0, 0, 0}, 5, 5));
  EXPECT_EQ(bytes, test::LoadVector("touki_ListInt32.nrbf"));
}

// Needs no stored stream: the written bytes are read back and the record order is compared, so it
// runs even where the vector folder is absent.
TEST(Writer, SecondObjectOfAClassReusesItsDescriptionAndSharedNodesAreWrittenOnce) {
  Writer w;
  Writer::ClassLayout listLayout{
      GenericListName("System.Int32"),
      "",
      {"_items", "_size", "_version"},
      {PrimArray(PrimitiveType::Int32), Prim(PrimitiveType::Int32), Prim(PrimitiveType::Int32)}};
  // One node referenced by both lists. It has no elements, yet it still has to appear as an array
  // record of its own.
  Writer::Node empty = w.AddPrimitiveArray(PrimitiveType::Int32, {});
  Writer::Node a = w.AddClass(listLayout, {Item::Ref(empty), Item::Of(Value::Int32(0)), Item::Of(Value::Int32(0))});
  Writer::Node b = w.AddClass(listLayout, {Item::Ref(empty), Item::Of(Value::Int32(0)), Item::Of(Value::Int32(0))});
  // The library name "Lib" accounts for the BinaryLibrary record and the ClassWithMembersAndTypes
  // form. The lists have an empty library name and take the system class form instead.
  Writer::ClassLayout holder{"Holder", "Lib", {"a", "b"}, {SysClass(listLayout.name), SysClass(listLayout.name)}};
  ReadResult r = Read(w.Write(w.AddClass(holder, {Item::Ref(a), Item::Ref(b)})));
  ASSERT_TRUE(r.Ok()) << Describe(r.error);
  const Graph& g = *r.graph;
  std::vector<RecordType> sequence;
  for (const RecordEntry& e : g.records) sequence.push_back(e.type);
  // The holder comes first with its two references, then list a with a full description, then b as
  // ClassWithId, and the shared array once after both. Each list contributes one MemberReference
  // for _items, while _size and _version are stored inline and add no record.
  const std::vector<RecordType> expected = {
      RecordType::SerializedStreamHeader, RecordType::BinaryLibrary,   RecordType::ClassWithMembersAndTypes,
      RecordType::MemberReference,        RecordType::MemberReference, RecordType::SystemClassWithMembersAndTypes,
      RecordType::MemberReference,        RecordType::ClassWithId,     RecordType::MemberReference,
      RecordType::ArraySinglePrimitive,   RecordType::MessageEnd};
  EXPECT_EQ(sequence, expected);
  const Object* la = g.Deref(*g.Root()->Member("a"));
  const Object* lb = g.Deref(*g.Root()->Member("b"));
  // Stops the test before the pointers are used below if either member fails to resolve to an
  // object.
  ASSERT_TRUE(la && lb);
  EXPECT_EQ(la->classInfo, lb->classInfo);
  // Equal ids show that both lists still point to the single array after the round trip, not to
  // two equal copies.
  EXPECT_EQ(la->Member("_items")->RefId(), lb->Member("_items")->RefId());
}

}  // namespace
}  // namespace iaido::nrbf
