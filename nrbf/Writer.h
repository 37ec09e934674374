#pragma once
// Builds an object graph and writes it the way the runtime's binary formatter does with its
// default settings:
//   - a SerializedStreamHeader (root id 1, header id -1, version 1.0);
//   - object ids handed out from one counter as objects are met: the root first, then a
//     library when its first class is written, then each referenced object as a member or
//     element refers to it;
//   - objects written breadth first in id order after the root, each referenced by a
//     MemberReference where it is used (arrays and classes are never written inline);
//   - the first object of a class as a full record with member names and types (a system class
//     record when it has no library), every later one as a ClassWithId naming the first;
//   - Int32/Boolean/... 1-D arrays as ArraySinglePrimitive, arrays of arrays as a jagged
//     BinaryArray whose null slots are single ObjectNull records;
//   - MessageEnd.
// Objects are nodes made by the Add* calls; a node used twice is written once and referenced
// twice (several empty lists may share one empty array). Decimal values carry no text in a
// Value and are written as 0; nothing the game saves uses them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nrbf/Graph.h"

namespace iaido::nrbf {

class Writer {
 public:
  struct Node {
    size_t index = static_cast<size_t>(-1);
    bool Valid() const { return index != static_cast<size_t>(-1); }
  };

  // A member or element value: null, a primitive, a reference to a node, or a string written
  // in place (a BinaryObjectString) where it is first met.
  struct Item {
    enum class Kind : uint8_t { Null, Primitive, NodeRef, String };
    Kind kind = Kind::Null;
    Value primitive;
    Node node;
    std::string text;

    static Item Null() { return {}; }
    static Item Of(const Value& v) {
      Item i;
      i.kind = v.IsNull() ? Kind::Null : Kind::Primitive;
      i.primitive = v;
      return i;
    }
    static Item Ref(Node n) {
      Item i;
      i.kind = Kind::NodeRef;
      i.node = n;
      return i;
    }
    static Item Text(std::string s) {
      Item i;
      i.kind = Kind::String;
      i.text = std::move(s);
      return i;
    }
  };

  struct ClassLayout {
    std::string name;
    std::string library;  // empty: a system class (no library record)
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
  };

  Node AddClass(const ClassLayout& layout, std::vector<Item> members);
  Node AddPrimitiveArray(PrimitiveType type, std::vector<Value> elements);
  // A jagged rank-1 BinaryArray of the given element type (e.g. PrimitiveArray Int32 for int[][]).
  Node AddJaggedArray(MemberType elementType, std::vector<Item> elements);

  // The whole stream with root as its root object.
  std::vector<uint8_t> Write(Node root) const;

 private:
  enum class NodeKind : uint8_t { Class, PrimitiveArray, JaggedArray };
  struct NodeData {
    NodeKind kind = NodeKind::Class;
    size_t layout = 0;  // index into layouts_
    PrimitiveType primitive = PrimitiveType::None;
    MemberType elementType;
    std::vector<Item> items;
    std::vector<Value> values;
  };
  std::vector<ClassLayout> layouts_;
  std::vector<NodeData> nodes_;
};

}  // namespace iaido::nrbf
