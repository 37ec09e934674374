#pragma once
// What happened in a run, for the harness's --trace: strikes, level changes, deaths, saves,
// scene loads, popups, tutorial cards, shrines entered into the list. Game code reports here;
// with no sink installed a report costs one branch. The game's sound cues listen too (SetCues):
// what a player should hear is played on the very report of what happened.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace iaido {

struct TraceField {
  std::string key;
  // Exactly one of these is used: a number or a text.
  double number = 0;
  std::string text;
  bool isText = false;
  TraceField(std::string k, double n) : key(std::move(k)), number(n) {}
  TraceField(std::string k, int n) : key(std::move(k)), number(n) {}
  TraceField(std::string k, std::string t) : key(std::move(k)), text(std::move(t)), isText(true) {}
  TraceField(std::string k, const char* t) : key(std::move(k)), text(t), isText(true) {}
};

class GameTrace {
 public:
  using Sink = std::function<void(std::string_view kind, const std::vector<TraceField>& fields)>;
  static void SetSink(Sink sink) { SinkRef() = std::move(sink); }
  // The sound cues: they hear each report after the sink (so a trace lists the event, then the
  // sound it started).
  static void SetCues(Sink cues) { CuesRef() = std::move(cues); }
  static bool Enabled() { return static_cast<bool>(SinkRef()); }
  // The fields as a braced list: nothing is copied to the heap unless someone listens.
  static void Report(std::string_view kind, std::initializer_list<TraceField> fields = {}) {
    if (!SinkRef() && !CuesRef()) return;
    const std::vector<TraceField> list(fields);
    if (SinkRef()) SinkRef()(kind, list);
    if (CuesRef()) CuesRef()(kind, list);
  }

 private:
  static Sink& SinkRef() {
    static Sink sink;
    return sink;
  }
  static Sink& CuesRef() {
    static Sink cues;
    return cues;
  }
};

}  // namespace iaido
