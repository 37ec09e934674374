/*
 * Expands IAIDO_PROFILE_FIELDS into one table entry per profile field, tying the field's address
 * in the live profile to its member in PlayerData. For each line of the list, Make picks the
 * stored kind, lets the matching Bind overload fill in the typed pointers, then copies the reset
 * value, range and lengths. The entries hold addresses, not values, so code walking the table
 * reads and writes the live profile directly.
 */
#include "game/progress/ProfileFields.h"

#include "game/progress/DataManagerScript.h"

namespace iaido {

namespace {

using F = ProfileFields::Field;
using K = ProfileFields::Kind;

// Points a table entry at its live field and record member, whichever their type.
void Bind(F& f, int32_t* live, int32_t PlayerData::*member) {
  f.kind = K::Int32;
  f.i32 = live;
  f.recI32 = member;
}
void Bind(F& f, float* live, float PlayerData::*member) {
  f.kind = K::Single;
  f.f32 = live;
  f.recF32 = member;
}
void Bind(F& f, bool* live, bool PlayerData::*member) {
  f.kind = K::Boolean;
  f.b = live;
  f.recB = member;
}
// Leaves the kind alone: an IntArray and an IntList have the same C++ type here, so Make sets it
// from the ProfileKind.
void Bind(F& f, std::vector<int32_t>* live, ProfileFields::OptInts PlayerData::*member) {
  f.ints = live;
  f.recInts = member;
}
void Bind(F& f, std::vector<bool>* live, ProfileFields::OptBools PlayerData::*member) {
  f.kind = K::BoolArray;
  f.bools = live;
  f.recBools = member;
}

K StoredKind(ProfileKind kind) {
  switch (kind) {
    case ProfileKind::Int32:
    case ProfileKind::LastRun: return K::Int32;
    case ProfileKind::Single: return K::Single;
    case ProfileKind::Boolean: return K::Boolean;
    case ProfileKind::IntArray: return K::IntArray;
    case ProfileKind::BoolArray: return K::BoolArray;
    case ProfileKind::IntList: return K::IntList;
  }
  return K::Int32;
}

template <typename Live, typename Member>
F Make(ProfileKind kind, const char* live, const char* stored, Live* field, Member member, double reset, double lowest,
       double highest, ProfileLength resetLength, ProfileLength loadLength) {
  F f{live, stored, StoredKind(kind)};
  Bind(f, field, member);
  f.kind = StoredKind(kind);
  f.resetValue = reset;
  f.lowest = lowest;
  f.highest = highest;
  f.resetLength = resetLength;
  f.loadLength = loadLength;
  // StoredKind folds LastRun into Int32, so this flag is all that still tells the two apart.
  f.keptByReset = kind == ProfileKind::LastRun;
  return f;
}

}  // namespace

// The table is built on the first call and shared by later ones.
const std::vector<ProfileFields::Field>& ProfileFields::All() {
#define IAIDO_TABLE_ENTRY(kind, live, stored, reset, lowest, highest, resetLength, loadLength)                   \
  Make(ProfileKind::kind, #live, #stored, &DataManagerScript::live, &PlayerData::stored, reset, lowest, highest, \
       ProfileLength::resetLength, ProfileLength::loadLength),
  static const std::vector<Field> fields = {IAIDO_PROFILE_FIELDS(IAIDO_TABLE_ENTRY)};
#undef IAIDO_TABLE_ENTRY
  return fields;
}

}  // namespace iaido
