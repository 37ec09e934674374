/*
 * Turns reported game events into sounds. Listen() hooks Hear() into GameTrace; Hear() walks the
 * bank's cues in order, takes the first whose pattern matches, and shapes pitch, volume and pan
 * from the event's fields and two random draws. The bank must be set before Listen(), which sizes
 * one turn counter per cue, so the cue list must not grow afterwards.
 */
#include "game/menu/SoundCues.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace iaido {

namespace {

// "kind" answers every event of that kind, "kind.field.value" only those whose field has that value.
bool Answers(std::string_view cue, std::string_view kind, const std::vector<TraceField>& fields) {
  if (cue.size() < kind.size() || cue.substr(0, kind.size()) != kind) return false;
  if (cue.size() == kind.size()) return true;
  if (cue[kind.size()] != '.') return false;
  const std::string_view rest = cue.substr(kind.size() + 1);
  // For kind "hit" and cue "hit.dir.2", rest is "dir.2": the first dot splits field "dir" from
  // value "2".
  const size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view field = rest.substr(0, dot), value = rest.substr(dot + 1);
  for (const TraceField& f : fields) {
    if (f.key != field) continue;
    if (f.isText) return f.text == value;
    // Only whole numbers can match: 3.5 would truncate to "3", and the floor check refuses it.
    return std::to_string(static_cast<long long>(f.number)) == value && f.number == std::floor(f.number);
  }
  return false;
}

// The cues listening now: a scene that goes leaves the next one's in place.
SoundCues* listening = nullptr;
}  // namespace

void SoundCues::Listen() {
  turn_.assign(bank->Cues().size(), 0);
  listening = this;
  GameTrace::SetCues([this](std::string_view kind, const std::vector<TraceField>& fields) { Hear(kind, fields); });
}

void SoundCues::OnDestroy() {
  if (listening != this) return;
  listening = nullptr;
  GameTrace::SetCues(nullptr);
}

float SoundCues::NextUnit() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The upper 24 bits, 0 to 16777215, scale to 0..2 and shift to -1..1.
  return static_cast<float>(state_ >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

void SoundCues::Hear(std::string_view kind, const std::vector<TraceField>& fields) {
  AudioSystem* audio = Engine().audio;
  if (!audio) return;
  const std::vector<CueRecipe>& cues = bank->Cues();
  for (size_t c = 0; c < cues.size(); ++c) {
    const CueRecipe& cue = cues[c];
    if (!Answers(cue.event, kind, fields)) continue;
    // Three sounds play as 0, 1, 2, 0; the modulo relies on a cue having at least one.
    const SoundEntry* sound = bank->Sound(cue.sounds[turn_[c]++ % cue.sounds.size()]);
    if (!sound) return;
    float semitones = 0.0f;
    float pan = 0.0f;
    for (const TraceField& f : fields) {
      if (!f.isText && !cue.countField.empty() && f.key == cue.countField)
        semitones =
            std::clamp(static_cast<float>(f.number) * cue.semitonesPerCount, -cue.maxSemitones, cue.maxSemitones);
      // Lanes 1 and 2 lie to the samurai's right, 3 and 4 to his left.
      if (!f.isText && f.key == "dir" && f.number >= 1 && f.number <= 4)
        pan = f.number <= 2 ? cue.lanePan : -cue.lanePan;
    }
    PlayParams p;
    // Both draws every time, so one cue's settings never shift another's variation.
    const float pitchDraw = NextUnit(), gainDraw = NextUnit();
    // Twelve semitones double the pitch.
    p.pitch = sound->pitch * std::exp2(semitones / 12.0f) * (1.0f + cue.pitchSpread * pitchDraw);
    // Decibels become an amplitude factor: a spread of 6 with a draw of 1 gives about 2.
    p.volume = sound->volume * cue.volume * std::pow(10.0f, cue.gainSpreadDb * gainDraw / 20.0f);
    p.pan = pan;
    p.bus = AudioBus::Effects;
    audio->Play(sound->clip.Get(), p);
    if (cue.duckLevel < 1.0f)
      audio->DuckMusic(cue.duckLevel, cue.duckAttackSeconds, cue.duckHoldSeconds, cue.duckReleaseSeconds);
    // One cue answers per event, so a specific pattern must stand before a general one of its
    // kind.
    return;
  }
}

}  // namespace iaido
