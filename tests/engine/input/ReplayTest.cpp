#include "engine/input/Replay.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace iaido {
namespace {

struct Frame {
  double seconds;
  std::vector<InputEvent> events;
  std::vector<std::string> presses;
};

// The bits of a float or double (the browser build's library has no std::bit_cast).
template <typename To, typename From>
To Bits(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

bool SameEvent(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.fingerId == b.fingerId &&
         Bits<uint32_t>(a.positionPixels.x) == Bits<uint32_t>(b.positionPixels.x) &&
         Bits<uint32_t>(a.positionPixels.y) == Bits<uint32_t>(b.positionPixels.y);
}

ReplayHeader Header() {
  ReplayHeader h;
  h.gameVersion = "1.2.3";
  h.contentHash = 0x0123456789abcdefull;
  h.seed = 42;
  h.launchFlags = 3;
  h.framebufferPixels = {1080, 1920};
  h.files.push_back({"profile.ozk", {0, 1, 2, 255}});
  return h;
}

// Records `frames`, the check after frame i being {i / 7, ...} so that values change now and then.
Replay Record(const std::vector<Frame>& frames, const ReplayCheck& result = {5, 6, 7, 8}) {
  ReplayRecorder recorder(Header(), 16);  // a small reserve: the streams must grow correctly
  for (size_t i = 0; i < frames.size(); ++i) {
    for (const std::string& p : frames[i].presses) recorder.Press(p);
    for (const InputEvent& e : frames[i].events) recorder.Event(e);
    const int64_t n = static_cast<int64_t>(i);
    recorder.EndFrame(frames[i].seconds, {n / 7, n / 13, n < 40 ? 1 : 0, -n / 5});
  }
  return recorder.Snapshot(result);
}

ReplayCheck CheckAt(int i) { return {i / 7, i / 13, i < 40 ? 1 : 0, -i / 5}; }

// Strange positions, big finger ids, several events in a frame, presses, a changing frame time
// and long idle stretches all come back bit for bit.
TEST(Replay, PlaysBackExactlyWhatWasRecorded) {
  std::vector<Frame> frames;
  for (int i = 0; i < 120; ++i) frames.push_back({1.0 / 60.0, {}, {}});
  frames[0].events = {InputEvent::Down(0, {540, 960})};
  frames[1].events = {InputEvent::Move(0, {540.125f, 960.5f}), InputEvent::Move(0, {681.4214f, 1101.4214f})};
  frames[2].events = {InputEvent::Up(0, {-0.0f, 1e-45f})};
  frames[3].events = {InputEvent::Down(123456789, {std::numeric_limits<float>::max(), -3.75f}),
                      InputEvent::Cancel(123456789), InputEvent::Back(), InputEvent::QuitRequest()};
  frames[3].presses = {"GameStart", "Canvas/Menu/ShopButton"};
  frames[4].events = {InputEvent::Down(-2, {1e7f, -1e7f}), InputEvent::Up(-2, {0.5f, 1919.875f})};
  frames[5].seconds = 0.25;
  frames[6].seconds = 0.25;
  frames[7].seconds = 1.0 / 30.0;
  // Kinds past the tag's three bits, beside a press (which has its own tag).
  frames[8].events = {InputEvent::FocusLost(), InputEvent::Down(3, {10, 20}), InputEvent::FocusGained()};
  frames[8].presses = {"Resume"};
  frames[90].presses = {""};
  frames[119].events = {InputEvent::Down(1, {std::numeric_limits<float>::quiet_NaN(), 2})};

  const Replay recorded = Record(frames);
  auto decoded = DecodeReplay(EncodeReplay(recorded), "run.rpl");
  ASSERT_TRUE(decoded) << decoded.GetError().Message();
  const Replay& r = decoded.Value();
  EXPECT_EQ(r.header.gameVersion, "1.2.3");
  EXPECT_EQ(r.header.contentHash, 0x0123456789abcdefull);
  EXPECT_EQ(r.header.seed, 42u);
  EXPECT_EQ(r.header.launchFlags, 3u);
  EXPECT_EQ(r.header.framebufferPixels, (Vec2i{1080, 1920}));
  ASSERT_EQ(r.header.files.size(), 1u);
  EXPECT_EQ(r.header.files[0].second, (std::vector<uint8_t>{0, 1, 2, 255}));
  EXPECT_EQ(r.frameCount, 120);

  ReplayPlayer player(r);
  std::vector<InputEvent> events;
  std::vector<std::string> presses;
  double seconds = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(player.Next(seconds, events, presses)) << "frame " << i;
    EXPECT_EQ(Bits<uint64_t>(seconds), Bits<uint64_t>(frames[i].seconds)) << "frame " << i;
    ASSERT_EQ(events.size(), frames[i].events.size()) << "frame " << i;
    for (size_t k = 0; k < events.size(); ++k) EXPECT_TRUE(SameEvent(events[k], frames[i].events[k])) << i << "/" << k;
    EXPECT_EQ(presses, frames[i].presses) << "frame " << i;
    player.AfterFrame(CheckAt(static_cast<int>(i)));
  }
  EXPECT_TRUE(player.Done());
  EXPECT_FALSE(player.Next(seconds, events, presses));
  player.Finish({5, 6, 7, 8});
  EXPECT_FALSE(player.Divergence().has_value());
}

// A long run of idle frames costs a few bytes, not one per frame.
TEST(Replay, IdleFramesTakeAlmostNoRoom) {
  ReplayRecorder recorder(Header());
  for (int i = 0; i < 36000; ++i) recorder.EndFrame(1.0 / 60.0, {});
  EXPECT_LT(recorder.EncodedBytes(), 32u);
  const Replay r = recorder.Snapshot({});
  ReplayPlayer player(r);
  std::vector<InputEvent> events;
  std::vector<std::string> presses;
  double seconds = 0;
  int frames = 0;
  while (player.Next(seconds, events, presses)) ++frames;
  EXPECT_EQ(frames, 36000);
}

TEST(Replay, TheFirstDifferingFrameAndValueAreReported) {
  const std::vector<Frame> frames(100, Frame{1.0 / 60.0, {}, {}});
  const Replay r = Record(frames);
  struct Case {
    int frame;  // the frame whose check value is off
    int value;
  } cases[] = {{0, 0}, {6, 0}, {7, 1}, {39, 2}, {40, 2}, {99, 3}};
  for (const Case& c : cases) {
    ReplayPlayer player(r);
    std::vector<InputEvent> events;
    std::vector<std::string> presses;
    double seconds = 0;
    for (int i = 0; player.Next(seconds, events, presses); ++i) {
      ReplayCheck check = CheckAt(i);
      if (i >= c.frame) check[c.value] += 1;
      player.AfterFrame(check);
    }
    player.Finish({5, 6, 7, 8});
    ASSERT_TRUE(player.Divergence().has_value()) << c.frame;
    EXPECT_EQ(player.Divergence()->frame, c.frame);
    EXPECT_EQ(player.Divergence()->valueIndex, c.value);
    EXPECT_EQ(player.Divergence()->replayed, player.Divergence()->recorded + 1);
  }
  // Same checks all the way, another result at the end.
  ReplayPlayer player(r);
  std::vector<InputEvent> events;
  std::vector<std::string> presses;
  double seconds = 0;
  for (int i = 0; player.Next(seconds, events, presses); ++i) player.AfterFrame(CheckAt(i));
  player.Finish({5, 6, 9, 8});
  ASSERT_TRUE(player.Divergence().has_value());
  EXPECT_EQ(player.Divergence()->frame, 99);
  EXPECT_EQ(player.Divergence()->valueIndex, 2);
}

TEST(Replay, DamagedFilesAreRefusedNamingTheFile) {
  std::vector<Frame> frames(30, Frame{1.0 / 60.0, {InputEvent::Down(0, {1.5f, 2})}, {"GameStart"}});
  const std::vector<uint8_t> good = EncodeReplay(Record(frames));
  ASSERT_TRUE(DecodeReplay(good, "x.rpl"));
  std::vector<std::vector<uint8_t>> bad = {{}, {'I', 'A'}, std::vector<uint8_t>(good.begin(), good.end() - 1)};
  for (size_t at : {size_t{0}, size_t{9}, good.size() / 2, good.size() - 5, good.size() - 1}) {
    auto flipped = good;
    flipped[at] ^= 0x10;
    bad.push_back(flipped);
  }
  auto longer = good;
  longer.push_back(0);
  bad.push_back(longer);
  for (const auto& bytes : bad) {
    auto r = DecodeReplay(bytes, "some/x.rpl");
    ASSERT_FALSE(r) << bytes.size();
    EXPECT_EQ(r.GetError().where, "some/x.rpl");
    EXPECT_FALSE(r.GetError().reason.empty());
  }
}

// The header's note comes back as written; a file of the format before notes (2) still reads,
// with none.
TEST(Replay, TheNoteTravelsInTheHeaderAndOlderFilesHaveNone) {
  std::vector<Frame> frames(12, Frame{1.0 / 60.0, {InputEvent::Down(0, {4, 5})}, {}});
  Replay r = Record(frames);
  r.header.note = "daily 2027-01-05 lp 4210 kills 37 perfectStreak 12 frames 5400";
  const std::vector<uint8_t> bytes = EncodeReplay(r);
  auto back = DecodeReplay(bytes, "x.rpl");
  ASSERT_TRUE(back) << back.GetError().Message();
  EXPECT_EQ(back.Value().header.note, r.header.note);
  EXPECT_EQ(EncodeReplay(back.Value()), bytes);

  // Format 2: the same bytes without the note (an empty note is one zero byte after the files).
  r.header.note.clear();
  std::vector<uint8_t> older = EncodeReplay(r);
  older.resize(older.size() - 4);  // the checksum
  ASSERT_EQ(older[8], 3);
  older[8] = 2;
  const std::vector<uint8_t> withNote = EncodeReplay(r);
  // The note's zero byte sits just before the frame count: without frames, a check stream or a
  // result, twelve bytes from the end (three empty varints, four zero results, the checksum).
  Replay empty = r;
  empty.frameCount = 0;
  empty.frames.clear();
  empty.checks.clear();
  empty.result = {};
  const size_t noteAt = EncodeReplay(empty).size() - 12;
  ASSERT_EQ(older[noteAt], 0);
  older.erase(older.begin() + static_cast<std::ptrdiff_t>(noteAt));
  uint32_t h = 2166136261u;
  for (uint8_t b : older) h = (h ^ b) * 16777619u;
  for (int i = 0; i < 4; ++i) older.push_back(static_cast<uint8_t>(h >> (8 * i)));
  auto old = DecodeReplay(older, "old.rpl");
  ASSERT_TRUE(old) << old.GetError().Message();
  EXPECT_EQ(old.Value().header.note, "");
  EXPECT_EQ(old.Value().frameCount, r.frameCount);
  EXPECT_EQ(EncodeReplay(old.Value()), withNote);
}

TEST(Replay, ReplaysOfAnotherVersionOrOtherContentAreRefused) {
  const ReplayHeader h = Header();
  EXPECT_TRUE(CheckReplayMatches(h, "1.2.3", h.contentHash, "x.rpl"));
  Status otherVersion = CheckReplayMatches(h, "1.2.4", h.contentHash, "x.rpl");
  ASSERT_FALSE(otherVersion);
  EXPECT_NE(otherVersion.GetError().reason.find("1.2.3"), std::string::npos);
  EXPECT_NE(otherVersion.GetError().reason.find("1.2.4"), std::string::npos);
  EXPECT_FALSE(CheckReplayMatches(h, "1.2.3", h.contentHash ^ 1, "x.rpl"));
}

// The recorder taps the one input queue: what a finger pushes is what gets recorded, and a tap
// that refuses an event keeps it out of the game.
TEST(Replay, TheRecorderSeesEveryEventPushedIntoInput) {
  Input input;
  ReplayRecorder recorder(Header());
  input.SetTap(&recorder);
  input.Push(InputEvent::Down(0, {10, 20}));
  input.BeginFrame();
  recorder.EndFrame(1.0 / 60.0, {});
  EXPECT_EQ(input.TouchCount(), 1);
  const Replay r = recorder.Snapshot({});
  ReplayPlayer player(r);
  std::vector<InputEvent> events;
  std::vector<std::string> presses;
  double seconds = 0;
  ASSERT_TRUE(player.Next(seconds, events, presses));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(SameEvent(events[0], InputEvent::Down(0, {10, 20})));

  struct Refuse : InputTap {
    bool Pushed(const InputEvent&) override { return false; }
  } refuse;
  input.SetTap(&refuse);
  input.Push(InputEvent::Up(0, {10, 20}));
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

// A finger sliding on is a byte or two a frame, exactly: steps that change by nothing, a little
// and a lot, a second finger's move, a move beside another event, a move after a position off the
// grid, and a move while the frame time changes all come back bit for bit, in about 1 byte a
// frame for a smooth ten-minute drag.
TEST(Replay, ASlidingFingerIsStoredCompactlyAndExactly) {
  std::vector<Frame> frames;
  auto move = [&](int finger, Vec2 at) { frames.push_back({1.0 / 60.0, {InputEvent::Move(finger, at)}, {}}); };
  frames.push_back({1.0 / 60.0, {InputEvent::Down(0, {540, 960})}, {}});
  move(0, {545, 960});          // a new step
  move(0, {550, 960});          // the same step
  move(0, {555.25f, 959.75f});  // changed by two eighths
  move(0, {561, 959});          // by a few
  move(0, {600, 900});          // by a lot
  frames.push_back({1.0 / 60.0, {InputEvent::Down(1, {100, 100})}, {}});
  move(1, {101, 101});
  move(0, {639, 841});  // the other finger
  frames.push_back({1.0 / 60.0, {InputEvent::Move(0, {640, 840}), InputEvent::Back()}, {}});
  frames.push_back({1.0 / 60.0, {InputEvent::Move(0, {641, 839})}, {"Resume"}});
  move(0, {641.3f, 839.1f});  // off the grid
  move(0, {642.3f, 838.1f});
  move(0, {643, 838});
  frames.push_back({1.0 / 30.0, {InputEvent::Move(0, {644, 838})}, {}});
  move(0, {645, 838});
  frames.push_back({1.0 / 60.0, {InputEvent::Up(0, {646, 838})}, {}});

  const Replay recorded = Record(frames);
  auto decoded = DecodeReplay(EncodeReplay(recorded), "run.rpl");
  ASSERT_TRUE(decoded) << decoded.GetError().Message();
  ReplayPlayer player(decoded.Value());
  std::vector<InputEvent> events;
  std::vector<std::string> presses;
  double seconds = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(player.Next(seconds, events, presses)) << "frame " << i;
    EXPECT_EQ(seconds, frames[i].seconds) << "frame " << i;
    ASSERT_EQ(events.size(), frames[i].events.size()) << "frame " << i;
    for (size_t k = 0; k < events.size(); ++k) EXPECT_TRUE(SameEvent(events[k], frames[i].events[k])) << i << "/" << k;
    EXPECT_EQ(presses, frames[i].presses) << "frame " << i;
    player.AfterFrame(CheckAt(static_cast<int>(i)));
  }
  EXPECT_TRUE(player.Done());

  // Ten minutes of a smooth drag through Input, which keeps it on the grid.
  Input input;
  ReplayRecorder recorder(Header());
  input.SetTap(&recorder);
  input.Push(InputEvent::Down(0, {540.3f, 960.7f}));
  for (int i = 0; i < 36000; ++i) {
    const float t = static_cast<float>(i) * 0.0131f;
    input.Push(InputEvent::Move(0, {540.3f + 300.1f * std::sin(t), 960.7f + 500.3f * std::cos(t * 0.7f)}));
    input.BeginFrame();
    recorder.EndFrame(1.0 / 60.0, {});
  }
  EXPECT_LT(EncodeReplay(recorder.Snapshot({})).size(), 50u * 1024u);
}

// Input keeps touches on the eighth-pixel grid, nearest first; what cannot be on it stays.
TEST(Replay, InputKeepsTouchPositionsOnTheEighthPixelGrid) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec2 pushed, kept;
  } cases[] = {
      {{540, 960}, {540, 960}},
      {{540.3f, 960.7f}, {540.25f, 960.75f}},
      {{0.06f, -0.07f}, {0.0f, -0.125f}},
      {{1919.9999f, 1e8f}, {1920, 1e8f}},
  };
  for (const Case& c : cases) {
    Input input;
    input.Push(InputEvent::Down(0, c.pushed));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position.x, c.kept.x) << c.pushed.x;
    EXPECT_EQ(input.GetTouch(0).position.y, c.kept.y) << c.pushed.y;
  }
  EXPECT_TRUE(std::isnan(SnapTouchPosition({nan, 1}).x));
}

}  // namespace
}  // namespace iaido

namespace iaido {
namespace {

std::vector<uint8_t> Varint(uint64_t v) {
  std::vector<uint8_t> out;
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
  return out;
}

// No file can keep the game playing longer than a recording holds, and the recorder stops there.
TEST(ReplayBounds, AFrameCountPastWhatARecordingHoldsIsRefusedAndTheRecorderStopsThere) {
  Replay r;
  r.header.gameVersion = "v";
  r.frameCount = kMaxReplayFrames + 1;
  r.frames = Varint((static_cast<uint64_t>(kMaxReplayFrames) + 1) << 1 | 1);  // one idle run
  const Result<Replay> refused = DecodeReplay(EncodeReplay(r), "long.rpl");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.GetError().reason.find("frames a recording holds"), std::string::npos);
  r.frameCount = kMaxReplayFrames;
  EXPECT_TRUE(DecodeReplay(EncodeReplay(r), "long.rpl"));

  ReplayRecorder recorder(ReplayHeader{});
  for (int i = 0; i < kMaxReplayFrames + 10; ++i) recorder.EndFrame(0, {});
  EXPECT_TRUE(recorder.Full());
  EXPECT_EQ(recorder.FrameCount(), kMaxReplayFrames);
  EXPECT_TRUE(DecodeReplay(EncodeReplay(recorder.Snapshot({})), "kept.rpl"));
}

// A position step that would leave 64 bits ends the playback as a broken stream instead of
// wrapping into some other position.
TEST(ReplayBounds, APositionStepPastSixtyFourBitsEndsThePlaybackAsBroken) {
  Replay r;
  r.frameCount = 3;
  const uint8_t kGrid = 1u << 4;
  auto frame = [&](uint8_t kind, uint64_t zigzagX) {
    r.frames.push_back(8);  // one event, same seconds
    r.frames.push_back(static_cast<uint8_t>(kind | kGrid));
    for (uint8_t b : Varint(zigzagX)) r.frames.push_back(b);
    r.frames.push_back(0);  // no step in y
  };
  frame(static_cast<uint8_t>(InputEventKind::TouchDown), 1600);              // to x = 100 px
  frame(static_cast<uint8_t>(InputEventKind::TouchMove), ~uint64_t{0} - 1);  // + INT64_MAX eighths
  ReplayPlayer player(r);
  double seconds = 0;
  std::vector<InputEvent> events;
  std::vector<std::string> presses;
  ASSERT_TRUE(player.Next(seconds, events, presses));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].positionPixels.x, 100.0f);
  EXPECT_FALSE(player.Next(seconds, events, presses));
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(player.Divergence());
  EXPECT_EQ(player.Divergence()->valueIndex, -1);
  EXPECT_TRUE(player.Done());
}

}  // namespace
}  // namespace iaido
