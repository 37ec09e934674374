// The reader against streams the runtime's formatter wrote.

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "nrbf/Reader.h"
#include "nrbf/RuntimeNames.h"
#include "tests/nrbf/VectorFiles.h"

namespace iaido::nrbf {
namespace {

using test::LoadVector;

// Parses stored sample streams and compares the resulting graph with known contents. Most tests
// load a file by name, take the root object, look up members by name and follow references with
// Deref before checking values. Two tests work on the bytes more broadly: one walks the whole
// vector directory and sorts files into accepted and refused, the other cuts real streams at every
// length before their end. Each test is skipped when the vectors are not available. A failed load
// is reported at once but still yields an empty graph, so callers check the root before using it
// where they need a clear failure.
Graph MustRead(const std::string& name) {
  const std::vector<uint8_t> bytes = LoadVector(name);
  EXPECT_FALSE(bytes.empty()) << name;
  ReadResult r = Read(bytes);
  EXPECT_TRUE(r.Ok()) << name << ": " << Describe(r.error);
  return r.Ok() ? std::move(*r.graph) : Graph{};
}

// A null or unresolved reference gives an empty list, so a missing array shows up as a failed
// comparison instead of a crash.
std::vector<int32_t> Ints(const Graph& g, const Value& v) {
  std::vector<int32_t> out;
  const Object* o = g.Deref(v);
  if (o == nullptr) return out;
  for (const Value& e : o->elements) out.push_back(e.AsInt32());
  return out;
}

// Only the file name counts, not its directory; a new hostile sample needs this marker or it is
// expected to parse.
bool IsHostile(const std::filesystem::path& p) { return p.filename().string().find("_fuzz_") != std::string::npos; }

TEST(ReaderVectors, EveryRealStreamParsesAndEveryHostileOneFailsCleanly) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  int parsed = 0;
  int refused = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test::VectorDir())) {
    const auto ext = entry.path().extension();
    if (ext != ".nrbf" && ext != ".hex") continue;
    const std::vector<uint8_t> bytes = test::LoadVectorFile(entry.path());
    // An empty file would be refused as well and could pass for a hostile sample, so it stops the
    // test here.
    ASSERT_FALSE(bytes.empty()) << entry.path();
    ReadResult r = Read(bytes);
    if (IsHostile(entry.path())) {
      EXPECT_FALSE(r.Ok()) << entry.path();
      EXPECT_FALSE(r.error.reason.empty());
      // Strictly less: the fault must lie on a byte of the file, not at its end as it may for a
      // truncated stream.
      EXPECT_LT(r.error.offset, bytes.size());
      ++refused;
    } else {
      EXPECT_TRUE(r.Ok()) << entry.path() << ": " << Describe(r.error);
      if (r.Ok()) {
        EXPECT_NE(r.graph->Root(), nullptr) << entry.path();
        EXPECT_LE(r.graph->endOffset, bytes.size());
      }
      ++parsed;
    }
  }
  // A floor, so real samples can be added freely while a half-empty directory still fails. The
  // hostile count below is exact and has to change with every hostile file added or removed.
  EXPECT_GE(parsed, 40);
  EXPECT_EQ(refused, 2);
}

TEST(ReaderVectors, HostileFuzzerInputsNameWhereTheyWentWrong) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  ReadResult a = Read(LoadVector("dotnet_runtime_fuzz_MissingAdditionalInfo_DateTime.hex"));
  ASSERT_FALSE(a.Ok());
  EXPECT_NE(a.error.reason.find("primitive type"), std::string::npos) << Describe(a.error);
  ReadResult b = Read(LoadVector("dotnet_runtime_fuzz_SystemClassInsteadOfPrimitive_DateTime.hex"));
  ASSERT_FALSE(b.Ok());
  // 17 bytes is the header, so the fault must be found in a later record.
  EXPECT_GT(b.error.offset, 17u) << Describe(b.error);
}

TEST(ReaderVectors, ListOfInt32ReadsItemsSizeAndVersion) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  struct Case {
    const char* file;
    std::vector<int32_t> items;  // the whole backing array (its length is the capacity)
    int32_t size;
    int32_t version;
  };
  // In the first row 5 items sit in a backing array of 8, so three zeros follow them. The reader
  // returns the array as stored and does not trim it to _size.
  const Case cases[] = {
      {"touki_ListInt32.nrbf", {1, 2, 3, 5, 8, 0, 0, 0}, 5, 5},
      {"web_cookie_List_int.hex", {4967709, 141329508, 0, 0}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Graph g = MustRead(c.file);
    const Object* root = g.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->record, RecordType::SystemClassWithMembersAndTypes);
    EXPECT_EQ(root->classInfo->name, GenericListName("System.Int32"));
    EXPECT_EQ(root->classInfo->memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ(root->classInfo->memberTypes[0].binaryType, BinaryType::PrimitiveArray);
    EXPECT_EQ(root->classInfo->memberTypes[0].primitive, PrimitiveType::Int32);
    EXPECT_EQ(Ints(g, *root->Member("_items")), c.items);
    EXPECT_EQ(g.Deref(*root->Member("_items"))->record, RecordType::ArraySinglePrimitive);
    EXPECT_EQ(root->Member("_size")->AsInt32(), c.size);
    EXPECT_EQ(root->Member("_version")->AsInt32(), c.version);
  }
}

TEST(ReaderVectors, StringArrayWithNullRunsAndRepeatedStrings) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  const Graph g = MustRead("netfx_tvarney_string_array.nrbf");
  const Object* root = g.Root();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->record, RecordType::ArraySingleString);
  ASSERT_EQ(root->elements.size(), 9u);
  // The marker keeps a null element apart from an empty string; elements 2 and 3 differ only in
  // that.
  auto text = [&](size_t i) -> std::string {
    const Object* o = g.Deref(root->elements[i]);
    return o == nullptr ? "<null>" : o->text;
  };
  EXPECT_EQ(text(0), "Hello World");
  EXPECT_EQ(text(1), "This is a test string");
  EXPECT_EQ(text(2), "<null>");
  EXPECT_EQ(text(3), "");
  // A run of nulls is expanded into one element per null, which keeps later indexes right: the
  // repeated string has to land at 7.
  for (size_t i = 4; i < 7; ++i) EXPECT_TRUE(root->elements[i].IsNull()) << i;
  EXPECT_EQ(root->elements[7].RefId(), root->elements[0].RefId());  // same string object
  EXPECT_EQ(text(8), "");
}

TEST(ReaderVectors, ListOfStringsWithTrailingNullRun) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  const Graph g = MustRead("nrbfrs_list_of_strings.hex");
  const Object* items = g.Deref(*g.Root()->Member("_items"));
  ASSERT_NE(items, nullptr);
  // The array keeps its capacity of 4 although _size is 2; the two spare slots are nulls.
  ASSERT_EQ(items->elements.size(), 4u);
  EXPECT_EQ(g.Deref(items->elements[0])->text, "Bob");
  EXPECT_EQ(g.Deref(items->elements[1])->text, "Rob");
  EXPECT_TRUE(items->elements[2].IsNull());
  EXPECT_TRUE(items->elements[3].IsNull());
  EXPECT_EQ(g.Root()->Member("_size")->AsInt32(), 2);
}

TEST(ReaderVectors, BinaryArraysOfEveryShape) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  const Graph g = MustRead("netfx_tvarney_binary_arrays.nrbf");
  const Object* root = g.Root();
  ASSERT_NE(root, nullptr);
  const Object* rect = g.Deref(*root->Member("rect"));
  const Object* rectOffset = g.Deref(*root->Member("rectOffset"));
  const Object* jagged = g.Deref(*root->Member("jagged"));
  const Object* singleOffset = g.Deref(*root->Member("singleOffset"));
  ASSERT_TRUE(rect && rectOffset && jagged && singleOffset);

  EXPECT_EQ(rect->shape.arrayType, BinaryArrayType::Rectangular);
  EXPECT_EQ(rect->shape.lengths, (std::vector<int32_t>{5, 5}));
  ASSERT_EQ(rect->elements.size(), 25u);
  // Elements are stored flat, row by row: index 7 is 1 * 5 + 2.
  EXPECT_EQ(rect->elements[7].AsInt32(), 12);  // row 1, column 2: 10 * row + column
  EXPECT_EQ(rect->elements[24].AsInt32(), 44);

  EXPECT_EQ(rectOffset->shape.arrayType, BinaryArrayType::RectangularOffset);
  // Lower bounds are recorded in the shape only. Elements keep their flat positions from 0, so the
  // last of the 25 is still at index 24.
  EXPECT_EQ(rectOffset->shape.lowerBounds, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(rectOffset->elements[24].AsInt32(), 44);

  EXPECT_EQ(singleOffset->shape.arrayType, BinaryArrayType::SingleOffset);
  EXPECT_EQ(singleOffset->shape.lowerBounds, (std::vector<int32_t>{1}));
  EXPECT_EQ(singleOffset->elements.size(), 5u);

  // The jagged array's rows are forward references to arrays written after it.
  EXPECT_EQ(jagged->shape.arrayType, BinaryArrayType::Jagged);
  EXPECT_EQ(jagged->shape.elementType.binaryType, BinaryType::PrimitiveArray);
  ASSERT_EQ(jagged->elements.size(), 5u);
  for (size_t row = 0; row < 5; ++row) {
    const Object* r = g.Deref(jagged->elements[row]);
    ASSERT_NE(r, nullptr);
    // The row's record starts later in the stream than the array that refers to it, so the
    // reference can be resolved only once the row has been read.
    EXPECT_GT(r->offset, jagged->offset);
    EXPECT_EQ(r->elements.size(), row + 2);
  }
  // Stale bytes after MessageEnd are ignored.
  EXPECT_LT(g.endOffset, LoadVector("netfx_tvarney_binary_arrays.nrbf").size());
}

TEST(ReaderVectors, EveryPrimitiveTypeInOneClass) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  const Graph g = MustRead("netfx_tvarney_primitives.nrbf");
  const Object* root = g.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(g.libraries.at(2), "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(root->classInfo->libraryId, 2);
  EXPECT_TRUE(root->Member("bool_v")->AsBool());
  EXPECT_EQ(root->Member("byte_v")->bits, 75u);
  // bits holds the raw unsigned value, so a signed byte has to be narrowed first: -39 is stored as
  // 217.
  EXPECT_EQ(static_cast<int8_t>(root->Member("sbyte_v")->bits), -39);
  EXPECT_EQ(root->Member("int_v")->type, PrimitiveType::Int32);
  // 2275002467 is above the Int32 maximum; the same 32 bits read as signed give -2019964829.
  EXPECT_EQ(root->Member("int_v")->AsInt32(), static_cast<int32_t>(2275002467u));
  EXPECT_FLOAT_EQ(root->Member("float_v")->AsSingle(), 745.01f);
  EXPECT_DOUBLE_EQ(root->Member("double_v")->AsDouble(), 829.0192);
  EXPECT_EQ(root->Member("long_v")->AsInt64(), -9122372936854775843LL);
  EXPECT_EQ(root->Member("timespan_v")->AsInt64(), 324161010);
  EXPECT_EQ(root->Member("decimal_v")->type, PrimitiveType::Decimal);
  // A decimal does not fit in bits, which serves here as the key into the graph's decimalTexts,
  // where its text is kept.
  EXPECT_FALSE(g.decimalTexts.at(root->Member("decimal_v")->bits).empty());
  EXPECT_LT(g.endOffset, LoadVector("netfx_tvarney_primitives.nrbf").size());
}

TEST(ReaderVectors, PrimitiveArraysOfEveryType) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  const Graph g = MustRead("netfx_tvarney_primitive_arrays.nrbf");
  const Object* root = g.Root();
  ASSERT_NE(root, nullptr);
  const Object* bools = g.Deref(*root->Member("bools"));
  ASSERT_NE(bools, nullptr);
  EXPECT_EQ(bools->shape.elementType.primitive, PrimitiveType::Boolean);
  EXPECT_TRUE(bools->elements[0].AsBool());
  EXPECT_FALSE(bools->elements[1].AsBool());
  EXPECT_EQ(Ints(g, *root->Member("ints")), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(g.Deref(*root->Member("floats"))->elements[4].AsSingle(), 14.827f);
  const Object* decimals = g.Deref(*root->Member("decimals"));
  ASSERT_NE(decimals, nullptr);
  EXPECT_EQ(g.decimalTexts.at(decimals->elements[3].bits), "103.10101010101");
}

TEST(ReaderVectors, InlineStructsWithNegativeIdsAndSparseIds) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  const Graph g = MustRead("netfx_tvarney_game_data.nrbf");
  int classWithId = 0;
  int negative = 0;
  std::set<int32_t> ids;
  for (const Object& o : g.objects) {
    ids.insert(o.id);
    if (o.id < 0) ++negative;
    // Counts the tiles that take their layout from an earlier object by id instead of repeating
    // the class description.
    if (o.record == RecordType::ClassWithId) {
      if (o.classInfo->name == "TestData.Tile") ++classWithId;
    }
  }
  EXPECT_EQ(negative, 100);  // a 10 x 10 map of inline tiles
  EXPECT_GT(classWithId, 90);
  // Ids have gaps and can be negative, so an id must not be used as an index into objects; Find
  // looks an object up by its id.
  for (int32_t sparse : {6, 31, 86, 111}) EXPECT_TRUE(ids.count(sparse)) << sparse;
  const Object* tiles = g.Deref(*g.Find(3)->Member("tiles"));
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->shape.lengths, (std::vector<int32_t>{10, 10}));
  EXPECT_EQ(g.Deref(tiles->elements[0])->Member("tile_id")->AsInt32(), 5);
}

TEST(ReaderVectors, BoxedPrimitivesAndMixedObjectArrays) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  // The temporary graph lives until the end of the full expression, long enough for the pointers
  // into it. The list below is used over several statements and so needs a named graph.
  EXPECT_FLOAT_EQ(MustRead("nrbfrs_boxed_single.hex").Root()->Member("m_value")->AsSingle(), 3.14f);
  EXPECT_TRUE(MustRead("nrbfrs_boxed_boolean.hex").Root()->Member("m_value")->AsBool());
  const Graph list = MustRead("touki_ArrayList.nrbf");
  const Object* items = list.Deref(*list.Root()->Member("_items"));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->record, RecordType::ArraySingleObject);
  // The number sits directly in the element, while the string next to it is an object of its own
  // and has to be reached through Deref.
  EXPECT_EQ(items->elements[0].AsInt32(), 1);  // a MemberPrimitiveTyped
  EXPECT_EQ(list.Deref(items->elements[1])->text, "two");
  EXPECT_TRUE(items->elements[3].IsNull());
}

TEST(ReaderVectors, EveryTruncationOfARealStreamFailsWithoutCrashing) {
  IAIDO_SKIP_WITHOUT_VECTORS();
  for (const char* name : {"netfx_tvarney_game_data.nrbf", "predicted/predicted_profile_class.hex",
                           "netfx_tvarney_primitive_arrays.nrbf"}) {
    const std::vector<uint8_t> bytes = LoadVector(name);
    // Cuts stop short of endOffset, not of the file size: bytes after the end record are ignored,
    // so a cut among them would still parse. The last cut, at end - 1, removes only the final byte
    // of the message.
    const size_t end = Read(bytes).graph->endOffset;
    for (size_t n = 0; n < end; ++n) {
      ReadResult r = Read(std::span<const uint8_t>(bytes.data(), n));
      ASSERT_FALSE(r.Ok()) << name << " cut at " << n;
      // The offset is measured against the shortened span, so it may equal the cut but must not
      // point past it.
      ASSERT_LE(r.error.offset, n) << name;
    }
  }
}

}  // namespace
}  // namespace iaido::nrbf
