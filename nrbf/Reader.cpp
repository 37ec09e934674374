/*
 * Turns a span of bytes into a record graph in one forward pass, with an explicit stack of frames
 * in place of recursion. After the header, the main loop either fills the next slot of the
 * innermost open class or array, or reads a top-level record. Objects join the graph as their
 * records are met and slots refer to them by id, so a reference may come before its object; those
 * are checked after the end of the message. The first failure is latched and stops the loop, and
 * the graph is handed out only if nothing failed.
 */
#include "nrbf/Reader.h"

#include <cstring>
#include <utility>

namespace iaido::nrbf {

// ---- Graph helpers ----

bool IsValuePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Double:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::SByte:
    case PrimitiveType::Single:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64: return true;
    // Codes are cast straight from stream bytes, so undeclared ones such as 4 land here too, along
    // with None, Null and String, which cannot fill a primitive slot.
    default: return false;
  }
}

size_t FixedPrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

const char* RecordTypeName(RecordType type) {
  switch (type) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  // The switch has no default, so a value outside the enumeration ends up here.
  return "unknown";
}

Value Value::Single(float v) {
  uint32_t b = 0;
  // Copies the bit pattern and not the number: 1.0f becomes 0x3F800000, and widening to 64 bits
  // leaves the upper half zero.
  std::memcpy(&b, &v, sizeof b);
  return {Kind::Primitive, PrimitiveType::Single, b};
}

Value Value::Double(double v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return {Kind::Primitive, PrimitiveType::Double, b};
}

float Value::AsSingle() const {
  // A Single sits in the low 32 bits, so the value is narrowed before its bits are copied; copying
  // from the 64-bit field directly would depend on the byte order of the machine.
  const uint32_t b = static_cast<uint32_t>(bits);
  float v = 0.0f;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

double Value::AsDouble() const {
  double v = 0.0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

const Value* Object::Member(const std::string& name) const {
  if (kind != ObjectKind::Class || !classInfo) return nullptr;
  // A linear search in which the first of two equal names wins. Both sizes bound the loop, so an
  // object with fewer values than names is not read past its end.
  for (size_t i = 0; i < classInfo->memberNames.size() && i < members.size(); ++i) {
    if (classInfo->memberNames[i] == name) return &members[i];
  }
  return nullptr;
}

const Object* Graph::Find(int32_t id) const {
  auto it = index.find(id);
  // The pointer leads into the objects vector, so it is good only until that vector grows or
  // moves.
  return it == index.end() ? nullptr : &objects[it->second];
}

const Object* Graph::Deref(const Value& value) const { return value.IsReference() ? Find(value.RefId()) : nullptr; }

std::string Describe(const Error& error) { return "offset " + std::to_string(error.offset) + ": " + error.reason; }

// ---- Parser ----

namespace {

// Decodes each sequence to its code point, because correct lead and continuation bytes alone do
// not make valid UTF-8. C3 A9 gives 3 from the lead byte, then 3 << 6 | 0x29 = 0xE9. An empty
// string is valid.
bool IsValidUtf8(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07u;
    } else {
      return false;
    }
    // The loop keeps i below n, so this subtraction cannot wrap; it refuses a sequence cut off by
    // the end of the text.
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3Fu);
    }
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong; surrogates and values past 0x10FFFF are refused as well.
    const uint32_t minimum = len == 2 ? 0x80u : len == 3 ? 0x800u : 0x10000u;
    if (cp < minimum || cp > 0x10FFFFu || (cp >= 0xD800u && cp <= 0xDFFFu)) return false;
    i += len;
  }
  return true;
}

// Progress through one open class or array: slot next of count is filled next. The object is held
// by index and not by pointer, because nested objects are appended to the same vector and may move
// it.
struct Frame {
  size_t objectIndex = 0;
  size_t next = 0;
  size_t count = 0;
  bool isArray = false;
};

// Holds the state of a single parse. Run moves the graph out at the end, so an instance serves one
// call, and the input bytes are only viewed and must outlive it.
class Parser {
 public:
  Parser(std::span<const uint8_t> in, const ReaderLimits& limits) : in_(in), limits_(limits) {}

  ReadResult Run() {
    ReadResult result;
    if (in_.size() > limits_.maxStreamBytes) {
      Fail(0, "stream is " + std::to_string(in_.size()) + " bytes, over the limit of " +
                  std::to_string(limits_.maxStreamBytes));
    } else {
      ParseAll();
      // References can be checked only when all objects are known, so this waits for a complete
      // parse.
      if (!failed_) Resolve();
    }
    if (failed_) {
      result.error = error_;
    } else {
      result.graph = std::move(graph_);
    }
    return result;
  }

 private:
  // ---- errors and raw reads ----
  bool Fail(size_t at, std::string reason) {
    // Only the first failure is kept, as later ones may just follow from it. The result is false
    // in either case, which lets callers fail and return in one statement.
    if (!failed_) {
      failed_ = true;
      error_.offset = at;
      error_.reason = std::move(reason);
    }
    return false;
  }
  // Every advance of pos_ comes after a bounds check, so it never passes the end and this
  // subtraction cannot wrap.
  size_t Left() const { return in_.size() - pos_; }
  bool Need(size_t n, const char* what) {
    if (Left() < n) {
      return Fail(pos_, std::string("stream ends inside ") + what);
    }
    return true;
  }
  bool ReadU8(uint8_t& v, const char* what) {
    if (!Need(1, what)) return false;
    v = in_[pos_++];
    return true;
  }
  bool ReadLE(uint64_t& v, size_t n, const char* what) {
    if (!Need(n, what)) return false;
    v = 0;
    // Builds the value by shifts, so the byte order of the machine does not matter: 34 12 becomes
    // 0x1234. The callers here ask for at most 8 bytes, which is what v can hold.
    for (size_t k = 0; k < n; ++k) v |= static_cast<uint64_t>(in_[pos_ + k]) << (8 * k);
    pos_ += n;
    return true;
  }
  bool ReadI32(int32_t& v, const char* what) {
    uint64_t b = 0;
    if (!ReadLE(b, 4, what)) return false;
    // Goes through the unsigned 32-bit pattern, so FF FF FF FF becomes -1.
    v = static_cast<int32_t>(static_cast<uint32_t>(b));
    return true;
  }
  bool ReadCount(int32_t& v, const char* what) {
    // Taken before the read, so that the error points at the first byte of the count and not past
    // it.
    const size_t at = pos_;
    if (!ReadI32(v, what)) return false;
    if (v < 0) return Fail(at, std::string("negative ") + what + " " + std::to_string(v));
    return true;
  }
  bool ReadString(std::string& out, const char* what) {
    // The length prefix holds seven bits per byte, lowest group first, and a set high bit means
    // another byte follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    const size_t at = pos_;
    uint32_t length = 0;
    int shift = 0;
    for (int k = 0;; ++k) {
      uint8_t b = 0;
      if (!ReadU8(b, what)) return false;
      if (k == 4 && (b & 0x80) != 0) {
        return Fail(at, std::string("length prefix of ") + what + " longer than 5 bytes");
      }
      // The fifth byte starts at bit 28, so only its low three bits fit below 2^31; any of the
      // bits in 0x78 would make the length too large.
      if (k == 4 && (b & 0x78) != 0) {
        return Fail(at, std::string("length prefix of ") + what + " over 2^31-1");
      }
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      shift += 7;
      if ((b & 0x80) == 0) break;
    }
    // Tested before the text is copied, so a false length cannot cause a large allocation or a
    // read past the input.
    if (length > Left()) {
      return Fail(at, std::string("length ") + std::to_string(length) + " of " + what + " exceeds the " +
                          std::to_string(Left()) + " bytes left");
    }
    const uint8_t* p = in_.data() + pos_;
    if (!IsValidUtf8(p, length)) return Fail(pos_, std::string("invalid UTF-8 in ") + what);
    out.assign(reinterpret_cast<const char*>(p), length);
    pos_ += length;
    return true;
  }
  bool ReadPrimitiveType(PrimitiveType& t, const char* what) {
    const size_t at = pos_;
    uint8_t b = 0;
    if (!ReadU8(b, what)) return false;
    t = static_cast<PrimitiveType>(b);
    // The enumeration has a fixed byte type, so the cast can hold any byte; this test is what
    // rejects the ones that are no value type.
    if (!IsValuePrimitive(t)) {
      return Fail(at, std::string("invalid primitive type ") + std::to_string(b) + " in " + what);
    }
    return true;
  }
  bool ReadPrimitive(PrimitiveType type, Value& out) {
    out.kind = Value::Kind::Primitive;
    out.type = type;
    out.bits = 0;
    const size_t fixed = FixedPrimitiveSize(type);
    if (fixed > 0) return ReadLE(out.bits, fixed, "primitive value");
    if (type == PrimitiveType::Char) {
      const size_t at = pos_;
      uint8_t lead = 0;
      if (!ReadU8(lead, "Char value")) return false;
      // A Char has no length prefix; its first byte tells how many bytes it takes, and 0 marks a
      // byte that cannot start a character.
      const size_t len = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
      // pos_ is already past the lead byte, so only len - 1 more bytes are needed, while the
      // validation starts again from the lead byte.
      if (len == 0 || Left() < len - 1 || !IsValidUtf8(in_.data() + at, len)) {
        return Fail(at, "invalid UTF-8 in Char value");
      }
      // The mask keeps the payload bits of the lead byte: 0xFF >> 3 = 0x1F for two bytes, 0x0F for
      // three and 0x07 for four.
      uint32_t cp = len == 1 ? lead : lead & (0xFFu >> (len + 1));
      for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (in_[pos_++] & 0x3Fu);
      out.bits = cp;
      return true;
    }
    if (type == PrimitiveType::Decimal) {
      std::string text;
      if (!ReadString(text, "Decimal value")) return false;
      // The index is taken before the push, so it is the position the text is about to get.
      out.bits = graph_.decimalTexts.size();
      graph_.decimalTexts.push_back(std::move(text));
      return true;
    }
    return Fail(pos_, "unsupported primitive type");
  }
  bool ReadMemberType(BinaryType bt, MemberType& mt, const char* what) {
    mt.binaryType = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return ReadPrimitiveType(mt.primitive, what);
      case BinaryType::SystemClass: return ReadString(mt.className, "system class name");
      case BinaryType::Class: {
        if (!ReadString(mt.className, "class name")) return false;
        const size_t at = pos_;
        if (!ReadI32(mt.libraryId, "library id")) return false;
        // Libraries have to be defined before they are named, so this can be checked at once,
        // unlike object references.
        if (graph_.libraries.count(mt.libraryId) == 0) {
          return Fail(at, "library id " + std::to_string(mt.libraryId) + " not defined earlier");
        }
        return true;
      }
      // The other types carry no extra information in the stream, so nothing is read for them.
      default: return true;
    }
  }
  bool ReadBinaryType(BinaryType& bt, const char* what) {
    const size_t at = pos_;
    uint8_t b = 0;
    if (!ReadU8(b, what)) return false;
    if (b > 7) return Fail(at, "invalid binary type " + std::to_string(b));
    bt = static_cast<BinaryType>(b);
    return true;
  }
  bool Budget(size_t n, size_t at, const char* what) {
    // The elements used never exceed the limit, so the subtraction cannot wrap, and comparing with
    // what remains avoids the overflow that adding n first could bring.
    if (n > limits_.maxTotalElements - elementsUsed_) {
      return Fail(at, std::string(what) + " of " + std::to_string(n) + " elements exceeds the element budget");
    }
    elementsUsed_ += n;
    return true;
  }

  // ---- objects ----
  bool NewObject(int32_t id, size_t at, ObjectKind kind, RecordType record, size_t& indexOut) {
    // Ids are the keys of the index, so each must be unique. The object is entered before its
    // contents are read, which lets its own members refer back to it.
    if (id == 0) return Fail(at, "object id 0");
    if (graph_.index.count(id) != 0) return Fail(at, "duplicate object id " + std::to_string(id));
    Object o;
    o.id = id;
    o.kind = kind;
    o.record = record;
    o.offset = at;
    indexOut = graph_.objects.size();
    graph_.index.emplace(id, indexOut);
    graph_.objects.push_back(std::move(o));
    graph_.records.push_back({record, at, id});
    return true;
  }

  bool ReadLibrary(size_t at) {
    int32_t id = 0;
    std::string name;
    if (!ReadI32(id, "library id") || !ReadString(name, "library name")) return false;
    if (graph_.libraries.count(id) != 0) return Fail(at, "duplicate library id " + std::to_string(id));
    graph_.libraries.emplace(id, std::move(name));
    graph_.records.push_back({RecordType::BinaryLibrary, at, id});
    return true;
  }

  // Reads a class record (type byte already consumed) and pushes its frame.
  bool ReadClass(RecordType rt, size_t at, int32_t& idOut) {
    int32_t id = 0;
    if (!ReadI32(id, "object id")) return false;
    std::shared_ptr<const ClassInfo> info;
    // This short form names an earlier class object by id and shares its description, so it
    // carries no names or types of its own.
    if (rt == RecordType::ClassWithId) {
      const size_t metaAt = pos_;
      int32_t metadataId = 0;
      if (!ReadI32(metadataId, "metadata id")) return false;
      auto it = metadata_.find(metadataId);
      if (it == metadata_.end()) {
        return Fail(metaAt, "class metadata " + std::to_string(metadataId) + " not defined earlier");
      }
      info = it->second;
    } else {
      auto ci = std::make_shared<ClassInfo>();
      if (!ReadString(ci->name, "class name")) return false;
      const size_t countAt = pos_;
      int32_t count = 0;
      if (!ReadCount(count, "member count")) return false;
      const size_t n = static_cast<size_t>(count);
      // Each name takes at least its one-byte length prefix, so a count above the bytes left
      // cannot be met and is refused before the vector is sized.
      if (n > limits_.maxMembersPerClass || n > Left()) {
        return Fail(countAt, "member count " + std::to_string(n) + " too large");
      }
      ci->memberNames.resize(n);
      for (size_t i = 0; i < n; ++i) {
        if (!ReadString(ci->memberNames[i], "member name")) return false;
      }
      ci->hasMemberTypes =
          rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
      if (ci->hasMemberTypes) {
        if (!Need(n, "member types")) return false;
        ci->memberTypes.resize(n);
        // All type bytes come first and the extra information for them follows in a second run, so
        // the types have to be held between the two loops.
        std::vector<BinaryType> types(n);
        for (size_t i = 0; i < n; ++i) {
          if (!ReadBinaryType(types[i], "member type")) return false;
        }
        for (size_t i = 0; i < n; ++i) {
          if (!ReadMemberType(types[i], ci->memberTypes[i], "member type info")) return false;
        }
      }
      // System classes carry no library id, so reading one for them would swallow the start of the
      // first member.
      if (rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers) {
        const size_t libAt = pos_;
        int32_t lib = 0;
        if (!ReadI32(lib, "library id")) return false;
        if (graph_.libraries.count(lib) == 0) {
          return Fail(libAt, "library id " + std::to_string(lib) + " not defined earlier");
        }
        ci->libraryId = lib;
      }
      info = ci;
    }
    const size_t n = info->memberNames.size();
    // Charged before the members are allocated, because reuse makes objects cheap in the stream: a
    // record of 9 bytes that reuses a class with 1000 members asks for 1000 slots.
    if (!Budget(n, at, "class")) return false;
    size_t index = 0;
    if (!NewObject(id, at, ObjectKind::Class, rt, index)) return false;
    // Registered only after NewObject has refused duplicates, so the id cannot be taken already.
    // Records that reuse a description add no entry, so a later record has to name the object that
    // carried it in full.
    if (rt != RecordType::ClassWithId) metadata_.emplace(id, info);
    graph_.objects[index].members.assign(n, Value::Null());
    graph_.objects[index].classInfo = std::move(info);
    idOut = id;
    return Push(index, n, false, at);
  }

  bool Push(size_t index, size_t count, bool isArray, size_t at) {
    // An object without slots gets no frame, so each frame starts with something to fill.
    if (count == 0) return true;
    // A parent whose last slot holds the nested object still lies on the stack, so a chain linked
    // through last members counts its full length as depth.
    if (stack_.size() >= limits_.maxNestingDepth) return Fail(at, "objects nested too deeply");
    stack_.push_back({index, 0, count, isArray});
    return true;
  }

  bool ReadStringObject(size_t at, int32_t& idOut) {
    int32_t id = 0;
    std::string text;
    if (!ReadI32(id, "object id") || !ReadString(text, "string value")) return false;
    size_t index = 0;
    if (!NewObject(id, at, ObjectKind::String, RecordType::BinaryObjectString, index)) return false;
    graph_.objects[index].text = std::move(text);
    idOut = id;
    return true;
  }

  bool ReadArray(RecordType rt, size_t at, int32_t& idOut) {
    int32_t id = 0;
    if (!ReadI32(id, "object id")) return false;
    ArrayShape shape;
    if (rt == RecordType::BinaryArray) {
      const size_t typeAt = pos_;
      uint8_t t = 0;
      if (!ReadU8(t, "binary array type")) return false;
      if (t > 5) return Fail(typeAt, "invalid binary array type " + std::to_string(t));
      shape.arrayType = static_cast<BinaryArrayType>(t);
      const size_t rankAt = pos_;
      int32_t rank = 0;
      if (!ReadI32(rank, "rank")) return false;
      if (rank < 1 || rank > limits_.maxArrayRank) {
        return Fail(rankAt, "invalid array rank " + std::to_string(rank));
      }
      const bool offset = shape.arrayType == BinaryArrayType::SingleOffset ||
                          shape.arrayType == BinaryArrayType::JaggedOffset ||
                          shape.arrayType == BinaryArrayType::RectangularOffset;
      const size_t r = static_cast<size_t>(rank);
      // Offset arrays store a length and a lower bound per rank, 8 bytes, and the others 4; rank 2
      // with offsets needs 16. The check comes before the vectors are sized.
      if (!Need(r * (offset ? 8 : 4), "array lengths")) return false;
      shape.lengths.resize(r);
      shape.lowerBounds.assign(r, 0);
      for (size_t k = 0; k < r; ++k) {
        if (!ReadCount(shape.lengths[k], "array length")) return false;
      }
      if (offset) {
        // The stream holds all lengths before the first lower bound, so the two cannot be read in
        // one loop.
        for (size_t k = 0; k < r; ++k) {
          const size_t lbAt = pos_;
          if (!ReadI32(shape.lowerBounds[k], "lower bound")) return false;
          // The last index must fit in 32 bits, and the sum is made in 64 so that it cannot wrap:
          // a bound of 2147483647 passes with length 1 and fails with length 2.
          if (int64_t{shape.lowerBounds[k]} + shape.lengths[k] - 1 > INT32_MAX) {
            return Fail(lbAt, "lower bound plus length overflows");
          }
        }
      }
      BinaryType bt = BinaryType::Object;
      if (!ReadBinaryType(bt, "element type")) return false;
      if (!ReadMemberType(bt, shape.elementType, "element type info")) return false;
    } else {
      shape.lengths.resize(1);
      shape.lowerBounds.assign(1, 0);
      if (!ReadCount(shape.lengths[0], "array length")) return false;
      // The three short array records have one rank and no bounds. Only the primitive one names
      // its element type; for the others the record type implies it.
      if (rt == RecordType::ArraySinglePrimitive) {
        shape.elementType.binaryType = BinaryType::Primitive;
        if (!ReadPrimitiveType(shape.elementType.primitive, "array element type")) return false;
      } else if (rt == RecordType::ArraySingleString) {
        shape.elementType.binaryType = BinaryType::String;
      } else {
        shape.elementType.binaryType = BinaryType::Object;
      }
    }
    // The element count, checked for overflow and against the budget before allocating.
    uint64_t total = 1;
    for (int32_t len : shape.lengths) {
      total *= static_cast<uint64_t>(len);
      // Testing after each factor holds the running total to the limit before the next
      // multiplication. Lengths 3 and 4 give 3, then 12; a length of zero makes an empty array.
      if (total > limits_.maxTotalElements) {
        return Fail(at, "array of more than " + std::to_string(limits_.maxTotalElements) + " elements");
      }
    }
    const size_t count = static_cast<size_t>(total);
    const bool primitive = shape.elementType.binaryType == BinaryType::Primitive;
    if (primitive) {
      const size_t each = FixedPrimitiveSize(shape.elementType.primitive);
      // Primitive elements stand back to back without record bytes, so the least size is known: 10
      // Int32 values need 40 bytes. Other arrays have no such bound, since one null run can fill
      // many slots, and only the element budget limits them.
      const size_t minBytes = count * (each == 0 ? 1 : each);
      if (minBytes > Left()) {
        return Fail(at, "array of " + std::to_string(count) + " elements needs " + std::to_string(minBytes) +
                            " bytes, " + std::to_string(Left()) + " left");
      }
    }
    if (!Budget(count, at, "array")) return false;
    size_t index = 0;
    if (!NewObject(id, at, ObjectKind::Array, rt, index)) return false;
    idOut = id;
    // This reference holds while primitives are read, because reading them adds no objects.
    Object& o = graph_.objects[index];
    o.shape = std::move(shape);
    o.elements.assign(count, Value::Null());
    if (primitive) {
      const PrimitiveType pt = o.shape.elementType.primitive;
      for (size_t i = 0; i < count; ++i) {
        Value v;
        if (!ReadPrimitive(pt, v)) return false;
        graph_.objects[index].elements[i] = v;
      }
      return true;
    }
    // The elements are filled one by one through ReadSlot, since each may bring an object of its
    // own.
    return Push(index, count, true, at);
  }

  // Reads a record that defines an object (class, string, array); false if the type is not one.
  enum class Defined { No, Yes, Failed };
  Defined ReadDefiningRecord(RecordType rt, size_t at, int32_t& id) {
    bool ok = false;
    switch (rt) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: ok = ReadClass(rt, at, id); break;
      case RecordType::BinaryObjectString: ok = ReadStringObject(at, id); break;
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: ok = ReadArray(rt, at, id); break;
      // Nothing past the type byte has been read in this case, so the caller can still report the
      // record in its own words.
      default: return Defined::No;
    }
    return ok ? Defined::Yes : Defined::Failed;
  }

  bool ReadRecordType(RecordType& rt, size_t& at) {
    at = pos_;
    uint8_t b = 0;
    if (!ReadU8(b, "record type")) return false;
    rt = static_cast<RecordType>(b);
    // Tested before the range check, so that these two get a message of their own instead of being
    // called unknown.
    if (rt == RecordType::MethodCall || rt == RecordType::MethodReturn) {
      return Fail(at, std::string("remoting record ") + RecordTypeName(rt) + " refused");
    }
    if (b > 17) return Fail(at, "unknown record type " + std::to_string(b));
    return true;
  }

  // Fills the next slot of the frame on top of the stack.
  bool ReadSlot() {
    Frame& f = stack_.back();
    const Object& owner = graph_.objects[f.objectIndex];
    // Stays null for class records without member types; each of their values then has to bring
    // its own record.
    const MemberType* slotType = nullptr;
    if (f.isArray) {
      slotType = &owner.shape.elementType;
    } else if (owner.classInfo->hasMemberTypes) {
      slotType = &owner.classInfo->memberTypes[f.next];
    }
    // Copied out of the frame because a nested object may grow both the stack and the object list,
    // which would leave f and owner dangling.
    const size_t objectIndex = f.objectIndex;
    const size_t slot = f.next;
    // A slot declared primitive holds the bare value with no record type byte before it, so it
    // must be handled before a record type is read.
    if (slotType != nullptr && slotType->binaryType == BinaryType::Primitive) {
      Value v;
      if (!ReadPrimitive(slotType->primitive, v)) return false;
      SetSlot(objectIndex, f.isArray, slot, v);
      ++stack_.back().next;
      return true;
    }
    RecordType rt{};
    size_t at = 0;
    if (!ReadRecordType(rt, at)) return false;
    switch (rt) {
      case RecordType::ObjectNull:
        graph_.records.push_back({rt, at, 0});
        // Slots start out as null, so it is enough to step over this one.
        ++stack_.back().next;
        return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        uint64_t n = 0;
        if (rt == RecordType::ObjectNullMultiple256) {
          if (!ReadLE(n, 1, "null count")) return false;
        } else {
          int32_t c = 0;
          if (!ReadCount(c, "null count")) return false;
          n = static_cast<uint64_t>(c);
        }
        Frame& top = stack_.back();
        if (!top.isArray) return Fail(at, "null run inside a class record");
        // An empty run would make no progress, and a longer one than the slots left would spill
        // over: with 7 of 10 elements filled, 3 is the most that fits.
        if (n == 0 || n > top.count - top.next) {
          return Fail(at, "null run of " + std::to_string(n) + " overruns the array");
        }
        graph_.records.push_back({rt, at, 0});
        top.next += static_cast<size_t>(n);
        return true;
      }
      case RecordType::MemberReference: {
        int32_t id = 0;
        if (!ReadI32(id, "reference id")) return false;
        graph_.records.push_back({rt, at, id});
        // The target may be defined later in the stream, so the id is only noted here, with the
        // offset to report if it never appears.
        references_.push_back({id, at});
        SetSlot(objectIndex, stack_.back().isArray, slot, Value::Ref(id));
        ++stack_.back().next;
        return true;
      }
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType pt{};
        Value v;
        if (!ReadPrimitiveType(pt, "boxed primitive") || !ReadPrimitive(pt, v)) return false;
        graph_.records.push_back({rt, at, 0});
        SetSlot(objectIndex, stack_.back().isArray, slot, v);
        ++stack_.back().next;
        return true;
      }
      // A library definition may stand before the record that fills the slot. The frame is not
      // advanced, so the next call tries the same slot again.
      case RecordType::BinaryLibrary: return ReadLibrary(at);
      default: break;
    }
    // An object written in place: the slot refers to it. Advance before its own frame is pushed.
    const bool isArray = stack_.back().isArray;
    ++stack_.back().next;
    int32_t id = 0;
    switch (ReadDefiningRecord(rt, at, id)) {
      // The slot is set while the new object may still be waiting for its own contents; that is
      // enough, since it stores only the id.
      case Defined::Yes: SetSlot(objectIndex, isArray, slot, Value::Ref(id)); return true;
      case Defined::Failed: return false;
      case Defined::No: break;
    }
    return Fail(at, std::string("record ") + RecordTypeName(rt) + " not allowed inside an object");
  }

  void SetSlot(size_t objectIndex, bool isArray, size_t slot, const Value& v) {
    Object& o = graph_.objects[objectIndex];
    (isArray ? o.elements : o.members)[slot] = v;
  }

  void ParseAll() {
    // Header first.
    {
      RecordType rt{};
      size_t at = 0;
      if (!ReadRecordType(rt, at)) return;
      if (rt != RecordType::SerializedStreamHeader) {
        Fail(at, "stream does not start with a SerializedStreamHeader");
        return;
      }
      if (!ReadI32(graph_.rootId, "root id") || !ReadI32(graph_.headerId, "header id") ||
          !ReadI32(graph_.majorVersion, "major version") || !ReadI32(graph_.minorVersion, "minor version")) {
        return;
      }
      if (graph_.majorVersion != 1 || graph_.minorVersion != 0) {
        // The major version stands 9 bytes after the start of the record: one type byte and two
        // 4-byte ids.
        Fail(at + 9, "unsupported format version " + std::to_string(graph_.majorVersion) + "." +
                         std::to_string(graph_.minorVersion));
        return;
      }
      graph_.records.push_back({rt, at, graph_.rootId});
    }
    while (!failed_) {
      while (!stack_.empty() && stack_.back().next >= stack_.back().count) stack_.pop_back();
      // Finished frames have been popped by now, several at once if a nested object filled the
      // last slot of its parent. While one is left, the next bytes belong to it.
      if (!stack_.empty()) {
        // The result can be dropped, because a failure also sets failed_ and ends the loop.
        ReadSlot();
        continue;
      }
      RecordType rt{};
      size_t at = 0;
      if (!ReadRecordType(rt, at)) return;
      // Reached only with no object open; the same record inside an unfinished class or array is
      // refused by ReadSlot.
      if (rt == RecordType::MessageEnd) {
        graph_.records.push_back({rt, at, 0});
        graph_.endOffset = pos_;
        return;
      }
      if (rt == RecordType::BinaryLibrary) {
        ReadLibrary(at);
        continue;
      }
      int32_t id = 0;
      const Defined d = ReadDefiningRecord(rt, at, id);
      if (d == Defined::No) {
        Fail(at, std::string("record ") + RecordTypeName(rt) + " not allowed at the top level");
      }
    }
  }

  void Resolve() {
    for (const auto& [id, at] : references_) {
      if (graph_.index.count(id) == 0) {
        Fail(at, "reference to undefined object " + std::to_string(id));
        return;
      }
    }
    if (graph_.index.count(graph_.rootId) == 0) {
      // Offset 1 is where the root id stands, right after the header's type byte.
      Fail(1, "root object " + std::to_string(graph_.rootId) + " is not defined");
    }
  }

  std::span<const uint8_t> in_;
  ReaderLimits limits_;
  size_t pos_ = 0;
  bool failed_ = false;
  Error error_;
  Graph graph_;
  // Counts class members and array elements together over the whole stream.
  size_t elementsUsed_ = 0;
  // The innermost open object is last.
  std::vector<Frame> stack_;
  // Keyed by the id of the object whose record carried the description.
  std::unordered_map<int32_t, std::shared_ptr<const ClassInfo>> metadata_;
  // The id referred to and the offset of the referring record.
  std::vector<std::pair<int32_t, size_t>> references_;
};

}  // namespace

ReadResult Read(std::span<const uint8_t> bytes, const ReaderLimits& limits) { return Parser(bytes, limits).Run(); }

}  // namespace iaido::nrbf
