// libFuzzer entry: any bytes through the reader and the save-record allow-list. A stream that
// passes as a profile or shrine file must survive being written again and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/RoundTrip.h"
#include "game/progress/SaveLayout.h"
#include "nrbf/Reader.h"

namespace {

// Touches every value so that a dangling id or bad index would show under the sanitizers.
size_t Walk(const iaido::nrbf::Graph& g) {
  size_t seen = 0;
  for (const iaido::nrbf::Object& o : g.objects) {
    for (const auto* values : {&o.members, &o.elements}) {
      for (const iaido::nrbf::Value& v : *values) {
        if (v.IsReference() && g.Deref(v) == nullptr) std::abort();  // resolution missed one
        seen += static_cast<size_t>(v.bits & 1u);
      }
    }
    if (o.kind == iaido::nrbf::ObjectKind::Class && o.members.size() != o.classInfo->memberNames.size()) {
      std::abort();
    }
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  iaido::nrbf::ReadResult r = iaido::nrbf::Read(bytes);
  if (r.Ok()) {
    volatile size_t sink = Walk(*r.graph);
    (void)sink;
  } else if (r.error.reason.empty() || r.error.offset > size) {
    std::abort();
  }
  using iaido::SaveLayout;
  const auto player = [](const iaido::PlayerData& d) { return SaveLayout::EncodePlayer(d, "Fuzz"); };
  const auto shrines = [](const iaido::ShrineData& d) { return SaveLayout::EncodeShrines(d, "Fuzz"); };
  if (!iaido::fuzz::SurvivesRoundTrip(bytes, SaveLayout::DecodePlayer, player)) std::abort();
  if (!iaido::fuzz::SurvivesRoundTrip(bytes, SaveLayout::DecodeShrines, shrines)) std::abort();
  return 0;
}
