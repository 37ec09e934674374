/*
 * Collects classes and arrays as nodes and turns those reachable from a root into a byte stream.
 * The Add methods append to nodes_ and layouts_ and hand back an index, so a child is added before
 * the parent that refers to it. Write numbers and queues nodes as they are met, while Out encodes
 * the bytes. Its tables are local, so writing twice gives the same bytes.
 */
#include "nrbf/Writer.h"

#include <deque>
#include <map>
#include <utility>

namespace iaido::nrbf {

Writer::Node Writer::AddClass(const ClassLayout& layout, std::vector<Item> members) {
  NodeData d;
  d.kind = NodeKind::Class;
  d.layout = layouts_.size();
  layouts_.push_back(layout);
  d.items = std::move(members);
  // Values must match the member count in the class record, so the list is cut or padded with null
  // items: two items for three names gain a third, Null.
  d.items.resize(layout.memberNames.size());
  nodes_.push_back(std::move(d));
  return Node{nodes_.size() - 1};
}

Writer::Node Writer::AddPrimitiveArray(PrimitiveType type, std::vector<Value> elements) {
  NodeData d;
  d.kind = NodeKind::PrimitiveArray;
  d.primitive = type;
  d.values = std::move(elements);
  nodes_.push_back(std::move(d));
  return Node{nodes_.size() - 1};
}

Writer::Node Writer::AddJaggedArray(MemberType elementType, std::vector<Item> elements) {
  NodeData d;
  d.kind = NodeKind::JaggedArray;
  d.elementType = std::move(elementType);
  d.items = std::move(elements);
  nodes_.push_back(std::move(d));
  return Node{nodes_.size() - 1};
}

namespace {

class Out {
 public:
  void U8(uint8_t v) { bytes.push_back(v); }
  void I32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
  }
  void Raw(uint64_t bits, size_t n) {
    for (size_t k = 0; k < n; ++k) bytes.push_back(static_cast<uint8_t>(bits >> (8 * k)));
  }
  void String(const std::string& s) {
    size_t n = s.size();
    // The byte length goes first, seven bits at a time from the low end, with the top bit set
    // while more follow: 300 becomes AC 02. An empty string still gets one zero byte.
    do {
      uint8_t b = static_cast<uint8_t>(n & 0x7F);
      n >>= 7;
      if (n != 0) b |= 0x80;
      bytes.push_back(b);
    } while (n != 0);
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void Record(RecordType t) { U8(static_cast<uint8_t>(t)); }
  void Primitive(PrimitiveType type, const Value& v) {
    const size_t fixed = FixedPrimitiveSize(type);
    if (fixed > 0) {
      // A value that is not primitive fills its slot with zeros, since a missing byte would shift
      // everything after it.
      Raw(v.IsPrimitive() ? v.bits : 0, fixed);
      return;
    }
    if (type == PrimitiveType::Char) {
      // A Char is written as UTF-8, so its size depends on the code point: 0x20AC takes the
      // three-byte branch and gives E2 82 AC.
      const uint32_t cp = v.IsPrimitive() ? static_cast<uint32_t>(v.bits) : 0;
      if (cp < 0x80) {
        U8(static_cast<uint8_t>(cp));
      } else if (cp < 0x800) {
        U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
        U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
      } else if (cp < 0x10000) {
        U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
        U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
      } else {
        U8(static_cast<uint8_t>(0xF0 | (cp >> 18)));
        U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
        U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
      }
      return;
    }
    // Decimal values carry their text, which a Value does not: written as zero.
    String("0");
  }
  // A Class member type names the library of the class being written.
  void TypeInfo(const MemberType& t, int32_t ownLibraryId) {
    switch (t.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: String(t.className); break;
      case BinaryType::Class: {
        String(t.className);
        I32(ownLibraryId);
        break;
      }
      default: break;
    }
  }

  std::vector<uint8_t> bytes;
};

}  // namespace

std::vector<uint8_t> Writer::Write(Node root) const {
  Out out;
  std::vector<int32_t> ids(nodes_.size(), 0);
  int32_t nextId = 1;
  std::deque<size_t> queue;
  // Zero in ids means not met yet. The first reference takes the next id and queues the node;
  // later ones return the same id. The index is used unchecked, so the node must come from this
  // Writer.
  auto idOf = [&](Node n) {
    int32_t& id = ids[n.index];
    if (id == 0) {
      id = nextId++;
      queue.push_back(n.index);
    }
    return id;
  };

  out.Record(RecordType::SerializedStreamHeader);
  // The root takes id 1 and starts the queue. An invalid root leaves the queue empty, so just the
  // header and the end record are written.
  out.I32(root.Valid() ? idOf(root) : 0);
  out.I32(-1);
  out.I32(1);
  out.I32(0);

  std::map<std::string, int32_t> libraryIds;
  std::map<std::pair<std::string, std::string>, int32_t> classIds;

  // A value in a slot that is not a raw primitive.
  auto writeItem = [&](const Item& item) {
    switch (item.kind) {
      case Item::Kind::Null: out.Record(RecordType::ObjectNull); break;
      case Item::Kind::Primitive:
        out.Record(RecordType::MemberPrimitiveTyped);
        out.U8(static_cast<uint8_t>(item.primitive.type));
        out.Primitive(item.primitive.type, item.primitive);
        break;
      case Item::Kind::NodeRef:
        if (!item.node.Valid()) {
          out.Record(RecordType::ObjectNull);
          break;
        }
        out.Record(RecordType::MemberReference);
        out.I32(idOf(item.node));
        break;
      case Item::Kind::String:
        out.Record(RecordType::BinaryObjectString);
        // Strings draw from the same counter as nodes but are not remembered, so equal texts are
        // written again under new ids.
        out.I32(nextId++);
        out.String(item.text);
        break;
    }
  };

  while (!queue.empty()) {
    const size_t n = queue.front();
    queue.pop_front();
    const NodeData& d = nodes_[n];
    const int32_t id = ids[n];
    switch (d.kind) {
      case NodeKind::Class: {
        const ClassLayout& layout = layouts_[d.layout];
        int32_t libraryId = 0;
        // The library record has to stand before the class record that names it. For a root with a
        // library, the root has id 1, the library 2 and the first node or string among its members
        // 3.
        if (!layout.library.empty()) {
          auto it = libraryIds.find(layout.library);
          if (it == libraryIds.end()) {
            libraryId = nextId++;
            libraryIds.emplace(layout.library, libraryId);
            out.Record(RecordType::BinaryLibrary);
            out.I32(libraryId);
            out.String(layout.library);
          } else {
            libraryId = it->second;
          }
        }
        // Name and library alone identify a class here, so layouts sharing both must have the same
        // members in the same order: the short record holds the first instance's object id and no
        // names or types.
        const auto key = std::make_pair(layout.name, layout.library);
        auto known = classIds.find(key);
        if (known != classIds.end()) {
          out.Record(RecordType::ClassWithId);
          out.I32(id);
          out.I32(known->second);
        } else {
          classIds.emplace(key, id);
          out.Record(layout.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                            : RecordType::ClassWithMembersAndTypes);
          out.I32(id);
          out.String(layout.name);
          // One count serves names, types and values, so memberTypes needs an entry for each name.
          // All type tags come before any type details.
          out.I32(static_cast<int32_t>(layout.memberNames.size()));
          for (const std::string& m : layout.memberNames) out.String(m);
          for (const MemberType& t : layout.memberTypes) out.U8(static_cast<uint8_t>(t.binaryType));
          for (const MemberType& t : layout.memberTypes) out.TypeInfo(t, libraryId);
          if (!layout.library.empty()) out.I32(libraryId);
        }
        for (size_t i = 0; i < d.items.size(); ++i) {
          const MemberType* t = i < layout.memberTypes.size() ? &layout.memberTypes[i] : nullptr;
          // The declared type already tells a reader what follows, so primitive members go out
          // raw, without a record mark.
          if (t != nullptr && t->binaryType == BinaryType::Primitive) {
            out.Primitive(t->primitive, d.items[i].primitive);
          } else {
            writeItem(d.items[i]);
          }
        }
        break;
      }
      case NodeKind::PrimitiveArray:
        out.Record(RecordType::ArraySinglePrimitive);
        out.I32(id);
        out.I32(static_cast<int32_t>(d.values.size()));
        out.U8(static_cast<uint8_t>(d.primitive));
        // The array's type, not the value's own, sets the width of each element.
        for (const Value& v : d.values) out.Primitive(d.primitive, v);
        break;
      case NodeKind::JaggedArray:
        out.Record(RecordType::BinaryArray);
        out.I32(id);
        out.U8(static_cast<uint8_t>(BinaryArrayType::Jagged));
        out.I32(1);
        out.I32(static_cast<int32_t>(d.items.size()));
        out.U8(static_cast<uint8_t>(d.elementType.binaryType));
        out.TypeInfo(d.elementType, d.elementType.libraryId);
        for (const Item& item : d.items) {
          if (d.elementType.binaryType == BinaryType::Primitive) {
            out.Primitive(d.elementType.primitive, item.primitive);
          } else {
            writeItem(item);
          }
        }
        break;
    }
  }
  out.Record(RecordType::MessageEnd);
  // A member of a local is not moved implicitly; without std::move the whole buffer would be
  // copied.
  return std::move(out.bytes);
}

}  // namespace iaido::nrbf
