/*
 * Turns JSON text into plain recipe structs for a sound table or for music, refusing values of the
 * wrong kind or range and names that do not resolve. ParseSoundTable and ParseMusic run their
 * whole parse inside Capture, with a Reader that holds the file label. The Read functions walk
 * down the document and pass along the JSON path built so far, so a fault can name its place. The
 * first fault throws ContentError straight up to Capture, which empties the output and returns
 * false. Lists that are referred to by name are read first: clips before sounds, sounds before
 * cues, instruments before patterns.
 */
#include "engine/audio/SynthRecipeParser.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"

namespace iaido {

namespace {

using Json = nlohmann::json;

// What a value is, for "got ..." in a message: scalars as written (cut short), containers by
// their kind only, so a huge or deeply nested value is never written out.
std::string Describe(const Json* j) {
  // A null pointer stands for a key that is absent, so the message ends in "got nothing"; a JSON
  // null that was really written is reported as "null" below.
  if (!j) return "nothing";
  switch (j->type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::null: return "null";
    default: break;
  }
  // Strings keep their quotes in a dump. A text of 40 characters passes whole; one of 41 becomes
  // its first 37 plus three dots, so the result is never longer than 40.
  std::string text = j->dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// Reads values with their JSON pointer; the first fault throws the content error the parse
// functions hand back.
class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file), values_(file) {}

  // Does not return: callers may carry on below a check as if the value were good, and several
  // dereference or convert it on that assumption. Pass null for `got` when the key is absent.
  [[noreturn]] void Fail(const std::string& path, const std::string& expected, const Json* got) {
    FailText(path, expected, Describe(got));
  }
  // For faults that are not about one JSON value as a whole, such as a bad character inside a step
  // string or a list that is too long; the caller words the "got" part itself.
  [[noreturn]] void FailText(const std::string& path, const std::string& expected, const std::string& got) {
    // The document root has an empty JSON pointer, which would leave a blank in the message, so it
    // is shown as "/". The text reads like "a number from 0 to 1, got 3".
    throw ContentError(file_, path.empty() ? "/" : path, expected + ", got " + got);
  }

  // Fails unless j is an object whose keys are all among `keys` (or notes).
  void Object(const Json& j, const std::string& path, std::initializer_list<const char*> keys) {
    // Readers call this before looking up keys. In nlohmann::json, find on a value that is not an
    // object gives end(), so without this check a number or an array would look like an object
    // with no keys and take the defaults.
    if (!j.is_object()) Fail(path, "an object", &j);
    values_.Object(j, path, keys);
  }

  // An absent key gives `def` exactly as passed, without a range check, so each caller has to pass
  // a default that its consumer accepts. A key that is present but of the wrong kind is an error,
  // never a fallback to the default.
  float Number(const Json& obj, const std::string& path, const char* key, float def, float min, float max) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    return NumberValue(*it, path + "/" + key, min, max);
  }
  float RequiredNumber(const Json& obj, const std::string& path, const char* key, float min, float max) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      Fail(path + "/" + key, RangeText(min, max), nullptr);
      return min;
    }
    return NumberValue(*it, path + "/" + key, min, max);
  }
  // Also used directly for values that have no key of their own, such as the two halves of a
  // partial, where the caller supplies the full path.
  float NumberValue(const Json& j, const std::string& path, float min, float max) {
    if (!j.is_number()) {
      Fail(path, RangeText(min, max), &j);
      return min;
    }
    const double v = j.get<double>();
    // The comparison is made in double, before narrowing, so a huge value is refused rather than
    // turned into a float infinity. Being a negated "inside the range" test, it would refuse a NaN
    // as well.
    if (!(v >= static_cast<double>(min) && v <= static_cast<double>(max))) {
      Fail(path, RangeText(min, max), &j);
      return min;
    }
    return static_cast<float>(v);
  }
  int Integer(const Json& obj, const std::string& path, const char* key, int def, int min, int max) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    // A number written with a fraction or exponent, such as 4.0, is stored as floating point and
    // is refused here. The range is tested as long long because narrowing first would let
    // 4294967300 pass as 4.
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
      Fail(path + "/" + key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max), &*it);
      return def;
    }
    return static_cast<int>(it->get<long long>());
  }
  // An optional key that is absent yields an empty string, but one that is present must still be a
  // string.
  std::string String(const Json& obj, const std::string& path, const char* key, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(path + "/" + key, "a string", nullptr);
      return {};
    }
    if (!it->is_string()) {
      Fail(path + "/" + key, "a string", &*it);
      return {};
    }
    return it->get<std::string>();
  }
  // Fails when a list holds more than `max` entries.
  void Capped(const Json& list, const std::string& path, size_t max, const char* what) {
    // Works for arrays and objects alike; for an object it counts all keys, including note keys
    // that the loops skip later. Callers run it before their loop, so an oversized list is refused
    // before its entries are read.
    if (list.size() > max) FailText(path, "at most " + std::to_string(max) + " " + what, std::to_string(list.size()));
  }
  // The pointer leads into `obj` itself, so it is valid only while the parsed document lives
  // unchanged. Null means the key is absent, and can be handed to Fail as it is.
  const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

 private:
  static std::string Format(float v) {
    // std::to_string writes six decimals, so 0.25 arrives as "0.250000" and is trimmed to "0.25".
    // For 20000 the trimming stops at the point, leaving "20000.", and the next step removes the
    // point; the zeros before it are kept.
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  static std::string RangeText(float min, float max) { return "a number from " + Format(min) + " to " + Format(max); }

  // An owned copy of the label, so building a message does not depend on the caller's string_view.
  std::string file_;
  JsonValueReader values_;
};

// Runs a parse, turning its content error into the message the sound bank reports.
template <class Out, class Parse>
bool Capture(Out& out, std::string& error, Parse parse) {
  // Cleared before the parse because the parse appends to `out` as it goes, and cleared again on a
  // fault so that a half-read recipe never reaches the caller. Only ContentError is caught;
  // anything else, such as running out of memory, passes through to the caller.
  out = Out{};
  try {
    parse();
  } catch (const ContentError& e) {
    error = e.what();
    out = Out{};
    return false;
  }
  // A message left in `error` by an earlier failed call is removed, so after a success the string
  // is empty.
  error.clear();
  return true;
}

constexpr float kMaxHz = 20000.0f;
// The shared ceiling for clip lengths, layer starts, durations, sweeps, envelope stages and string
// decay. Echo and duck times have tighter limits of their own where they are read.
constexpr float kMaxSeconds = 30.0f;
// List caps: each entry costs synthesis time at start-up, so a runaway list would stall it.
constexpr size_t kMaxClips = 1024;  // clips, sounds, ranges of a sound table
constexpr size_t kMaxTracks = 64;   // music tracks, instruments and patterns of a track
constexpr size_t kMaxLayers = 64;   // layers of a clip, partials of a layer
constexpr size_t kMaxFilters = 16;
// The longest pattern: a track of 64 bars of 16 beats of 12 steps.
constexpr int kMaxPatternSteps = 64 * 16 * 12;

// Each field's struct default is passed as its fallback, so an envelope that gives only
// "decaySeconds" changes that one stage and keeps the rest. Note that the JSON key is "sustain"
// while the field is sustainLevel.
Envelope ReadEnvelope(Reader& r, const Json& j, const std::string& path) {
  Envelope e;
  r.Object(j, path, {"attackSeconds", "decaySeconds", "sustain", "releaseSeconds", "curve"});
  e.attackSeconds = r.Number(j, path, "attackSeconds", e.attackSeconds, 0.0f, kMaxSeconds);
  e.decaySeconds = r.Number(j, path, "decaySeconds", e.decaySeconds, 0.0f, kMaxSeconds);
  e.sustainLevel = r.Number(j, path, "sustain", e.sustainLevel, 0.0f, 1.0f);
  e.releaseSeconds = r.Number(j, path, "releaseSeconds", e.releaseSeconds, 0.0f, kMaxSeconds);
  e.curve = r.Number(j, path, "curve", e.curve, 0.25f, 16.0f);
  return e;
}

FilterRecipe ReadFilter(Reader& r, const Json& j, const std::string& path) {
  FilterRecipe f;
  r.Object(j, path, {"type", "freqHz", "freqEndHz", "q", "sweepSeconds"});
  // The type is required and matched exactly, in lower case; there is no fallback to the struct's
  // low-pass default, so a misspelt type is an error rather than a different sound.
  const std::string type = r.String(j, path, "type", true);
  if (type == "lowpass")
    f.type = FilterType::LowPass;
  else if (type == "highpass")
    f.type = FilterType::HighPass;
  else if (type == "bandpass")
    f.type = FilterType::BandPass;
  else
    r.Fail(path + "/type", "one of \"lowpass\", \"highpass\", \"bandpass\"", r.Member(j, "type"));
  f.freqHz = r.RequiredNumber(j, path, "freqHz", 10.0f, kMaxHz);
  // The end defaults to the start just read, not to the struct's 1000 Hz. A filter given only
  // freqHz 300 therefore stays at 300; with the struct default it would sweep up to 1000.
  f.freqEndHz = r.Number(j, path, "freqEndHz", f.freqHz, 10.0f, kMaxHz);
  f.q = r.Number(j, path, "q", f.q, 0.1f, 50.0f);
  f.sweepSeconds = r.Number(j, path, "sweepSeconds", 0.0f, 0.0f, kMaxSeconds);
  return f;
}

LayerRecipe ReadLayer(Reader& r, const Json& j, const std::string& path) {
  LayerRecipe l;
  r.Object(j, path,
           {"wave", "freqHz", "freqEndHz", "sweepSeconds", "startSeconds", "durationSeconds", "gain", "duty",
            "vibratoHz", "vibratoDepth", "tremoloHz", "tremoloDepth", "drive", "stringDecaySeconds", "stringBrightness",
            "seed", "partials", "envelope", "filters"});
  static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},   {"square", Wave::Square},
                                                        {"saw", Wave::Saw},     {"triangle", Wave::Triangle},
                                                        {"noise", Wave::Noise}, {"string", Wave::String}};
  // The wave is read before the numbers because the pitch limits and default below depend on it.
  const std::string wave = r.String(j, path, "wave", true);
  bool found = false;
  for (const auto& [name, w] : kWaves)
    if (wave == name) {
      l.wave = w;
      found = true;
    }
  if (!found)
    r.Fail(path + "/wave", "one of \"sine\", \"square\", \"saw\", \"triangle\", \"noise\", \"string\"",
           r.Member(j, "wave"));
  // Noise may have pitch 0, and defaults to it, which means a fresh random value for each sample
  // instead of held ones. Every other wave needs a real pitch, so its lower limit is 1 Hz and its
  // default 440.
  const float minHz = l.wave == Wave::Noise ? 0.0f : 1.0f;
  const float defaultHz = l.wave == Wave::Noise ? 0.0f : 440.0f;
  l.freqHz = r.Number(j, path, "freqHz", defaultHz, minHz, kMaxHz);
  // Falls back to the layer's own freqHz, so a layer given only a start pitch of 880 holds 880 and
  // does not slide down to 440.
  l.freqEndHz = r.Number(j, path, "freqEndHz", l.freqHz, minHz, kMaxHz);
  l.sweepSeconds = r.Number(j, path, "sweepSeconds", 0.0f, 0.0f, kMaxSeconds);
  l.startSeconds = r.Number(j, path, "startSeconds", 0.0f, 0.0f, kMaxSeconds);
  l.durationSeconds = r.Number(j, path, "durationSeconds", 0.0f, 0.0f, kMaxSeconds);
  l.gain = r.Number(j, path, "gain", 1.0f, 0.0f, 10.0f);
  l.duty = r.Number(j, path, "duty", 0.5f, 0.05f, 0.95f);
  l.vibratoHz = r.Number(j, path, "vibratoHz", 0.0f, 0.0f, 100.0f);
  l.vibratoDepth = r.Number(j, path, "vibratoDepth", 0.0f, 0.0f, 1.0f);
  l.tremoloHz = r.Number(j, path, "tremoloHz", 0.0f, 0.0f, 200.0f);
  l.tremoloDepth = r.Number(j, path, "tremoloDepth", 0.0f, 0.0f, 1.0f);
  l.drive = r.Number(j, path, "drive", 0.0f, 0.0f, 50.0f);
  l.stringDecaySeconds = r.Number(j, path, "stringDecaySeconds", l.stringDecaySeconds, 0.01f, kMaxSeconds);
  l.stringBrightness = r.Number(j, path, "stringBrightness", l.stringBrightness, 0.0f, 1.0f);
  // The upper limit is the largest 32-bit int, so the value fits the int that Integer returns and
  // the cast to uint32_t keeps it unchanged.
  l.seed = static_cast<uint32_t>(r.Integer(j, path, "seed", 1, 0, 2147483647));
  if (const Json* partials = r.Member(j, "partials")) {
    const std::string pp = path + "/partials";
    // An empty list is refused because an empty vector in the recipe already means "no partials",
    // in which case the layer is a single sine. To get that, leave the key out.
    if (!partials->is_array() || partials->empty()) {
      r.Fail(pp, "a non-empty array of [ratio, gain] pairs", partials);
    } else {
      r.Capped(*partials, pp, kMaxLayers, "partials");
      for (size_t i = 0; i < partials->size(); ++i) {
        // Each entry is positional: [2, 0.5] is a sine at twice the layer's pitch with half the
        // gain.
        const Json& p = (*partials)[i];
        const std::string ip = pp + "/" + std::to_string(i);
        if (!p.is_array() || p.size() != 2) {
          r.Fail(ip, "a [ratio, gain] pair", &p);
          break;
        }
        Partial part;
        part.ratio = r.NumberValue(p[0], ip + "/0", 0.01f, 64.0f);
        part.gain = r.NumberValue(p[1], ip + "/1", 0.0f, 10.0f);
        l.partials.push_back(part);
      }
    }
    // Partials only have a meaning for sine layers, so on another wave they are an error instead
    // of being ignored without notice.
    if (l.wave != Wave::Sine) r.Fail(pp, "no partials on a layer whose wave is not \"sine\"", partials);
  }
  if (const Json* env = r.Member(j, "envelope")) l.envelope = ReadEnvelope(r, *env, path + "/envelope");
  if (const Json* filters = r.Member(j, "filters")) {
    if (!filters->is_array()) {
      r.Fail(path + "/filters", "an array of filters", filters);
    } else {
      r.Capped(*filters, path + "/filters", kMaxFilters, "filters");
      for (size_t i = 0; i < filters->size(); ++i)
        l.filters.push_back(ReadFilter(r, (*filters)[i], path + "/filters/" + std::to_string(i)));
    }
  }
  return l;
}

EchoRecipe ReadEcho(Reader& r, const Json& j, const std::string& path) {
  EchoRecipe e;
  r.Object(j, path, {"delaySeconds", "feedback", "mix", "damp"});
  // Required, with a lower limit above 0, because a delay of 0 is how the struct says "no echo".
  // Writing an echo object therefore always asks for a real one; to have none, leave the object
  // out.
  e.delaySeconds = r.RequiredNumber(j, path, "delaySeconds", 0.001f, 2.0f);
  e.feedback = r.Number(j, path, "feedback", e.feedback, 0.0f, 0.95f);
  e.mix = r.Number(j, path, "mix", e.mix, 0.0f, 1.0f);
  e.damp = r.Number(j, path, "damp", e.damp, 0.0f, 0.99f);
  return e;
}

ReverbRecipe ReadReverb(Reader& r, const Json& j, const std::string& path) {
  ReverbRecipe v;
  r.Object(j, path, {"mix", "room", "damp"});
  // Required because the struct's default mix of 0 means no reverb, so a reverb object without it
  // would have no effect. An explicit 0 is accepted and turns the reverb off.
  v.mix = r.RequiredNumber(j, path, "mix", 0.0f, 2.0f);
  v.room = r.Number(j, path, "room", v.room, 0.0f, 1.0f);
  v.damp = r.Number(j, path, "damp", v.damp, 0.0f, 1.0f);
  return v;
}

// The keys of a clip recipe; an instrument adds "baseHz".
void ReadClipBody(Reader& r, const Json& j, const std::string& path, ClipRecipe& c) {
  // Does not check for unknown keys, since the allowed set differs between a clip and an
  // instrument. The caller must run Reader::Object on `j` first, with its own key list.
  c.lengthSeconds = r.RequiredNumber(j, path, "lengthSeconds", 0.001f, kMaxSeconds);
  c.peak = r.Number(j, path, "peak", c.peak, 0.0f, 1.0f);
  const Json* layers = r.Member(j, "layers");
  if (!layers || !layers->is_array() || layers->empty()) {
    r.Fail(path + "/layers", "a non-empty array of layers", layers);
  } else {
    r.Capped(*layers, path + "/layers", kMaxLayers, "layers");
    for (size_t i = 0; i < layers->size(); ++i)
      c.layers.push_back(ReadLayer(r, (*layers)[i], path + "/layers/" + std::to_string(i)));
  }
  if (const Json* echo = r.Member(j, "echo")) c.echo = ReadEcho(r, *echo, path + "/echo");
  if (const Json* reverb = r.Member(j, "reverb")) c.reverb = ReadReverb(r, *reverb, path + "/reverb");
}

ClipRecipe ReadClip(Reader& r, const Json& j, const std::string& path, const std::string& name) {
  ClipRecipe c;
  c.name = name;
  r.Object(j, path, {"lengthSeconds", "peak", "layers", "echo", "reverb"});
  ReadClipBody(r, j, path, c);
  return c;
}

// Each character is one step, rests included, so "X..x" gives a hit at step 0 with velocity 1 and
// one at step 3 with 0.6. Spaces and bar lines are not accepted here, unlike in ReadNotes. The
// caller takes the pattern length from the string's size.
std::vector<NoteEvent> ReadHits(Reader& r, const std::string& hits, const std::string& path) {
  std::vector<NoteEvent> out;
  for (size_t i = 0; i < hits.size(); ++i) {
    const char c = hits[i];
    if (c == '.') continue;
    // The -1 marks a character that is not a hit; it can serve as the marker because real
    // velocities here are positive.
    float v = c == 'X' ? 1.0f : c == 'x' ? 0.6f : c == 'o' ? 0.3f : -1.0f;
    if (v < 0.0f) {
      r.FailText(path, "a step string of X, x, o and .", std::string("'") + c + "' at step " + std::to_string(i));
      return out;
    }
    // A pitch of 0 makes the hit play at the instrument's own pitch.
    out.push_back({static_cast<int>(i), v, 0.0f});
  }
  return out;
}

// Splits on blanks and '|', and each remaining token is one step; a bar line only separates and
// takes no time. "D4 . F#3:0.5 | A3" gives notes at steps 0, 2 and 3, the second at half velocity,
// and sets `steps` to 4. Rests yield no event, so the length has to come back through `steps`, not
// from the size of the result.
std::vector<NoteEvent> ReadNotes(Reader& r, const std::string& notes, const std::string& path, int& steps) {
  std::vector<NoteEvent> out;
  steps = 0;
  size_t i = 0;
  while (i < notes.size()) {
    while (i < notes.size() && (notes[i] == ' ' || notes[i] == '\t' || notes[i] == '\n' || notes[i] == '|')) ++i;
    if (i >= notes.size()) break;
    size_t end = i;
    while (end < notes.size() && notes[end] != ' ' && notes[end] != '\t' && notes[end] != '\n' && notes[end] != '|')
      ++end;
    const std::string token = notes.substr(i, end - i);
    i = end;
    // Counted before the rest test, so that "." and "-" still move later notes along by one step.
    const int step = steps++;
    if (token == "." || token == "-") continue;
    std::string name = token;
    float velocity = 1.0f;
    if (auto colon = token.find(':'); colon != std::string::npos) {
      name = token.substr(0, colon);
      const std::string v = token.substr(colon + 1);
      char* stop = nullptr;
      velocity = std::strtof(v.c_str(), &stop);
      // The whole text after the colon must be consumed, so "0.5x" is refused, as is a bare "D4:".
      // strtof also accepts "nan" and "inf"; the negated range test refuses both.
      if (v.empty() || *stop != '\0' || !(velocity > 0.0f && velocity <= 2.0f)) {
        r.FailText(path, "a velocity above 0 and up to 2 after ':'",
                   "\"" + token + "\" at step " + std::to_string(step));
        return out;
      }
    }
    const float hz = NoteFrequency(name);
    // NoteFrequency signals a name it cannot read with 0, which must not get into the event: there
    // 0 means the instrument's own pitch, and a typing error would play as a wrong note.
    if (hz <= 0.0f) {
      r.FailText(path, "note names such as \"D4\", \"F#3\", \"Bb2\" or rests \".\"",
                 "\"" + token + "\" at step " + std::to_string(step));
      return out;
    }
    out.push_back({step, velocity, hz});
  }
  return out;
}

TrackRecipe ReadTrack(Reader& r, const Json& j, const std::string& path, const std::string& name) {
  TrackRecipe t;
  t.name = name;
  r.Object(j, path,
           {"bpm", "bars", "beatsPerBar", "stepsPerBeat", "swing", "humanize", "seed", "peak", "reverb", "instruments",
            "patterns"});
  t.bpm = r.RequiredNumber(j, path, "bpm", 20.0f, 300.0f);
  // The upper limits of these three multiply to 64 * 16 * 12 = 12288, the value of
  // kMaxPatternSteps, so raising one means revisiting that constant. Left at their defaults they
  // give 4 * 4 * 4 = 64 steps.
  t.bars = r.Integer(j, path, "bars", t.bars, 1, 64);
  t.beatsPerBar = r.Integer(j, path, "beatsPerBar", t.beatsPerBar, 1, 16);
  t.stepsPerBeat = r.Integer(j, path, "stepsPerBeat", t.stepsPerBeat, 1, 12);
  t.swing = r.Number(j, path, "swing", 0.0f, 0.0f, 0.5f);
  t.humanize = r.Number(j, path, "humanize", 0.0f, 0.0f, 1.0f);
  t.seed = static_cast<uint32_t>(r.Integer(j, path, "seed", 1, 0, 2147483647));
  t.peak = r.Number(j, path, "peak", t.peak, 0.0f, 1.0f);
  if (const Json* reverb = r.Member(j, "reverb")) t.reverb = ReadReverb(r, *reverb, path + "/reverb");
  const Json* instruments = r.Member(j, "instruments");
  if (!instruments || !instruments->is_object() || instruments->empty()) {
    r.Fail(path + "/instruments", "an object of named instruments", instruments);
    return t;
  }
  r.Capped(*instruments, path + "/instruments", kMaxTracks, "instruments");
  for (auto it = instruments->begin(); it != instruments->end(); ++it) {
    // Note keys hold remarks for people, so they are passed over and cannot be named by a pattern.
    if (IsNoteKey(it.key())) continue;
    const std::string ip = path + "/instruments/" + it.key();
    InstrumentRecipe inst;
    // Prefixed with the track's name, so instruments with the same key in two tracks have
    // different clip names.
    inst.clip.name = name + "/" + it.key();
    r.Object(*it, ip, {"lengthSeconds", "peak", "layers", "echo", "reverb", "baseHz"});
    ReadClipBody(r, *it, ip, inst.clip);
    // Read here and not in ReadClipBody because a plain clip has no such key.
    inst.baseHz = r.Number(*it, ip, "baseHz", 0.0f, 0.0f, kMaxHz);
    t.instruments.emplace_back(it.key(), std::move(inst));
  }
  const Json* patterns = r.Member(j, "patterns");
  if (!patterns || !patterns->is_array() || patterns->empty()) {
    r.Fail(path + "/patterns", "a non-empty array of patterns", patterns);
    return t;
  }
  r.Capped(*patterns, path + "/patterns", kMaxTracks, "patterns");
  for (size_t i = 0; i < patterns->size(); ++i) {
    const Json& pj = (*patterns)[i];
    const std::string pp = path + "/patterns/" + std::to_string(i);
    PatternRecipe p;
    r.Object(pj, pp, {"instrument", "gain", "pan", "reverbSend", "pitch", "hits", "notes"});
    p.instrument = r.String(pj, pp, "instrument", true);
    bool known = false;
    // Looks at the list filled just above, which is why instruments are read before patterns.
    // Names must match exactly.
    for (const auto& inst : t.instruments) known = known || inst.first == p.instrument;
    if (!known)
      r.Fail(pp + "/instrument", "the name of an instrument in " + path + "/instruments", r.Member(pj, "instrument"));
    p.gain = r.Number(pj, pp, "gain", 1.0f, 0.0f, 10.0f);
    p.pan = r.Number(pj, pp, "pan", 0.0f, -1.0f, 1.0f);
    p.reverbSend = r.Number(pj, pp, "reverbSend", 0.0f, 0.0f, 1.0f);
    p.pitch = r.Number(pj, pp, "pitch", 1.0f, 0.05f, 8.0f);
    const bool hasHits = pj.contains("hits"), hasNotes = pj.contains("notes");
    // The two flags are equal when both keys are present or when neither is, and both cases are
    // errors: one pattern has one source of events and one length.
    if (hasHits == hasNotes) {
      r.Fail(pp, "exactly one of \"hits\" and \"notes\"", &pj);
    } else if (hasHits) {
      const std::string hits = r.String(pj, pp, "hits", true);
      p.notes = ReadHits(r, hits, pp + "/hits");
      p.lengthSteps = static_cast<int>(hits.size());
    } else {
      const std::string notes = r.String(pj, pp, "notes", true);
      // The length is the number of tokens that ReadNotes counted, not the number of characters as
      // it is for hits.
      p.notes = ReadNotes(r, notes, pp + "/notes", p.lengthSteps);
    }
    // Catches an empty string, and notes made of nothing but blanks and bar lines. A pattern
    // repeats every lengthSteps, so a length of 0 could never advance through the loop. A pattern
    // of rests alone has a length and is accepted.
    if (p.lengthSteps == 0) r.Fail(pp, "at least one step", &pj);
    if (p.lengthSteps > kMaxPatternSteps)
      r.FailText(pp, "at most " + std::to_string(kMaxPatternSteps) + " steps", std::to_string(p.lengthSteps));
    t.patterns.push_back(std::move(p));
  }
  return t;
}

}  // namespace

// Reads a capital letter, an optional '#' or 'b', and an octave that may be negative, and returns
// the equal-tempered frequency with A4 at 440 Hz. Anything else gives 0, including lower-case
// letters, a missing octave or trailing characters, so callers must test for 0.
float NoteFrequency(std::string_view name) {
  if (name.size() < 2) return 0.0f;
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return 0.0f;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    // May go below the octave's first semitone: Cb4 becomes -1, which the sum below turns into
    // note 59, the same as B3. Likewise B#3 becomes 12 and lands on C4.
    --semitone;
    ++i;
  }
  if (i >= name.size()) return 0.0f;
  int octave = 0;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= name.size()) return 0.0f;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0.0f;
    octave = octave * 10 + (name[i] - '0');
    // Tested after each digit, so a long run of digits ends here before the int can overflow.
    if (octave > 10) return 0.0f;
  }
  if (negative) octave = -octave;
  // MIDI numbering, where C-1 is 0 and A4 is 69. For D4 this is (4 + 1) * 12 + 2 = 62, seven
  // semitones below A4, or about 293.7 Hz.
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Returns true with `out` filled and `error` empty, or false with `out` empty and the first fault
// in `error`. To keep an older table across a failed parse, pass a fresh `out` and not the table
// in use.
bool ParseSoundTable(std::string_view jsonText, std::string_view file, SoundTableRecipe& out, std::string& error) {
  return Capture(out, error, [&] {
    Reader r(file);
    const Json doc = ParseContentText(jsonText, file);
    r.Object(doc, "", {"clips", "sounds", "ranges", "cues"});
    const Json* clips = r.Member(doc, "clips");
    // Required and not empty, as is "sounds" below, while "ranges" and "cues" may be left out.
    if (!clips || !clips->is_object() || clips->empty()) {
      r.Fail("/clips", "an object of named clip recipes", clips);
    } else {
      r.Capped(*clips, "/clips", kMaxClips, "clips");
      for (auto it = clips->begin(); it != clips->end(); ++it) {
        if (IsNoteKey(it.key())) continue;
        out.clips.push_back(ReadClip(r, *it, "/clips/" + it.key(), it.key()));
      }
    }
    const Json* sounds = r.Member(doc, "sounds");
    if (!sounds || !sounds->is_array() || sounds->empty()) {
      r.Fail("/sounds", "a non-empty array of sounds", sounds);
    } else {
      r.Capped(*sounds, "/sounds", kMaxClips, "sounds");
      for (size_t i = 0; i < sounds->size(); ++i) {
        const Json& sj = (*sounds)[i];
        const std::string sp = "/sounds/" + std::to_string(i);
        SoundTableRecipe::Entry e;
        r.Object(sj, sp, {"name", "clip", "volume", "pitch"});
        e.name = r.String(sj, sp, "name", true);
        e.clip = r.String(sj, sp, "clip", true);
        bool known = false;
        // Resolved against the clips read above, so a reference to a missing clip is found at
        // parse time. Several sounds may use one clip with a different volume or pitch.
        for (const ClipRecipe& c : out.clips) known = known || c.name == e.clip;
        if (!known) r.Fail(sp + "/clip", "the name of a clip in /clips", r.Member(sj, "clip"));
        e.volume = r.Number(sj, sp, "volume", 1.0f, 0.0f, 4.0f);
        e.pitch = r.Number(sj, sp, "pitch", 1.0f, 0.05f, 8.0f);
        out.sounds.push_back(std::move(e));
      }
    }
    if (const Json* ranges = r.Member(doc, "ranges")) {
      if (!ranges->is_object()) {
        r.Fail("/ranges", "an object of labelled range codes", ranges);
      } else {
        r.Capped(*ranges, "/ranges", kMaxClips, "ranges");
        for (auto it = ranges->begin(); it != ranges->end(); ++it) {
          if (IsNoteKey(it.key())) continue;
          const float code = r.NumberValue(*it, "/ranges/" + it.key(), 0.0f, 100000.0f);
          out.ranges.emplace_back(it.key(), code);
        }
      }
    }
    if (const Json* cues = r.Member(doc, "cues")) {
      if (!cues->is_object()) {
        r.Fail("/cues", "an object of cues by event name", cues);
      } else {
        r.Capped(*cues, "/cues", kMaxClips, "cues");
        for (auto it = cues->begin(); it != cues->end(); ++it) {
          if (IsNoteKey(it.key())) continue;
          const std::string cp = "/cues/" + it.key();
          const Json& cj = *it;
          r.Object(cj, cp,
                   {"sounds", "volume", "pitchSpread", "gainSpreadDb", "lanePan", "countField", "semitonesPerCount",
                    "maxSemitones", "duck"});
          CueRecipe c;
          c.event = it.key();
          const Json* list = r.Member(cj, "sounds");
          // A missing list is tested first because the later tests dereference the pointer.
          if (!list || !list->is_array() || list->empty() || list->size() > 16) {
            r.Fail(cp + "/sounds", "a list of 1 to 16 names of sounds in /sounds", list);
          } else {
            for (size_t k = 0; k < list->size(); ++k) {
              const Json& name = (*list)[k];
              const std::string np = cp + "/sounds/" + std::to_string(k);
              bool known = false;
              // The type is tested before the conversion, which would throw nlohmann's own
              // exception on a number, and Capture does not catch that one. A value that is not a
              // string leaves `known` false and so ends in Fail, which keeps the push_back below
              // to strings. The names are those of entries in "sounds", not of clips.
              if (name.is_string())
                for (const SoundTableRecipe::Entry& e : out.sounds) known = known || e.name == name.get<std::string>();
              if (!known) r.Fail(np, "the name of a sound in /sounds", &name);
              c.sounds.push_back(name.get<std::string>());
            }
          }
          c.volume = r.Number(cj, cp, "volume", 1.0f, 0.0f, 4.0f);
          c.pitchSpread = r.Number(cj, cp, "pitchSpread", 0.0f, 0.0f, 0.5f);
          c.gainSpreadDb = r.Number(cj, cp, "gainSpreadDb", 0.0f, 0.0f, 12.0f);
          c.lanePan = r.Number(cj, cp, "lanePan", 0.0f, 0.0f, 1.0f);
          c.countField = r.String(cj, cp, "countField", false);
          // May be negative, so that a rising count lowers the pitch, whereas maxSemitones is a
          // size and starts at 0.
          c.semitonesPerCount = r.Number(cj, cp, "semitonesPerCount", 0.0f, -12.0f, 12.0f);
          c.maxSemitones = r.Number(cj, cp, "maxSemitones", 12.0f, 0.0f, 36.0f);
          // An empty duck object is enough to ask for ducking: it sets level 0.5, attack 0.03 s,
          // and hold and release 0.5 s each. Without the object the four fields keep whatever
          // CueRecipe sets by default.
          if (const Json* duck = r.Member(cj, "duck")) {
            const std::string dp = cp + "/duck";
            r.Object(*duck, dp, {"level", "attackSeconds", "holdSeconds", "releaseSeconds"});
            c.duckLevel = r.Number(*duck, dp, "level", 0.5f, 0.0f, 1.0f);
            c.duckAttackSeconds = r.Number(*duck, dp, "attackSeconds", 0.03f, 0.0f, 2.0f);
            c.duckHoldSeconds = r.Number(*duck, dp, "holdSeconds", 0.5f, 0.0f, 10.0f);
            c.duckReleaseSeconds = r.Number(*duck, dp, "releaseSeconds", 0.5f, 0.0f, 10.0f);
          }
          out.cues.push_back(std::move(c));
        }
      }
    }
  });
}

// Follows the same contract as ParseSoundTable: a single bad track fails the whole file, and `out`
// is then empty rather than holding the tracks read before it.
bool ParseMusic(std::string_view jsonText, std::string_view file, MusicRecipe& out, std::string& error) {
  return Capture(out, error, [&] {
    Reader r(file);
    const Json doc = ParseContentText(jsonText, file);
    r.Object(doc, "", {"tracks"});
    const Json* tracks = r.Member(doc, "tracks");
    if (!tracks || !tracks->is_object() || tracks->empty()) {
      r.Fail("/tracks", "an object of named tracks", tracks);
    } else {
      r.Capped(*tracks, "/tracks", kMaxTracks, "tracks");
      for (auto it = tracks->begin(); it != tracks->end(); ++it) {
        if (IsNoteKey(it.key())) continue;
        // The key serves both as the track's name and as the last part of the path that its error
        // messages start from.
        out.tracks.push_back(ReadTrack(r, *it, "/tracks/" + it.key(), it.key()));
      }
    }
  });
}

}  // namespace iaido
