#pragma once
// A recorded session: what the loop was fed, frame by frame, so that the same start plays the same
// game again. Each frame holds the real seconds the loop was given, the input events pushed into
// Input for it (touch down / move / up / cancel, the back key, a quit) and the buttons pressed by
// name. Beside them run the check values: a few numbers the game reports after every frame (its
// score, kills, ...), kept only where they change, so a playback can say at which frame it first
// went another way.
//
// The file: magic, format, the header (game version, content hash, seed, launch flags, screen
// size, the data folder's files at the start, the game's note), the frame stream, the check stream, the result,
// and an FNV-1a checksum over everything before it. Numbers are varints (signed ones zigzagged);
// a run of idle frames is one count; touch positions on an eighth-pixel grid are deltas from the
// last position, others as the step between the float bits of the last position and theirs; a
// frame whose one event is a move of the last finger that changes its step by a few eighths is a
// byte or two. Input keeps touches on that grid, so a finger dragged for ten minutes takes about
// 40 KB.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/input/Input.h"

namespace iaido {

inline constexpr int kReplayCheckValues = 4;
// The longest session a recording holds: six hours at 60 frames a second. The recorder stops
// keeping frames there (Full), and a replay claiming more frames is refused as damaged, so no
// file can keep the game playing for longer than a player could have played.
inline constexpr int kMaxReplayFrames = 6 * 60 * 60 * 60;
// The largest replay file read (the saves it carries included); larger files are refused unread.
inline constexpr size_t kMaxReplayFileBytes = 64u << 20;
using ReplayCheck = std::array<int64_t, kReplayCheckValues>;

struct ReplayHeader {
  std::string gameVersion;
  uint64_t contentHash = 0;
  uint64_t seed = 1;
  uint32_t launchFlags = 0;  // the game's own meaning
  Vec2i framebufferPixels{0, 0};
  // The data folder's files as they were when the session started: name, bytes.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  // The game's own words about the session (a claim it makes of the run, say); empty: none.
  std::string note;
};

struct Replay {
  ReplayHeader header;
  int frameCount = 0;
  std::vector<uint8_t> frames;  // the frame stream (ReplayRecorder, ReplayPlayer)
  std::vector<uint8_t> checks;  // the check stream
  ReplayCheck result{};         // what the game reported at the end
};

std::vector<uint8_t> EncodeReplay(const Replay& replay);
// Refuses (naming `where`) a file that is not a replay, is cut short, or fails its checksum.
Result<Replay> DecodeReplay(std::span<const uint8_t> bytes, std::string_view where);
// Refuses a replay of another game version or other content, saying which.
Status CheckReplayMatches(const ReplayHeader& header, std::string_view gameVersion, uint64_t contentHash,
                          std::string_view where);

// Writes the session as it runs. Steady frames allocate nothing: the streams grow into buffers
// reserved ahead.
class ReplayRecorder : public InputTap {
 public:
  explicit ReplayRecorder(ReplayHeader header, size_t reserveBytes = 64 * 1024);

  // An event pushed into Input for the frame being gathered.
  void Event(const InputEvent& event);
  bool Pushed(const InputEvent& event) override {
    Event(event);
    return true;
  }
  // A button clicked by name before the frame being gathered.
  void Press(std::string_view name);
  // Closes the frame the loop has just run with realSeconds; `check` is what the game reported
  // after it.
  void EndFrame(double realSeconds, const ReplayCheck& check);

  int FrameCount() const { return frameCount_; }
  // The recording has reached kMaxReplayFrames: later frames are not kept, and the session can
  // no longer be played back whole.
  bool Full() const { return frameCount_ >= kMaxReplayFrames; }
  // The session so far, ended with `result`.
  Replay Snapshot(const ReplayCheck& result) const;
  size_t EncodedBytes() const { return frames_.size() + checks_.size() + pending_.size(); }

 private:
  void FlushIdle(std::vector<uint8_t>& out, int idle) const;
  ReplayHeader header_;
  std::vector<uint8_t> frames_;
  std::vector<uint8_t> checks_;
  std::vector<uint8_t> pending_;  // the gathering frame's events
  int pendingEvents_ = 0;
  int idleRun_ = 0;  // closed frames with no events and the same seconds, not yet written
  double lastSeconds_ = 0;
  Vec2 lastPosition_;
  int lastFinger_ = 0;                   // of the last positioned event
  std::array<int64_t, 2> lastStep_{};    // its step on the grid, in eighths
  std::optional<uint64_t> compactCode_;  // the gathering frame's one move, compactly
  ReplayCheck lastCheck_{};
  int lastCheckFrame_ = -1;
  int frameCount_ = 0;
};

struct ReplayDivergence {
  int frame = 0;       // the first frame after which the state differed
  int valueIndex = 0;  // which check value (-1: the replay ran out of frames early)
  int64_t recorded = 0;
  int64_t replayed = 0;
};

// Plays a replay back: hands out each frame's seconds, events and presses, and compares the
// game's check values after each frame with the recorded ones.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(const Replay& replay);

  bool Done() const { return frame_ >= replay_.frameCount; }
  int Frame() const { return frame_; }
  // The next frame's input; false (and nothing filled in) past the end or in a broken stream.
  bool Next(double& realSeconds, std::vector<InputEvent>& events, std::vector<std::string>& presses);
  // After the frame from Next ran: the game's check values for it.
  void AfterFrame(const ReplayCheck& check);
  // At the end: the result the game reports now against the recorded one.
  void Finish(const ReplayCheck& result);
  // The recorded check values for the frame AfterFrame was last told of.
  const ReplayCheck& Recorded() const { return expected_; }
  const std::optional<ReplayDivergence>& Divergence() const { return divergence_; }

 private:
  bool ReadCheckChange();
  bool Broken(std::vector<InputEvent>* events = nullptr, std::vector<std::string>* presses = nullptr);
  const Replay& replay_;
  size_t framePos_ = 0;
  size_t checkPos_ = 0;
  int frame_ = 0;
  int idleLeft_ = 0;
  double seconds_ = 0;
  Vec2 lastPosition_;
  int lastFinger_ = 0;
  std::array<int64_t, 2> lastStep_{};
  ReplayCheck expected_{};
  int nextChangeFrame_ = -1;  // frame whose check values differ from the last ones, -1: none left
  ReplayCheck nextChange_{};
  std::optional<ReplayDivergence> divergence_;
};

}  // namespace iaido
