// The two save records in the binary format: round trips, the written layout, what older and
// other runtimes' files may look like, and what is refused.

#include "game/progress/SaveLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/progress/SaveSystem.h"
#include "nrbf/Reader.h"
#include "nrbf/RuntimeNames.h"
#include "nrbf/Writer.h"

namespace iaido {
namespace {

using nrbf::RecordType;

// Every member distinct, so a member read into the wrong field shows.
PlayerData FullProfile() {
  PlayerData d;
  d.runCount = 101;
  d.totalLP = 102;
  d.playerLevel = 103;
  d.bestLP = 104;
  d.totalCrystal = 105;
  d.previousSessionLP = 106;
  d.previousSessionCrystal = 107;
  d.bestRunNumber = 108;
  // This value fills all four bytes of an Int32 with different non-zero bytes, so a shortened or
  // reordered number cannot come back equal.
  d.reviewRequestNumber = 1000000109;
  // 0.61 has no exact binary form. The member returns equal only if its stored bits are kept, with
  // no detour through rounded text.
  d.globalDiff = 0.61f;
  d.sessionDifficultyLevelModifier = 1.25f;
  d.timeplayed = 3600.5f;
  d.restartButtonPressed = true;
  d.equippedGender = 1;
  d.equippedSkin = 114;
  d.equippedShrineBaseMat = 115;
  d.equippedWeapon = 116;
  d.equippedShrineStyle = 117;
  d.equippedPowerActive = 3;
  d.equippedPowerPassive = 2;
  d.totalKills = 120;
  d.perEnemyTotalKills = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  d.activePowerCount = std::vector<int32_t>{21, 22, 23, 24};
  d.passivePowerCount = std::vector<int32_t>{31, 32, 33};
  // The negative last entry must survive the round trip. Bringing values into the game's range
  // happens when DataManagerScript loads a profile, not in this layer, which stores what it is
  // given.
  d.achievementArray = std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, -7};
  d.tutorialCompletion =
      std::vector<bool>{true, false, true, true, false, false, true, false, true, true, true, false, false, true, true};
  d.bestPerfectCount = 127;
  d.bestKillCount = 128;
  d.kunaiUseCounter = 129;
  d.shurikenUseCounter = 130;
  d.bombUseCounter = 131;
  d.lightningUseCounter = 132;
  d.shieldUseCounter = 133;
  // Five entries are one more than the first list capacity of four, so the written backing arrays
  // have free slots. The layout test below relies on that count.
  d.shopDataID = std::vector<int32_t>{1001, 1002, 2001, 3001, 4001};
  d.shopDataStatus = std::vector<int32_t>{3, 2, 3, 0, 1};
  return d;
}

ShrineData Shrines(int count) {
  // The lists are columns: entry i of each one describes shrine i. Each is created before the loop
  // so that a count of 0 gives nine lists that are present but empty, which is not the same as
  // absent.
  ShrineData s;
  s.shrineLP.emplace();
  s.shrineLevel.emplace();
  s.shrineGender.emplace();
  s.shrineSkin.emplace();
  s.shrineWeapon.emplace();
  s.shrineBaseMaterial.emplace();
  s.shrineStyle.emplace();
  s.shrineID.emplace();
  s.shrineEnemyKills.emplace();
  for (int i = 0; i < count; ++i) {
    // The columns follow different formulas, so two lists swapped on the way to disk or back would
    // show once there are several shrines.
    s.shrineLP->push_back(90000 - i * 100);
    s.shrineLevel->push_back(7 + i);
    s.shrineGender->push_back(i % 2);
    s.shrineSkin->push_back(i % 5);
    s.shrineWeapon->push_back(i % 7);
    s.shrineBaseMaterial->push_back(i % 3);
    s.shrineStyle->push_back(i % 4);
    s.shrineID->push_back(1000 + i);
    // Shrine 4 is the first without kills, then 13, 22 and so on. A count of 5 therefore includes
    // exactly one such shrine, and a count of 4 none.
    if (i % 9 == 4) {
      s.shrineEnemyKills->push_back(std::nullopt);  // a shrine stored without its kills
    } else {
      // The length also varies: shrine 0 gets an empty array and shrine 3 gets three entries of 3.
      // An empty array must stay distinct from the missing one above.
      s.shrineEnemyKills->push_back(std::vector<int32_t>(static_cast<size_t>(i % 20), i));
    }
  }
  return s;
}

// A gtest ASSERT cannot be used in a function that returns a value. A failed read is therefore
// recorded with EXPECT, and the caller goes on with an empty graph.
nrbf::Graph MustRead(const std::vector<uint8_t>& bytes) {
  nrbf::ReadResult r = nrbf::Read(bytes);
  EXPECT_TRUE(r.Ok()) << nrbf::Describe(r.error);
  return r.Ok() ? std::move(*r.graph) : nrbf::Graph{};
}

TEST(SaveLayout, ProfileRoundTripsEveryMember) {
  struct Case {
    const char* name;
    PlayerData data;
  };
  std::vector<Case> cases;
  cases.push_back({"full", FullProfile()});
  cases.push_back({"defaults", PlayerData{}});
  // Absent and empty are separate states of the optional members, and both must survive. This case
  // clears all seven; the next one fills four of them with empty contents instead.
  PlayerData nulls = FullProfile();
  nulls.perEnemyTotalKills.reset();
  nulls.activePowerCount.reset();
  nulls.passivePowerCount.reset();
  nulls.achievementArray.reset();
  nulls.tutorialCompletion.reset();
  nulls.shopDataID.reset();
  nulls.shopDataStatus.reset();
  cases.push_back({"every array and list absent", nulls});
  PlayerData empties = FullProfile();
  empties.perEnemyTotalKills.emplace();
  empties.tutorialCompletion.emplace();
  empties.shopDataID.emplace();
  empties.shopDataStatus.emplace();
  cases.push_back({"empty arrays and lists", empties});
  // The sizes lie on and just past the points where a list grows: 4 entries fit a capacity of 4
  // while 5 need 8, and 8 fit where 9 need 16. Free slots written to the file must not come back
  // as items.
  for (int n : {1, 4, 5, 8, 9, 100}) {
    PlayerData d = FullProfile();
    d.shopDataID = std::vector<int32_t>(static_cast<size_t>(n), n);
    d.shopDataStatus = std::vector<int32_t>(static_cast<size_t>(n), 2);
    cases.push_back({"shop lists across list capacities", d});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = SaveLayout::DecodePlayer(SaveLayout::EncodePlayer(c.data, SaveSystem::kLibraryName));
    ASSERT_EQ(decoded.status, SaveLayout::Status::Ok) << decoded.reason;
    // Comparing whole records covers every member at once. It works because FullProfile gives
    // neighbouring members of the same type different values.
    EXPECT_EQ(*decoded.record, c.data);
  }
}

TEST(SaveLayout, ShrinesRoundTripEveryList) {
  // No shrines, one, a full first capacity, one past it, and fifty. From 5 upwards the data also
  // contains a shrine with no kill array.
  for (int count : {0, 1, 4, 5, 50}) {
    SCOPED_TRACE(count);
    const ShrineData data = Shrines(count);
    const auto decoded = SaveLayout::DecodeShrines(SaveLayout::EncodeShrines(data, SaveSystem::kLibraryName));
    ASSERT_EQ(decoded.status, SaveLayout::Status::Ok) << decoded.reason;
    EXPECT_EQ(*decoded.record, data);
  }
}

TEST(SaveLayout, WrittenProfileHasTheFormattersLayout) {
  // The bytes are examined through the general reader and not through DecodePlayer. An encoder and
  // decoder that shared the same mistake would still pass the round trip, but not this test.
  const nrbf::Graph g = MustRead(SaveLayout::EncodePlayer(FullProfile(), SaveSystem::kLibraryName));
  const nrbf::Object* root = g.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(g.rootId, 1);
  EXPECT_EQ(root->record, RecordType::ClassWithMembersAndTypes);
  EXPECT_EQ(root->classInfo->name, "PlayerData");
  EXPECT_EQ(g.libraries.at(*root->classInfo->libraryId), SaveSystem::kLibraryName);

  // The order matters as much as the names, because values in a class record are stored by
  // position. A new member changes this list, the index ranges below and possibly the record
  // sequence.
  const std::vector<std::string> expectedNames = {"runCount",
                                                  "totalLP",
                                                  "playerLevel",
                                                  "bestLP",
                                                  "totalCrystal",
                                                  "previousSessionLP",
                                                  "previousSessionCrystal",
                                                  "bestRunNumber",
                                                  "reviewRequestNumber",
                                                  "globalDiff",
                                                  "sessionDifficultyLevelModifier",
                                                  "timeplayed",
                                                  "restartButtonPressed",
                                                  "equippedGender",
                                                  "equippedSkin",
                                                  "equippedShrineBaseMat",
                                                  "equippedWeapon",
                                                  "equippedShrineStyle",
                                                  "equippedPowerActive",
                                                  "equippedPowerPassive",
                                                  "totalKills",
                                                  "perEnemyTotalKills",
                                                  "activePowerCount",
                                                  "passivePowerCount",
                                                  "achievementArray",
                                                  "tutorialCompletion",
                                                  "bestPerfectCount",
                                                  "bestKillCount",
                                                  "kunaiUseCounter",
                                                  "shurikenUseCounter",
                                                  "bombUseCounter",
                                                  "lightningUseCounter",
                                                  "shieldUseCounter",
                                                  "shopDataID",
                                                  "shopDataStatus"};
  // A mismatch stops the test here, since the loop below uses positions in the member types as
  // indexes into expectedNames.
  ASSERT_EQ(root->classInfo->memberNames, expectedNames);
  EXPECT_EQ(root->classInfo->memberNames[15], "equippedShrineBaseMat");
  EXPECT_EQ(root->classInfo->memberNames[16], "equippedWeapon");

  using nrbf::BinaryType;
  using nrbf::PrimitiveType;
  const auto& types = root->classInfo->memberTypes;
  // The ranges follow the name list, counted from 0: 9 to 11 run from globalDiff to timeplayed, 12
  // is restartButtonPressed, 21 to 24 are the Int32 arrays, 25 is tutorialCompletion, and 33 and
  // 34 are the shop lists. What remains is plain Int32.
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(expectedNames[i]);
    if (i >= 9 && i <= 11) {
      EXPECT_EQ(types[i].primitive, PrimitiveType::Single);
    } else if (i == 12) {
      EXPECT_EQ(types[i].primitive, PrimitiveType::Boolean);
    } else if (i >= 21 && i <= 24) {
      EXPECT_EQ(types[i].binaryType, BinaryType::PrimitiveArray);
      EXPECT_EQ(types[i].primitive, PrimitiveType::Int32);
    } else if (i == 25) {
      EXPECT_EQ(types[i].binaryType, BinaryType::PrimitiveArray);
      EXPECT_EQ(types[i].primitive, PrimitiveType::Boolean);
    } else if (i >= 33) {
      EXPECT_EQ(types[i].binaryType, BinaryType::SystemClass);
      EXPECT_EQ(types[i].className, nrbf::GenericListName("System.Int32"));
    } else {
      EXPECT_EQ(types[i].binaryType, BinaryType::Primitive);
      EXPECT_EQ(types[i].primitive, PrimitiveType::Int32);
    }
  }
  // These two members are neighbours of the same type, so a swap of their values would pass every
  // check of types. Only the stored numbers, 115 and 116, reveal it.
  EXPECT_EQ(root->Member("equippedShrineBaseMat")->AsInt32(), 115);
  EXPECT_EQ(root->Member("equippedWeapon")->AsInt32(), 116);

  // Root, library, the seven arrays and lists by reference in member order, then the arrays,
  // the first list in full, the second reusing its description, then the lists' backing arrays.
  std::vector<std::pair<RecordType, int32_t>> sequence;
  // Plain numbers and flags are stored inside the class record and add no entry here. For a
  // reference, the id recorded is that of its target, so the references 3 to 9 can be matched with
  // the objects that follow.
  for (const nrbf::RecordEntry& e : g.records) sequence.emplace_back(e.type, e.objectId);
  const std::vector<std::pair<RecordType, int32_t>> expected = {
      {RecordType::SerializedStreamHeader, 1},   {RecordType::BinaryLibrary, 2},
      {RecordType::ClassWithMembersAndTypes, 1}, {RecordType::MemberReference, 3},
      {RecordType::MemberReference, 4},          {RecordType::MemberReference, 5},
      {RecordType::MemberReference, 6},          {RecordType::MemberReference, 7},
      {RecordType::MemberReference, 8},          {RecordType::MemberReference, 9},
      {RecordType::ArraySinglePrimitive, 3},     {RecordType::ArraySinglePrimitive, 4},
      {RecordType::ArraySinglePrimitive, 5},     {RecordType::ArraySinglePrimitive, 6},
      {RecordType::ArraySinglePrimitive, 7},     {RecordType::SystemClassWithMembersAndTypes, 8},
      {RecordType::MemberReference, 10},         {RecordType::ClassWithId, 9},
      {RecordType::MemberReference, 11},         {RecordType::ArraySinglePrimitive, 10},
      {RecordType::ArraySinglePrimitive, 11},    {RecordType::MessageEnd, 0}};
  // The objects come in the order in which they were referenced. Each list in turn refers to its
  // backing array, 10 or 11, which is put off until both lists are written. Writing a backing
  // array directly after its list would change the sequence though the file might still load.
  EXPECT_EQ(sequence, expected);

  // Five shop entries grow the list to a capacity of 8; the version counts the appends.
  const nrbf::Object* ids = g.Find(8);
  EXPECT_EQ(ids->Member("_size")->AsInt32(), 5);
  EXPECT_EQ(ids->Member("_version")->AsInt32(), 5);
  // The backing array has eight slots for five items, so its length says nothing about how many
  // items the list holds. That number comes from _size.
  EXPECT_EQ(g.Deref(*ids->Member("_items"))->elements.size(), 8u);
}

TEST(SaveLayout, EmptyCollectionWritesNineEmptyListsSharingBackingArrays) {
  const nrbf::Graph g = MustRead(SaveLayout::EncodeShrines(Shrines(0), SaveSystem::kLibraryName));
  const nrbf::Object* root = g.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->classInfo->name, "ShrineData");
  ASSERT_EQ(root->members.size(), 9u);
  std::vector<int32_t> backing;
  // Each list is followed to its backing array, and the array's id is noted, not just its
  // contents. Equal ids prove that the lists share one object, where several separate empty arrays
  // would merely look alike.
  for (const nrbf::Value& v : root->members) {
    const nrbf::Object* list = g.Deref(v);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Member("_size")->AsInt32(), 0);
    backing.push_back(list->Member("_items")->RefId());
    EXPECT_TRUE(g.Deref(*list->Member("_items"))->elements.empty());
  }
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(backing[i], backing[0]);
  EXPECT_NE(backing[8], backing[0]);  // the list of arrays has an empty array of arrays
  EXPECT_EQ(g.Deref(root->members[8])->classInfo->name, nrbf::GenericListName("System.Int32[]"));
}

TEST(SaveLayout, KillListHoldsAJaggedArrayWithOneNullPerFreeSlot) {
  // Five shrines give a capacity of 8. Slot 4 is null because that shrine has no kills, and slots
  // 5 to 7 are null because they are free. Only the list's count tells the two reasons apart.
  const nrbf::Graph g = MustRead(SaveLayout::EncodeShrines(Shrines(5), SaveSystem::kLibraryName));
  const nrbf::Object* kills = g.Deref(*g.Root()->Member("shrineEnemyKills"));
  ASSERT_NE(kills, nullptr);
  const nrbf::Object* items = g.Deref(*kills->Member("_items"));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->record, RecordType::BinaryArray);
  EXPECT_EQ(items->shape.arrayType, nrbf::BinaryArrayType::Jagged);
  EXPECT_EQ(items->shape.elementType.binaryType, nrbf::BinaryType::PrimitiveArray);
  // The size is asserted before the slots are indexed, so a shorter array ends the test and is not
  // read past its end.
  ASSERT_EQ(items->elements.size(), 8u);
  EXPECT_TRUE(items->elements[4].IsNull());  // that shrine has no kills stored
  for (size_t i = 5; i < 8; ++i) EXPECT_TRUE(items->elements[i].IsNull());
  // Each null has a record of its own, one for shrine 4 and three for the free slots. A writer
  // that folded neighbouring nulls into a single record would give a lower count.
  int nullRecords = 0;
  for (const nrbf::RecordEntry& e : g.records) nullRecords += e.type == RecordType::ObjectNull;
  EXPECT_EQ(nullRecords, 4);
}

// ---- Files the game did not write itself ----

using nrbf::Value;
using nrbf::Writer;
using Item = Writer::Item;

nrbf::MemberType Prim(nrbf::PrimitiveType t) { return {nrbf::BinaryType::Primitive, t, "", 0}; }
nrbf::MemberType PrimArray(nrbf::PrimitiveType t) { return {nrbf::BinaryType::PrimitiveArray, t, "", 0}; }

// A stored Int32 list as another writer may have left it: any capacity, junk past the count.
Writer::Node IntList(Writer& w, std::vector<int32_t> items, int32_t size,
                     std::string_view version = nrbf::kRuntimeVersion4) {
  // The count is passed separately from the items, so a caller can build a list that claims fewer
  // items than it has slots, more than it has, or a negative number.
  std::vector<Value> v;
  for (int32_t x : items) v.push_back(Value::Int32(x));
  Writer::ClassLayout layout{
      nrbf::GenericListName("System.Int32", version),
      "",
      {"_items", "_size", "_version"},
      {PrimArray(nrbf::PrimitiveType::Int32), Prim(nrbf::PrimitiveType::Int32), Prim(nrbf::PrimitiveType::Int32)}};
  // The version, 77, has nothing to do with the number of items. Files built this way still load,
  // so a reader must not demand that the two agree.
  return w.AddClass(layout, {Item::Ref(w.AddPrimitiveArray(nrbf::PrimitiveType::Int32, std::move(v))),
                             Item::Of(Value::Int32(size)), Item::Of(Value::Int32(77))});
}

// An older profile: only some members, in its own order.
struct OldMember {
  std::string name;
  nrbf::MemberType type;
  Item value;
};

// The writer passed in must be the one that made any arrays or lists the members refer to, because
// those objects are written out together with the root class.
std::vector<uint8_t> OldProfile(Writer& w, const std::string& library, std::vector<OldMember> members,
                                const std::string& root = "PlayerData") {
  // Names, types and values are three parallel lists filled in one pass, so position i means the
  // same member in each. Nothing is checked here, which is what lets the refusal cases declare a
  // wrong type or repeat a name.
  Writer::ClassLayout layout{root, library, {}, {}};
  std::vector<Item> items;
  for (OldMember& m : members) {
    layout.memberNames.push_back(m.name);
    layout.memberTypes.push_back(m.type);
    items.push_back(std::move(m.value));
  }
  return w.Write(w.AddClass(layout, std::move(items)));
}

// This is the type a member is declared with, separate from the list object it points to. The two
// have to name the same runtime version to describe a consistent file.
nrbf::MemberType ListType(std::string_view version = nrbf::kRuntimeVersion4) {
  return {nrbf::BinaryType::SystemClass, nrbf::PrimitiveType::None, nrbf::GenericListName("System.Int32", version), 0};
}

TEST(SaveLayout, AcceptsOlderProfilesAnyLibraryNameBothRuntimeFamiliesAndAnyCapacity) {
  Writer w;
  std::vector<Value> flags;
  // Flags 0, 3, 6 and 9 are true. The array is shorter than the fifteen flags of FullProfile and
  // ends in a true value, so checking its size and last element shows that it was read to the end
  // and not padded.
  for (int i = 0; i < 10; ++i) flags.push_back(Value::Boolean(i % 3 == 0));
  // One file mixes both runtime families: shopDataID is declared and stored under version 2,
  // shopDataStatus under version 4. The backing arrays have six and three slots, capacities that
  // this game's own list growth never produces.
  const std::vector<uint8_t> bytes =
      OldProfile(w, "Iaido",
                 {{"runCount", Prim(nrbf::PrimitiveType::Int32), Item::Of(Value::Int32(12))},
                  {"globalDiff", Prim(nrbf::PrimitiveType::Single), Item::Of(Value::Single(0.75f))},
                  {"tutorialCompletion", PrimArray(nrbf::PrimitiveType::Boolean),
                   Item::Ref(w.AddPrimitiveArray(nrbf::PrimitiveType::Boolean, flags))},
                  {"shopDataID", ListType(nrbf::kRuntimeVersion2),
                   Item::Ref(IntList(w, {5, 6, 99, 99, 99, 99}, 2, nrbf::kRuntimeVersion2))},
                  {"shopDataStatus", ListType(), Item::Ref(IntList(w, {3, 2, 1}, 2))},
                  {"achievementArray", PrimArray(nrbf::PrimitiveType::Int32), Item::Null()}});
  const auto decoded = SaveLayout::DecodePlayer(bytes);
  ASSERT_EQ(decoded.status, SaveLayout::Status::Ok) << decoded.reason;
  const PlayerData& d = *decoded.record;
  EXPECT_EQ(d.runCount, 12);
  EXPECT_FLOAT_EQ(d.globalDiff, 0.75f);
  ASSERT_TRUE(d.tutorialCompletion);
  EXPECT_EQ(d.tutorialCompletion->size(), 10u);
  EXPECT_TRUE((*d.tutorialCompletion)[9]);
  EXPECT_EQ(d.shopDataID, (std::vector<int32_t>{5, 6}));  // only _size items count
  EXPECT_EQ(d.shopDataStatus, (std::vector<int32_t>{3, 2}));
  // A member stored as null and a member missing from the file both load as absent. The caller
  // cannot tell them apart and has to treat them alike.
  EXPECT_FALSE(d.achievementArray);
  EXPECT_FALSE(d.activePowerCount);  // a member the older build did not have
  EXPECT_FALSE(d.perEnemyTotalKills);
}

// These files are well formed but hold something else, so they get a status of their own and not
// Damaged. The last one has a bare list as its root, which shows that the check does not depend on
// meeting one of the two save classes.
TEST(SaveLayout, RootOfAnotherClassIsNotAProfile) {
  const std::vector<uint8_t> shrines = SaveLayout::EncodeShrines(Shrines(3), SaveSystem::kLibraryName);
  const std::vector<uint8_t> profile = SaveLayout::EncodePlayer(FullProfile(), SaveSystem::kLibraryName);
  EXPECT_EQ(SaveLayout::DecodePlayer(shrines).status, SaveLayout::Status::WrongRoot);
  EXPECT_EQ(SaveLayout::DecodeShrines(profile).status, SaveLayout::Status::WrongRoot);
  Writer w;
  const std::vector<uint8_t> list = w.Write(IntList(w, {1}, 1));
  EXPECT_EQ(SaveLayout::DecodePlayer(list).status, SaveLayout::Status::WrongRoot);
}

TEST(SaveLayout, RefusesLayoutsOutsideTheAllowList) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  const std::string lib(SaveSystem::kLibraryName);
  {
    // Every hand-built case has its own writer in its own block, so objects made for one file
    // cannot end up in the next.
    Writer w;
    cases.push_back({"member declared with another type",
                     OldProfile(w, lib, {{"runCount", Prim(nrbf::PrimitiveType::Int64), Item::Of(Value::Int32(1))}}),
                     "runCount is declared"});
  }
  {
    Writer w;
    cases.push_back({"member appearing twice",
                     OldProfile(w, lib,
                                {{"runCount", Prim(nrbf::PrimitiveType::Int32), Item::Of(Value::Int32(1))},
                                 {"runCount", Prim(nrbf::PrimitiveType::Int32), Item::Of(Value::Int32(2))}}),
                     "appears twice"});
  }
  {
    // The declaration is the expected one, but the object behind it is a list. Checking the
    // declared type alone would let this through, so the referenced object has to be checked too.
    Writer w;
    cases.push_back(
        {"array member holding a list",
         OldProfile(w, lib,
                    {{"activePowerCount", PrimArray(nrbf::PrimitiveType::Int32), Item::Ref(IntList(w, {1}, 1))}}),
         "activePowerCount is not an array"});
  }
  {
    // Two slots with a count of 3: trusting the count would read past the end of the backing
    // array.
    Writer w;
    cases.push_back({"list counting more items than it holds",
                     OldProfile(w, lib, {{"shopDataID", ListType(), Item::Ref(IntList(w, {1, 2}, 3))}}),
                     "counts 3 items"});
  }
  {
    Writer w;
    cases.push_back({"list with a negative count",
                     OldProfile(w, lib, {{"shopDataID", ListType(), Item::Ref(IntList(w, {1, 2}, -1))}}),
                     "counts -1 items"});
  }
  {
    Writer w;
    // The stored value is null, so the declaration is the only thing that can cause the refusal.
    // An empty member does not excuse a wrong type.
    nrbf::MemberType other = ListType();
    other.className = nrbf::GenericListName("System.Int64");
    cases.push_back({"list of another element type", OldProfile(w, lib, {{"shopDataID", other, Item::Null()}}),
                     "shopDataID is declared"});
  }
  {
    // The encoder writes lists of unequal length without complaint, so the decoder is the one to
    // notice. It compares against shrineLP, because a shrine with a missing column could not be
    // put together.
    ShrineData s = Shrines(3);
    s.shrineStyle->pop_back();
    cases.push_back({"shrine lists of different counts", SaveLayout::EncodeShrines(s, lib),
                     "shrineStyle has 2 entries where shrineLP has 3"});
  }
  {
    ShrineData s = Shrines(3);
    s.shrineEnemyKills->pop_back();
    cases.push_back({"shrine kill list shorter than the others", SaveLayout::EncodeShrines(s, lib),
                     "shrineEnemyKills has 2 entries where shrineLP has 3"});
  }
  // Half of a valid file keeps a correct beginning, so the failure comes from running out of data
  // in the middle of the records and not from the header.
  std::vector<uint8_t> truncated = SaveLayout::EncodePlayer(FullProfile(), lib);
  truncated.resize(truncated.size() / 2);
  cases.push_back({"truncated file", truncated, "bytes left"});
  cases.push_back({"not the format at all", std::vector<uint8_t>(64, 0x41), "offset 0: unknown record type"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The decoder is chosen by the case's name. A new shrine case must begin with the word
    // "shrine", or its bytes go to DecodePlayer and come back as WrongRoot instead of Damaged.
    const bool shrine = std::string(c.name).find("shrine") == 0;
    const SaveLayout::Status status =
        shrine ? SaveLayout::DecodeShrines(c.bytes).status : SaveLayout::DecodePlayer(c.bytes).status;
    const std::string reason =
        shrine ? SaveLayout::DecodeShrines(c.bytes).reason : SaveLayout::DecodePlayer(c.bytes).reason;
    EXPECT_EQ(status, SaveLayout::Status::Damaged);
    // The reason is matched by a fragment, so each case has to fail for its own cause. The status
    // alone would also accept a file refused for some unrelated defect.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

// A later build's file: members this build does not know are named and left unread, as the
// runtime's formatter leaves them, and everything it does know loads; a known member of another
// type is still refused (RefusesLayoutsOutsideTheAllowList).
TEST(SaveLayout, MembersOfALaterBuildAreLeftUnreadAndTheRestLoads) {
  const std::string lib(SaveSystem::kLibraryName);
  Writer w;
  // The unknown members stand before and between the known ones, and one is a number while the
  // other is a list. The reader has to step over both kinds without losing its place, or runCount
  // and shopDataID would be wrong.
  const std::vector<uint8_t> profile =
      OldProfile(w, lib,
                 {{"cheatMode", Prim(nrbf::PrimitiveType::Int32), Item::Of(Value::Int32(1))},
                  {"runCount", Prim(nrbf::PrimitiveType::Int32), Item::Of(Value::Int32(12))},
                  {"seasonPass", ListType(), Item::Ref(IntList(w, {7, 8}, 2))},
                  {"shopDataID", ListType(), Item::Ref(IntList(w, {5, 6}, 2))}});
  const auto decoded = SaveLayout::DecodePlayer(profile);
  ASSERT_EQ(decoded.status, SaveLayout::Status::Ok) << decoded.reason;
  // The ignored names are reported in file order, and the known members are not among them.
  EXPECT_EQ(decoded.ignored, (std::vector<std::string>{"cheatMode", "seasonPass"}));
  EXPECT_EQ(decoded.record->runCount, 12);
  EXPECT_EQ(decoded.record->shopDataID, (std::vector<int32_t>{5, 6}));

  // A shrine file written before kill arrays were kept: every shrine loads without one.
  ShrineData s = Shrines(3);
  s.shrineEnemyKills.reset();
  const auto shrines = SaveLayout::DecodeShrines(SaveLayout::EncodeShrines(s, lib));
  ASSERT_EQ(shrines.status, SaveLayout::Status::Ok) << shrines.reason;
  EXPECT_EQ(shrines.record->shrineLP, s.shrineLP);
  // A missing kill list becomes one absent entry per shrine, three here, so the column still lines
  // up with shrineLP. That differs from a kill list that is present but too short, which is
  // refused as damaged.
  EXPECT_EQ(shrines.record->shrineEnemyKills, (std::vector<std::optional<std::vector<int32_t>>>(3)));
}

// An empty list has no capacity, the first item brings 4, and after that the capacity doubles
// until the count fits. Nine items go 4, 8, 16, and fifty end at 64. An exact fit such as 8 does
// not grow.
TEST(SaveLayout, ListCapacityGrowsLikeTheRuntimesList) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {50, 64}};
  for (const auto& [count, capacity] : cases) EXPECT_EQ(SaveLayout::ListCapacity(count), capacity) << count;
}

}  // namespace
}  // namespace iaido
