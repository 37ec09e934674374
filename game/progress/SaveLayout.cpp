/*
 * Turns the profile and shrine records into .NET binary-formatter streams and back. Encoding walks
 * a member table, collecting names, declared types and values side by side, and writes them as one
 * root class. Decoding parses the bytes, checks the root's class name and its declared members,
 * and only then reads the values, matching them by name. The same tables drive both directions, so
 * a member added to one is both written and read. The first mismatch ends a decode with a reason
 * and no half-filled record.
 */
#include "game/progress/SaveLayout.h"

#include <set>
#include <utility>

#include "game/progress/ProfileFields.h"
#include "nrbf/Reader.h"
#include "nrbf/RuntimeNames.h"
#include "nrbf/Writer.h"

namespace iaido {

namespace {

using nrbf::BinaryType;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;
using nrbf::Writer;
using Item = nrbf::Writer::Item;
using OptInts = std::optional<std::vector<int32_t>>;
using OptBools = std::optional<std::vector<bool>>;

using Kind = ProfileFields::Kind;
using PlayerMember = ProfileFields::Field;

// The profile's members in the order they are stored.
const std::vector<PlayerMember>& PlayerMembers() { return ProfileFields::All(); }

// One list of the shrine file. A null `ints` sends both encoding and decoding down the separate
// path for shrineEnemyKills, whose entries are themselves arrays and so don't fit the member
// pointer's type.
struct ShrineMember {
  const char* name;
  OptInts ShrineData::*ints;  // null for the kill arrays
};

// EncodeShrines stores the lists in this order. DecodeShrines finds them by name, so a file with
// another order still loads.
const std::vector<ShrineMember>& ShrineMembers() {
  static const std::vector<ShrineMember> members = {
      {"shrineLP", &ShrineData::shrineLP},
      {"shrineLevel", &ShrineData::shrineLevel},
      {"shrineGender", &ShrineData::shrineGender},
      {"shrineSkin", &ShrineData::shrineSkin},
      {"shrineWeapon", &ShrineData::shrineWeapon},
      {"shrineBaseMaterial", &ShrineData::shrineBaseMaterial},
      {"shrineStyle", &ShrineData::shrineStyle},
      {"shrineID", &ShrineData::shrineID},
      {"shrineEnemyKills", nullptr},
  };
  return members;
}

constexpr const char* kPlayerClass = "PlayerData";
constexpr const char* kShrineClass = "ShrineData";
constexpr const char* kInt32 = "System.Int32";
constexpr const char* kInt32Array = "System.Int32[]";
constexpr const char* kInt32Jagged = "System.Int32[][]";

MemberType Prim(PrimitiveType t) { return {BinaryType::Primitive, t, "", 0}; }
MemberType PrimArray(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, "", 0}; }
MemberType SysClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), 0}; }

// The type a member is declared with in the stream. EncodePlayer writes it and DecodePlayer
// compares against it, so changing a mapping here also makes files with the old declaration fail
// to load. Arrays are declared by their element primitive, but a list by its full generic class
// name.
MemberType TypeOf(Kind kind) {
  switch (kind) {
    case Kind::Int32: return Prim(PrimitiveType::Int32);
    case Kind::Single: return Prim(PrimitiveType::Single);
    case Kind::Boolean: return Prim(PrimitiveType::Boolean);
    case Kind::IntArray: return PrimArray(PrimitiveType::Int32);
    case Kind::BoolArray: return PrimArray(PrimitiveType::Boolean);
    case Kind::IntList: return SysClass(nrbf::GenericListName(kInt32));
  }
  return {};
}

// ---- writing ----

class RecordWriter {
 public:
  Writer writer;

  // Copies the values and fills up with zeros to `length`, which callers keep at or above the
  // number of values; a smaller length would cut entries off. For example, 5 values with length 8
  // give those 5 followed by 3 zeros.
  Writer::Node IntArray(const std::vector<int32_t>& values, size_t length) {
    std::vector<Value> v;
    v.reserve(length);
    for (int32_t x : values) v.push_back(Value::Int32(x));
    v.resize(length, Value::Int32(0));
    return writer.AddPrimitiveArray(PrimitiveType::Int32, std::move(v));
  }

  // An absent array becomes a null in the file and an empty one an array of length 0, so the
  // difference survives a save and a load.
  Item OptionalIntArray(const OptInts& values) {
    return values ? Item::Ref(IntArray(*values, values->size())) : Item::Null();
  }

  Item OptionalBoolArray(const OptBools& values) {
    if (!values) return Item::Null();
    std::vector<Value> v;
    v.reserve(values->size());
    for (bool x : *values) v.push_back(Value::Boolean(x));
    return Item::Ref(writer.AddPrimitiveArray(PrimitiveType::Boolean, std::move(v)));
  }

  // The class layout of a generic list: backing array, size, version. The items passed to AddClass
  // must follow this order, and RecordReader::List refuses a list whose members are named or
  // ordered differently.
  static Writer::ClassLayout ListLayout(const char* element, MemberType items) {
    return {nrbf::GenericListName(element),
            "",
            {std::string(nrbf::kListItems), std::string(nrbf::kListSize), std::string(nrbf::kListVersion)},
            {std::move(items), Prim(PrimitiveType::Int32), Prim(PrimitiveType::Int32)}};
  }

  // Writes the list as an object over a backing array that may be longer than the list. With 5
  // values the capacity is 8, so the array holds 5 values and 3 zeros while the size member says
  // 5; IntListValue cuts the spare slots off again.
  Item IntListItem(const OptInts& values) {
    if (!values) return Item::Null();
    const int32_t count = static_cast<int32_t>(values->size());
    const int32_t capacity = SaveLayout::ListCapacity(count);
    Writer::Node items;
    if (capacity == 0) {
      // Every empty int list in one stream refers to this single empty array, which is created
      // when first needed. The node belongs to this object's writer, so it must not be reused with
      // another RecordWriter.
      if (!emptyInts_.Valid()) emptyInts_ = writer.AddPrimitiveArray(PrimitiveType::Int32, {});
      items = emptyInts_;
    } else {
      items = IntArray(*values, static_cast<size_t>(capacity));
    }
    static const Writer::ClassLayout layout = ListLayout(kInt32, PrimArray(PrimitiveType::Int32));
    // The count serves as both size and version. On reading, the version is only checked to be an
    // Int32 and its value is not used.
    return Item::Ref(
        writer.AddClass(layout, {Item::Ref(items), Item::Of(Value::Int32(count)), Item::Of(Value::Int32(count))}));
  }

  // The same shape as IntListItem, but each slot refers to a separate int array. A shrine without
  // kill figures gets a null slot, and so do the spare slots; the size member alone tells them
  // apart. With 3 rows the capacity is 4, so slot 3 is a spare null.
  Item KillListItem(const std::optional<std::vector<std::optional<std::vector<int32_t>>>>& rows) {
    if (!rows) return Item::Null();
    const int32_t count = static_cast<int32_t>(rows->size());
    const int32_t capacity = SaveLayout::ListCapacity(count);
    std::vector<Item> slots;
    slots.reserve(static_cast<size_t>(capacity));
    for (const auto& row : *rows) slots.push_back(OptionalIntArray(row));
    slots.resize(static_cast<size_t>(capacity), Item::Null());
    const Writer::Node items = writer.AddJaggedArray(PrimArray(PrimitiveType::Int32), std::move(slots));
    static const Writer::ClassLayout layout = ListLayout(kInt32Array, SysClass(kInt32Jagged));
    return Item::Ref(
        writer.AddClass(layout, {Item::Ref(items), Item::Of(Value::Int32(count)), Item::Of(Value::Int32(count))}));
  }

 private:
  Writer::Node emptyInts_;
};

// ---- reading ----

const std::set<std::string>& IntListNames() {
  // A list's class name includes the runtime version of its element type, so the same list can
  // appear under either of these spellings. Both are accepted when loading.
  static const std::set<std::string> names = {nrbf::GenericListName(kInt32, nrbf::kRuntimeVersion4),
                                              nrbf::GenericListName(kInt32, nrbf::kRuntimeVersion2)};
  return names;
}

const std::set<std::string>& IntArrayListNames() {
  static const std::set<std::string> names = {nrbf::GenericListName(kInt32Array, nrbf::kRuntimeVersion4),
                                              nrbf::GenericListName(kInt32Array, nrbf::kRuntimeVersion2)};
  return names;
}

// Checks and converts values of one parsed graph. Methods return false or null on a mismatch and
// leave the reason in `error`. The graph is held by reference, so the ReadResult that owns it must
// outlive the reader.
class RecordReader {
 public:
  explicit RecordReader(const nrbf::Graph& g) : g_(g) {}

  std::string error;

  // Keeps only the first message, so the innermost cause is not overwritten by a caller that fails
  // because of it. Returns false so that a check can end with `return Fail(...)`.
  bool Fail(const std::string& what, const nrbf::Object* at = nullptr) {
    if (error.empty()) {
      error = what;
      if (at != nullptr) error += " (record at offset " + std::to_string(at->offset) + ")";
    }
    return false;
  }

  // The type must match exactly: nothing is converted between primitives, and a null is refused as
  // well.
  bool Primitive(const Value& v, PrimitiveType t, const std::string& member) {
    if (v.IsPrimitive() && v.type == t) return true;
    return Fail("member " + member + " does not hold the expected primitive");
  }

  // A one-dimensional, zero-based array of primitives of type t.
  const nrbf::Object* PrimitiveArray(const Value& v, PrimitiveType t, const std::string& member) {
    const nrbf::Object* o = g_.Deref(v);
    // The order of these tests matters: the kind is checked before the shape is used, and the
    // number of dimensions before the first lower bound is read.
    if (o == nullptr || o->kind != nrbf::ObjectKind::Array || o->shape.lengths.size() != 1 ||
        o->shape.lowerBounds[0] != 0 || o->shape.elementType.binaryType != BinaryType::Primitive ||
        o->shape.elementType.primitive != t) {
      Fail("member " + member + " is not an array of the expected type", o);
      return nullptr;
    }
    return o;
  }

  // A null is a valid value and leaves `out` empty, which callers can tell from an array of length
  // 0. The element type is checked once for the whole array, so the loop can convert each element
  // without testing it.
  bool IntArray(const Value& v, OptInts& out, const std::string& member) {
    out.reset();
    if (v.IsNull()) return true;
    const nrbf::Object* o = PrimitiveArray(v, PrimitiveType::Int32, member);
    if (o == nullptr) return false;
    std::vector<int32_t> values;
    values.reserve(o->elements.size());
    for (const Value& e : o->elements) values.push_back(e.AsInt32());
    out = std::move(values);
    return true;
  }

  bool BoolArray(const Value& v, OptBools& out, const std::string& member) {
    out.reset();
    if (v.IsNull()) return true;
    const nrbf::Object* o = PrimitiveArray(v, PrimitiveType::Boolean, member);
    if (o == nullptr) return false;
    std::vector<bool> values;
    values.reserve(o->elements.size());
    for (const Value& e : o->elements) values.push_back(e.AsBool());
    out = std::move(values);
    return true;
  }

  // A generic list: its backing array and its count, checked against each other.
  const nrbf::Object* List(const Value& v, const std::set<std::string>& names, const std::string& member,
                           int32_t& size) {
    const nrbf::Object* o = g_.Deref(v);
    if (o == nullptr || o->kind != nrbf::ObjectKind::Class || names.count(o->classInfo->name) == 0) {
      Fail("member " + member + " is not a list of the expected type", o);
      return nullptr;
    }
    const std::vector<std::string> expected = {std::string(nrbf::kListItems), std::string(nrbf::kListSize),
                                               std::string(nrbf::kListVersion)};
    // Comparing names and order here is what allows the members to be addressed by position below:
    // 0 the items, 1 the size, 2 the version.
    if (o->classInfo->memberNames != expected) {
      Fail("list " + member + " has unexpected members", o);
      return nullptr;
    }
    const Value& sizeValue = o->members[1];
    if (!Primitive(sizeValue, PrimitiveType::Int32, member + "._size") ||
        !Primitive(o->members[2], PrimitiveType::Int32, member + "._version")) {
      return nullptr;
    }
    size = sizeValue.AsInt32();
    const nrbf::Object* items = g_.Deref(o->members[0]);
    // A null backing array, or something that is not an array, counts as capacity 0, so only a
    // list of size 0 can get past the next check with one.
    const size_t capacity = items != nullptr && items->kind == nrbf::ObjectKind::Array ? items->elements.size() : 0;
    // The negative test must come first, because the cast would turn -1 into a huge unsigned
    // number. Once this holds, callers can index or resize by `size` without running past the
    // array.
    if (size < 0 || static_cast<size_t>(size) > capacity) {
      Fail("list " + member + " counts " + std::to_string(size) + " items in a backing array of " +
               std::to_string(capacity),
           o);
      return nullptr;
    }
    return o;
  }

  bool IntListValue(const Value& v, OptInts& out, const std::string& member) {
    out.reset();
    if (v.IsNull()) return true;
    int32_t size = 0;
    const nrbf::Object* list = List(v, IntListNames(), member, size);
    if (list == nullptr) return false;
    // A list of size 0 may have no backing array at all. It loads as an empty list, not as an
    // absent one.
    if (size == 0 && list->members[0].IsNull()) {
      out.emplace();
      return true;
    }
    OptInts items;
    if (!IntArray(list->members[0], items, member + "._items") || !items) return false;
    // Drops the spare capacity. List has made sure that the size is no larger than the array, so
    // this can only shorten it.
    items->resize(static_cast<size_t>(size));
    out = std::move(items);
    return true;
  }

  // Reads one optional row per counted entry; a null row stays std::nullopt. Unlike IntListValue,
  // this needs a backing array even when the list is empty.
  bool KillListValue(const Value& v, std::optional<std::vector<OptInts>>& out, const std::string& member) {
    out.reset();
    if (v.IsNull()) return true;
    int32_t size = 0;
    const nrbf::Object* list = List(v, IntArrayListNames(), member, size);
    if (list == nullptr) return false;
    const nrbf::Object* items = g_.Deref(list->members[0]);
    // The elements must be references to arrays, so an array of plain primitives is refused before
    // its elements are treated as rows.
    if (items == nullptr || items->shape.lengths.size() != 1 || items->shape.lowerBounds[0] != 0 ||
        items->shape.elementType.binaryType == BinaryType::Primitive) {
      return Fail("list " + member + " has no array of arrays behind it", list);
    }
    std::vector<OptInts> rows(static_cast<size_t>(size));
    // Only the counted rows are visited; the slots after them are spare capacity and are not
    // examined.
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!IntArray(items->elements[i], rows[i], member + "._items[" + std::to_string(i) + "]")) {
        return false;
      }
    }
    out = std::move(rows);
    return true;
  }

  // The root's members by name, refusing repeated names and wrong declared types. Names this
  // build does not know go to `ignored` (once each) and are not read.
  template <typename Lookup>
  bool CheckMembers(const nrbf::Object& root, Lookup expectedType, std::vector<std::string>& ignored) {
    std::set<std::string> seen;
    const nrbf::ClassInfo& info = *root.classInfo;
    for (size_t i = 0; i < info.memberNames.size(); ++i) {
      const std::string& name = info.memberNames[i];
      std::optional<MemberType> expected = expectedType(name);
      // Tested before unknown names are skipped, so a repeated name is refused even if this build
      // does not know it. Without this, the decode loop would let the later value silently replace
      // the earlier one.
      if (!seen.insert(name).second) return Fail("member " + name + " appears twice", &root);
      if (!expected) {
        ignored.push_back(name);
        continue;
      }
      // A class record may come without declared types. The values are then checked only when they
      // are read.
      if (info.hasMemberTypes) {
        const MemberType& declared = info.memberTypes[i];
        bool ok = declared.binaryType == expected->binaryType;
        if (ok && (declared.binaryType == BinaryType::Primitive || declared.binaryType == BinaryType::PrimitiveArray)) {
          ok = declared.primitive == expected->primitive;
        }
        // The expected name carries one runtime's spelling, so comparing it directly would refuse
        // files written with the other. Any of the four known list names passes here; List later
        // insists on the right element type when the value is not null.
        if (ok && declared.binaryType == BinaryType::SystemClass) {
          ok = IntListNames().count(declared.className) != 0 || IntArrayListNames().count(declared.className) != 0;
        }
        if (!ok) return Fail("member " + name + " is declared with another type", &root);
      }
    }
    return true;
  }

 private:
  const nrbf::Graph& g_;
};

// Builds a fresh result, so whatever the caller had gathered in its own, such as ignored names, is
// not carried over.
template <typename T>
SaveLayout::Decoded<T> Damaged(std::string reason) {
  SaveLayout::Decoded<T> d;
  d.status = SaveLayout::Status::Damaged;
  d.reason = std::move(reason);
  return d;
}

// The stream's root if it is a class of that name; sets the outcome otherwise.
template <typename T>
const nrbf::Object* RootOf(const nrbf::ReadResult& r, const char* className, SaveLayout::Decoded<T>& out) {
  // Bytes that cannot be parsed are reported as Damaged, while a readable stream with a different
  // root is WrongRoot. Only the class name is compared; the library name stored beside it is not.
  if (!r.Ok()) {
    out = Damaged<T>(nrbf::Describe(r.error));
    return nullptr;
  }
  const nrbf::Object* root = r.graph->Root();
  if (root == nullptr || root->kind != nrbf::ObjectKind::Class || root->classInfo->name != className) {
    out.status = SaveLayout::Status::WrongRoot;
    out.reason = root == nullptr ? std::string("its root is null")
                 : root->kind == nrbf::ObjectKind::Class && root->classInfo
                     ? "its root is a " + root->classInfo->name + ", not a " + std::string(className)
                     : "its root is not a " + std::string(className);
    return nullptr;
  }
  return root;
}

}  // namespace

// The capacity a list grows to by doubling from 4: 0 gives 0, 1 to 4 give 4, 5 gives 8, and 9
// gives 16. Doubling stops at 2^30, since the next step would overflow int32_t; a larger count is
// returned as it is.
int32_t SaveLayout::ListCapacity(int32_t count) {
  if (count <= 0) return 0;
  int32_t capacity = 4;
  while (capacity < count && capacity < (1 << 30)) capacity *= 2;
  return capacity < count ? count : capacity;
}

std::vector<uint8_t> SaveLayout::EncodePlayer(const PlayerData& data, std::string_view library) {
  RecordWriter rw;
  Writer::ClassLayout layout{kPlayerClass, std::string(library), {}, {}};
  std::vector<Item> items;
  // Names, types and items are matched by position, so each pass must add exactly one of each.
  for (const PlayerMember& m : PlayerMembers()) {
    layout.memberNames.emplace_back(m.stored);
    layout.memberTypes.push_back(TypeOf(m.kind));
    switch (m.kind) {
      case Kind::Int32: items.push_back(Item::Of(Value::Int32(data.*m.recI32))); break;
      case Kind::Single: items.push_back(Item::Of(Value::Single(data.*m.recF32))); break;
      case Kind::Boolean: items.push_back(Item::Of(Value::Boolean(data.*m.recB))); break;
      case Kind::IntArray: items.push_back(rw.OptionalIntArray(data.*m.recInts)); break;
      case Kind::BoolArray: items.push_back(rw.OptionalBoolArray(data.*m.recBools)); break;
      case Kind::IntList: items.push_back(rw.IntListItem(data.*m.recInts)); break;
    }
  }
  // The root is added last because its items refer to array and list nodes that must already
  // exist.
  const Writer::Node root = rw.writer.AddClass(layout, std::move(items));
  return rw.writer.Write(root);
}

std::vector<uint8_t> SaveLayout::EncodeShrines(const ShrineData& data, std::string_view library) {
  RecordWriter rw;
  Writer::ClassLayout layout{kShrineClass, std::string(library), {}, {}};
  std::vector<Item> items;
  for (const ShrineMember& m : ShrineMembers()) {
    layout.memberNames.emplace_back(m.name);
    if (m.ints != nullptr) {
      layout.memberTypes.push_back(SysClass(nrbf::GenericListName(kInt32)));
      items.push_back(rw.IntListItem(data.*m.ints));
    } else {
      layout.memberTypes.push_back(SysClass(nrbf::GenericListName(kInt32Array)));
      items.push_back(rw.KillListItem(data.shrineEnemyKills));
    }
  }
  const Writer::Node root = rw.writer.AddClass(layout, std::move(items));
  return rw.writer.Write(root);
}

SaveLayout::Decoded<PlayerData> SaveLayout::DecodePlayer(const std::vector<uint8_t>& bytes) {
  Decoded<PlayerData> out;
  const nrbf::ReadResult r = nrbf::Read(bytes);
  const nrbf::Object* root = RootOf(r, kPlayerClass, out);
  if (root == nullptr) return out;

  RecordReader rr(*r.graph);
  // Used both for the type check and for reading, so a name the check has put in `ignored` is
  // skipped by the loop below as well.
  auto find = [](const std::string& name) -> const PlayerMember* {
    for (const PlayerMember& m : PlayerMembers()) {
      if (name == m.stored) return &m;
    }
    return nullptr;
  };
  if (!rr.CheckMembers(
          *root,
          [&](const std::string& name) -> std::optional<MemberType> {
            const PlayerMember* m = find(name);
            if (m == nullptr) return std::nullopt;
            return TypeOf(m->kind);
          },
          out.ignored)) {
    return Damaged<PlayerData>(rr.error);
  }
  // Filled apart from `out` and moved there only after every member has been read. A member the
  // file lacks keeps its initial value: zero or false for a scalar, std::nullopt for an array or
  // list.
  PlayerData data;
  const nrbf::ClassInfo& info = *root->classInfo;
  for (size_t i = 0; i < info.memberNames.size(); ++i) {
    const PlayerMember* known = find(info.memberNames[i]);
    if (known == nullptr) continue;
    const PlayerMember& m = *known;
    const Value& v = root->members[i];
    bool ok = true;
    switch (m.kind) {
      case Kind::Int32:
        ok = rr.Primitive(v, PrimitiveType::Int32, m.stored);
        if (ok) data.*m.recI32 = v.AsInt32();
        break;
      case Kind::Single:
        ok = rr.Primitive(v, PrimitiveType::Single, m.stored);
        if (ok) data.*m.recF32 = v.AsSingle();
        break;
      case Kind::Boolean:
        ok = rr.Primitive(v, PrimitiveType::Boolean, m.stored);
        if (ok) data.*m.recB = v.AsBool();
        break;
      case Kind::IntArray: ok = rr.IntArray(v, data.*m.recInts, m.stored); break;
      case Kind::BoolArray: ok = rr.BoolArray(v, data.*m.recBools, m.stored); break;
      case Kind::IntList: ok = rr.IntListValue(v, data.*m.recInts, m.stored); break;
    }
    if (!ok) return Damaged<PlayerData>(rr.error);
  }
  out.status = Status::Ok;
  out.record = std::move(data);
  return out;
}

SaveLayout::Decoded<ShrineData> SaveLayout::DecodeShrines(const std::vector<uint8_t>& bytes) {
  Decoded<ShrineData> out;
  const nrbf::ReadResult r = nrbf::Read(bytes);
  const nrbf::Object* root = RootOf(r, kShrineClass, out);
  if (root == nullptr) return out;

  RecordReader rr(*r.graph);
  auto find = [](const std::string& name) -> const ShrineMember* {
    for (const ShrineMember& m : ShrineMembers()) {
      if (name == m.name) return &m;
    }
    return nullptr;
  };
  if (!rr.CheckMembers(
          *root,
          [&](const std::string& name) -> std::optional<MemberType> {
            const ShrineMember* m = find(name);
            if (m == nullptr) return std::nullopt;
            return SysClass(nrbf::GenericListName(m->ints != nullptr ? kInt32 : kInt32Array));
          },
          out.ignored)) {
    return Damaged<ShrineData>(rr.error);
  }
  // As in DecodePlayer, a list the file lacks stays std::nullopt; the count check below then
  // decides whether that is acceptable.
  ShrineData data;
  const nrbf::ClassInfo& info = *root->classInfo;
  for (size_t i = 0; i < info.memberNames.size(); ++i) {
    const ShrineMember* known = find(info.memberNames[i]);
    if (known == nullptr) continue;
    const ShrineMember& m = *known;
    const bool ok = m.ints != nullptr ? rr.IntListValue(root->members[i], data.*m.ints, m.name)
                                      : rr.KillListValue(root->members[i], data.shrineEnemyKills, m.name);
    if (!ok) return Damaged<ShrineData>(rr.error);
  }
  // Entry i of every list is one shrine: lists of different counts cannot be paired up. A file
  // without kill arrays at all (an older build's) gives every shrine none.
  if (data.shrineLP) {
    const size_t count = data.shrineLP->size();
    // Makes one std::nullopt row per shrine, so the kill list passes the comparison below. With 3
    // shrines it becomes 3 absent rows.
    if (!data.shrineEnemyKills) data.shrineEnemyKills.emplace(count);
    for (const ShrineMember& m : ShrineMembers()) {
      // SIZE_MAX stands for a missing list. It can never equal a real count, so a missing list
      // always fails, even when shrineLP is empty. If shrineLP has 3 entries and shrineSkin 2, the
      // reason reads "shrine list shrineSkin has 2 entries where shrineLP has 3 entries".
      const size_t n = m.ints != nullptr ? ((data.*m.ints) ? (data.*m.ints)->size() : SIZE_MAX)
                                         : (data.shrineEnemyKills ? data.shrineEnemyKills->size() : SIZE_MAX);
      if (n != count) {
        const std::string counted = "shrineLP has " + std::to_string(count) + " entries";
        return Damaged<ShrineData>(std::string("shrine list ") + m.name +
                                   (n == SIZE_MAX ? " is missing (" + counted + ")"
                                                  : " has " + std::to_string(n) + " entries where " + counted));
      }
    }
  }
  out.status = Status::Ok;
  out.record = std::move(data);
  return out;
}

}  // namespace iaido
