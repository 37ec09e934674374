#pragma once
// The record graph of one binary object-graph stream: the format's enumerations, the values held
// by class members and array elements, and the objects (classes, strings, arrays) keyed by their
// object ids. Knows nothing of who wrote the stream or what its classes mean.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace iaido::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,  // not a primitive (used in Value for nulls and references)
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// A primitive type that may stand in a primitive slot (member, array element, boxed value).
bool IsValuePrimitive(PrimitiveType type);
// Bytes a value of the type takes in the stream; 0 for the variable-length ones (Char, Decimal),
// which take at least 1.
size_t FixedPrimitiveSize(PrimitiveType type);
const char* RecordTypeName(RecordType type);

// One class member or array element: null, a primitive, or a reference to an object by id.
// Primitive bits hold the value's little-endian bytes zero-extended (Single and Double as their
// IEEE bits, Char as its code point, Decimal as an index into Graph::decimalTexts).
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  uint64_t bits = 0;

  static Value Null() { return {}; }
  static Value Ref(int32_t id) {
    return {Kind::Reference, PrimitiveType::None, static_cast<uint64_t>(static_cast<uint32_t>(id))};
  }
  static Value Int32(int32_t v) { return {Kind::Primitive, PrimitiveType::Int32, static_cast<uint32_t>(v)}; }
  static Value Boolean(bool v) { return {Kind::Primitive, PrimitiveType::Boolean, v ? 1u : 0u}; }
  static Value Single(float v);
  static Value Double(double v);

  bool IsNull() const { return kind == Kind::Null; }
  bool IsPrimitive() const { return kind == Kind::Primitive; }
  bool IsReference() const { return kind == Kind::Reference; }
  int32_t RefId() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  int64_t AsInt64() const { return static_cast<int64_t>(bits); }
  bool AsBool() const { return bits != 0; }
  float AsSingle() const;
  double AsDouble() const;

  friend bool operator==(const Value&, const Value&) = default;
};

// The declared type of a member or of an array's elements.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  int32_t libraryId = 0;                          // Class

  friend bool operator==(const MemberType&, const MemberType&) = default;
};

// A class description, shared by every object that reuses it through a ClassWithId record.
struct ClassInfo {
  std::string name;
  std::vector<std::string> memberNames;
  bool hasMemberTypes = false;
  std::vector<MemberType> memberTypes;  // empty unless hasMemberTypes
  std::optional<int32_t> libraryId;     // none for a system class
};

enum class ObjectKind : uint8_t { Class, String, Array };

struct ArrayShape {
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<int32_t> lengths;      // one per rank
  std::vector<int32_t> lowerBounds;  // one per rank (zeros unless an offset array)
  MemberType elementType;
};

struct Object {
  int32_t id = 0;
  ObjectKind kind = ObjectKind::Class;
  RecordType record = RecordType::ClassWithMembersAndTypes;  // the record that defined it
  size_t offset = 0;                                         // of that record's type byte

  // Class
  std::shared_ptr<const ClassInfo> classInfo;
  std::vector<Value> members;  // in classInfo->memberNames order
  // String
  std::string text;
  // Array (elements in row-major order)
  ArrayShape shape;
  std::vector<Value> elements;

  // The member of that name, or null.
  const Value* Member(const std::string& name) const;
};

// One record as it stood in the stream (top level or nested as a member value).
struct RecordEntry {
  RecordType type;
  size_t offset;
  int32_t objectId = 0;  // for records that define or reference an object
};

struct Graph {
  int32_t rootId = 0;
  int32_t headerId = 0;
  int32_t majorVersion = 0;
  int32_t minorVersion = 0;
  std::unordered_map<int32_t, std::string> libraries;
  std::vector<Object> objects;  // in stream order
  std::vector<std::string> decimalTexts;
  std::vector<RecordEntry> records;
  size_t endOffset = 0;  // just past MessageEnd; bytes after it are ignored

  const Object* Find(int32_t id) const;
  const Object* Root() const { return Find(rootId); }
  // The object a value refers to, or null (for nulls, primitives and unknown ids).
  const Object* Deref(const Value& value) const;

  std::unordered_map<int32_t, size_t> index;  // object id -> position in objects
};

}  // namespace iaido::nrbf
