/*
 * Packs a recorded run into bytes and plays it back while checking that the game still behaves the
 * same. The recorder turns each frame's touches and presses into a frame stream and each change of
 * the check values into a second stream; encoding wraps both with the header and a checksum, and
 * decoding undoes that. The player hands out one frame at a time and compares the check values
 * after it. Recorder and player each keep the last position, step, finger and seconds and must
 * update them by the same rules, since the streams store mostly differences from them.
 */
#include "engine/input/Replay.h"

#include <cmath>
#include <cstring>

namespace iaido {

namespace {

constexpr char kMagic[8] = {'I', 'A', 'I', 'D', 'O', 'R', 'P', 'L'};
// 2: frames of one small finger move take a byte or two (format 1 is no longer read).
// 3: the header ends with the game's note (format 2 is read as having none).
constexpr uint8_t kFormat = 3;
// Decoding skips the note for this format; everything else is laid out as in the current one.
constexpr uint8_t kFormatWithoutNote = 2;
constexpr size_t kMaxNoteBytes = 4096;
// The frame tag: bit 0 set, a run of idle frames (the count above it); else bit 1 set, one move
// of the last finger in a compact step (CompactMove); else a frame with its events: bit 2 set when
// its seconds follow, the event count above it.
constexpr uint64_t kIdleTag = 1;
// Readers test bit 0 first, then bit 1, so the seconds bit means something only when both are
// clear.
constexpr uint64_t kCompactTag = 2;
constexpr uint64_t kSecondsTag = 4;
// Event byte: kind in the low three bits, then what follows it.
constexpr uint8_t kPressKind = 6;
// Event kinds from kPressKind on do not fit the tag's three bits: the tag says kExtendedKind and
// the kind follows in a byte of its own.
constexpr uint8_t kExtendedKind = 7;

// The bits of one value read as another type of the same size (the browser build's library has no
// std::bit_cast).
template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}
constexpr uint8_t kHasFinger = 1u << 3;
constexpr uint8_t kGridPosition = 1u << 4;  // two zigzag deltas in eighths of a pixel
constexpr uint8_t kRawPosition = 1u << 5;   // two zigzag steps of the floats' bits
constexpr float kGrid = kTouchGridPerPixel;
// Press cuts names to this length because Text refuses longer ones, which would end the playback
// there.
constexpr uint32_t kMaxName = 4096;
// Applied to each length-prefixed block on its own: one stored file, the frame stream or the check
// stream.
constexpr uint64_t kMaxFileBytes = kMaxReplayFileBytes;

// Seven bits a byte, lowest first, with the top bit set on all bytes but the last. 300 becomes AC
// 02: the low seven bits with the top bit set, then 300 >> 7 = 2.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}
// Interleaves the signs so that small negative numbers stay short as varints: 0, -1, 1, -2 become
// 0, 1, 2, 3. Values from -64 to 63 take one byte.
uint64_t Zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t Unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }
void PutSigned(std::vector<uint8_t>& out, int64_t v) { PutVarint(out, Zigzag(v)); }
// Lowest byte first whatever the machine's own order, so a replay reads the same on any platform.
void PutFixed(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutBytes(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
  PutVarint(out, bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}
void PutText(std::vector<uint8_t>& out, std::string_view text) {
  PutBytes(out, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// A move whose step differs little from the step before it (a finger sliding on) is one number:
// 0-24 for changes of -2..2 eighths on each axis (one byte with its tag), 25-249 for -7..7.
constexpr int64_t kNearChange = 2, kFarChange = 7;
// The 25 near codes come first, so the far codes start at 25 and the two ranges cannot overlap.
constexpr int64_t kNearCodes = (2 * kNearChange + 1) * (2 * kNearChange + 1);
// Numbers the pair like a cell in a table, dx choosing the row and dy the column. (1, -2) gives 3
// * 5 + 0 = 15; (3, 0) is outside the near square and gives 25 + 10 * 15 + 7 = 182. Returns false,
// leaving code alone, when either axis changes by more than 7.
bool CompactMove(int64_t dx, int64_t dy, uint64_t& code) {
  const auto within = [](int64_t v, int64_t r) { return v >= -r && v <= r; };
  if (within(dx, kNearChange) && within(dy, kNearChange)) {
    code = static_cast<uint64_t>((dx + kNearChange) * (2 * kNearChange + 1) + (dy + kNearChange));
    return true;
  }
  if (within(dx, kFarChange) && within(dy, kFarChange)) {
    code = static_cast<uint64_t>(kNearCodes + (dx + kFarChange) * (2 * kFarChange + 1) + (dy + kFarChange));
    return true;
  }
  return false;
}
// The inverse: 182 - 25 = 157, then 157 / 15 - 7 = 3 and 157 % 15 - 7 = 0. Codes of 250 and above
// name no cell and are refused.
bool FromCompactMove(uint64_t code, int64_t& dx, int64_t& dy) {
  if (code < static_cast<uint64_t>(kNearCodes)) {
    dx = static_cast<int64_t>(code) / (2 * kNearChange + 1) - kNearChange;
    dy = static_cast<int64_t>(code) % (2 * kNearChange + 1) - kNearChange;
    return true;
  }
  code -= static_cast<uint64_t>(kNearCodes);
  if (code >= static_cast<uint64_t>((2 * kFarChange + 1) * (2 * kFarChange + 1))) return false;
  dx = static_cast<int64_t>(code) / (2 * kFarChange + 1) - kFarChange;
  dy = static_cast<int64_t>(code) % (2 * kFarChange + 1) - kFarChange;
  return true;
}

// The 32-bit FNV-1a hash; the multiplication is meant to wrap.
uint32_t Fnv1a(std::span<const uint8_t> bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 16777619u;
  }
  return h;
}

// Reads the streams; any overrun turns `ok` off and every later read yields zero.
struct Reader {
  std::span<const uint8_t> bytes;
  // Never passes bytes.size(), which keeps the "size - pos" checks below from wrapping around.
  size_t pos = 0;
  bool ok = true;

  // Fails on a missing byte, and also when ten bytes in a row all ask for another, since ten
  // already cover 64 bits.
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos >= bytes.size()) return Fail();
      uint8_t b = bytes[pos++];
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    return Fail();
  }
  int64_t Signed() { return Unzigzag(Varint()); }
  uint64_t Fixed(int n) {
    if (bytes.size() - pos < static_cast<size_t>(n)) return Fail();
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(bytes[pos++]) << (8 * i);
    return v;
  }
  // A length-prefixed block, returned as a view into the input, so a caller that keeps it has to
  // copy it. Comparing n with the bytes left, rather than adding it to pos, holds up even for a
  // huge n.
  std::span<const uint8_t> Bytes(uint64_t limit) {
    uint64_t n = Varint();
    if (!ok || n > limit || n > bytes.size() - pos) {
      Fail();
      return {};
    }
    auto s = bytes.subspan(pos, n);
    pos += n;
    return s;
  }
  std::string Text() {
    auto s = Bytes(kMaxName);
    return {reinterpret_cast<const char*>(s.data()), s.size()};
  }
  // Moving to the end is what makes later reads fail too, so callers can read on and test ok once.
  // The zero it returns lets a read bail out and yield its value in one statement.
  uint64_t Fail() {
    ok = false;
    pos = bytes.size();
    return 0;
  }
};

// Recorder and player both use this to decide which events replace the last position and finger; a
// kind that counted on one side only would shift every later delta.
bool HasPosition(InputEventKind kind) {
  return kind == InputEventKind::TouchDown || kind == InputEventKind::TouchMove || kind == InputEventKind::TouchUp;
}

// Off the grid a coordinate is stored as the step between the float bits of the last one and its
// own: exact, and small for nearby values of one sign.
int64_t BitStep(float from, float to) {
  // Widened to 64 bits first, so the difference of two 32-bit patterns cannot overflow.
  // Neighbouring floats of one sign differ by 1.
  return static_cast<int64_t>(BitCast<uint32_t>(to)) - static_cast<int64_t>(BitCast<uint32_t>(from));
}
// a + b, false when it would leave int64 (a file's deltas are checked before they are applied).
bool Add(int64_t a, int64_t b, int64_t& out) { return !__builtin_add_overflow(a, b, &out); }

// Only ever clears ok, so an earlier failure is kept.
float AfterBitStep(float from, int64_t step, bool& ok) {
  int64_t bits = 0;
  if (!Add(static_cast<int64_t>(BitCast<uint32_t>(from)), step, bits)) ok = false;
  return BitCast<float>(static_cast<uint32_t>(bits));
}

// The position on the eighth-pixel grid when it lies exactly on it.
bool OnGrid(Vec2 p, int64_t& gx, int64_t& gy) {
  // 10.125 scales to 81 and comes back equal, so it is on the grid; 10.1 scales to 80.8, rounds to
  // 81 and comes back as 10.125, so it is not. The finite and range tests come first because
  // lround has no usable result for values it cannot represent.
  auto one = [](float v, int64_t& g) {
    if (!std::isfinite(v) || std::fabs(v) > kTouchGridLimitPixels) return false;
    float scaled = v * kGrid;
    // Written even when the value turns out to be off the grid. Callers passing lastPosition_
    // ignore the return value and measure from whatever is left here, or from their initial 0;
    // recorder and player do it the same way, so their deltas agree.
    g = static_cast<int64_t>(std::lround(scaled));
    return static_cast<float>(g) / kGrid == v;
  };
  return one(p.x, gx) && one(p.y, gy);
}

}  // namespace

// The order of these writes is the file format, and DecodeReplay reads in the same order. A change
// to either needs the other changed and a new format number.
std::vector<uint8_t> EncodeReplay(const Replay& r) {
  std::vector<uint8_t> out;
  out.reserve(r.frames.size() + r.checks.size() + 256);
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  out.push_back(kFormat);
  const ReplayHeader& h = r.header;
  PutText(out, h.gameVersion);
  PutFixed(out, h.contentHash, 8);
  PutVarint(out, h.seed);
  PutVarint(out, h.launchFlags);
  PutVarint(out, static_cast<uint64_t>(h.framebufferPixels.x));
  PutVarint(out, static_cast<uint64_t>(h.framebufferPixels.y));
  PutVarint(out, h.files.size());
  for (const auto& [name, bytes] : h.files) {
    PutText(out, name);
    PutBytes(out, bytes);
  }
  PutText(out, h.note);
  PutVarint(out, static_cast<uint64_t>(r.frameCount));
  PutBytes(out, r.frames);
  PutBytes(out, r.checks);
  // No count is stored, so the number of result values is part of the format.
  for (int64_t v : r.result) PutSigned(out, v);
  // The hash covers everything before it, the magic included, and is taken before its own four
  // bytes are appended.
  PutFixed(out, Fnv1a(out), 4);
  return out;
}

// Checks magic, checksum and format before reading any field. Fields are then read without testing
// each one: after an overrun they come back as zero, which passes the range checks, and the single
// test of in.ok near the end reports the file as cut short.
Result<Replay> DecodeReplay(std::span<const uint8_t> bytes, std::string_view where) {
  auto fail = [&](std::string reason) { return Error{std::string(where), std::move(reason)}; };
  // The smallest length that holds the magic, the format byte and the checksum, so the slicing
  // below stays in bounds.
  if (bytes.size() < sizeof(kMagic) + 1 + 4 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
    return fail("not a replay file");
  const auto body = bytes.first(bytes.size() - 4);
  Reader tail{bytes.subspan(bytes.size() - 4)};
  if (static_cast<uint32_t>(tail.Fixed(4)) != Fnv1a(body)) return fail("the replay is damaged (checksum mismatch)");
  Reader in{body, sizeof(kMagic)};
  const uint8_t format = static_cast<uint8_t>(in.Fixed(1));
  if (format != kFormat && format != kFormatWithoutNote)
    return fail("replay format " + std::to_string(format) + " is not the one this game reads (" +
                std::to_string(kFormat) + ")");
  Replay r;
  ReplayHeader& h = r.header;
  h.gameVersion = in.Text();
  h.contentHash = in.Fixed(8);
  h.seed = in.Varint();
  h.launchFlags = static_cast<uint32_t>(in.Varint());
  const uint64_t w = in.Varint(), hgt = in.Varint();
  if (w > 1u << 16 || hgt > 1u << 16) return fail("the replay's screen size is out of range");
  h.framebufferPixels = {static_cast<int>(w), static_cast<int>(hgt)};
  const uint64_t files = in.Varint();
  if (files > 64) return fail("the replay holds too many files");
  // Stops at the first failed read instead of adding empty files up to the claimed count.
  for (uint64_t i = 0; i < files && in.ok; ++i) {
    std::string name = in.Text();
    auto data = in.Bytes(kMaxFileBytes);
    h.files.emplace_back(std::move(name), std::vector<uint8_t>(data.begin(), data.end()));
  }
  if (format == kFormat) {
    auto note = in.Bytes(kMaxNoteBytes);
    h.note.assign(reinterpret_cast<const char*>(note.data()), note.size());
  }
  const uint64_t frameCount = in.Varint();
  if (frameCount > static_cast<uint64_t>(kMaxReplayFrames))
    return fail("the replay's frame count " + std::to_string(frameCount) + " is over the " +
                std::to_string(kMaxReplayFrames) + " frames a recording holds");
  r.frameCount = static_cast<int>(frameCount);
  auto frames = in.Bytes(kMaxFileBytes);
  r.frames.assign(frames.begin(), frames.end());
  auto checks = in.Bytes(kMaxFileBytes);
  r.checks.assign(checks.begin(), checks.end());
  for (int64_t& v : r.result) v = in.Signed();
  if (!in.ok) return fail("the replay is cut short");
  // Leftover bytes mean that the reader and the writer disagree about the layout, even though the
  // checksum matched.
  if (in.pos != body.size()) return fail("the replay has bytes after its end");
  return r;
}

Status CheckReplayMatches(const ReplayHeader& header, std::string_view gameVersion, uint64_t contentHash,
                          std::string_view where) {
  // The version is compared first, so when both differ the message names the versions.
  if (header.gameVersion != gameVersion)
    return Error{std::string(where), "the replay was recorded by version " + header.gameVersion +
                                         " of the game; this is version " + std::string(gameVersion) +
                                         ", which would not play it the same"};
  if (header.contentHash != contentHash)
    return Error{std::string(where), "the replay was recorded with other game content; it would not play the same"};
  return Status::Success();
}

ReplayRecorder::ReplayRecorder(ReplayHeader header, size_t reserveBytes) : header_(std::move(header)) {
  frames_.reserve(reserveBytes);
  checks_.reserve(reserveBytes / 8);
  pending_.reserve(1024);
}

// Writes the event to pending_ rather than frames_, because the frame's tag goes first and holds
// the event count, known only at EndFrame. The bytes are the tag, the kind if extended, the finger
// if not 0, then two position deltas.
void ReplayRecorder::Event(const InputEvent& e) {
  const uint8_t kind = static_cast<uint8_t>(e.kind);
  const bool extended = kind >= kPressKind;
  uint8_t tag = extended ? kExtendedKind : kind;
  if (e.fingerId != 0) tag |= kHasFinger;
  int64_t gx = 0, gy = 0;
  const bool positioned = HasPosition(e.kind);
  const bool grid = positioned && OnGrid(e.positionPixels, gx, gy);
  if (positioned) tag |= grid ? kGridPosition : kRawPosition;
  pending_.push_back(tag);
  if (extended) pending_.push_back(kind);
  if (e.fingerId != 0) PutSigned(pending_, e.fingerId);
  // A compact code stands for a whole frame, so one left by an earlier event no longer applies
  // once another event arrives.
  compactCode_.reset();
  if (grid) {
    int64_t lx = 0, ly = 0;
    // Measured from the last position of any finger, not of this one, as the player does.
    OnGrid(lastPosition_, lx, ly);
    PutSigned(pending_, gx - lx);
    PutSigned(pending_, gy - ly);
    uint64_t code = 0;
    // The code holds the change of step, not the step. After a move of 8 eighths right, one of 9
    // is a change of (1, 0): code 3 * 5 + 2 = 17, tag (17 << 2) | 2 = 70, a single byte. The
    // finger is not stored, so it has to be the last one. lastStep_ may be replaced only after
    // this comparison.
    if (e.kind == InputEventKind::TouchMove && e.fingerId == lastFinger_ &&
        CompactMove(gx - lx - lastStep_[0], gy - ly - lastStep_[1], code))
      compactCode_ = code;
    lastStep_ = {gx - lx, gy - ly};
  } else if (positioned) {
    PutSigned(pending_, BitStep(lastPosition_.x, e.positionPixels.x));
    PutSigned(pending_, BitStep(lastPosition_.y, e.positionPixels.y));
    // The player clears its step at the same point, so the next compact move starts from zero on
    // both sides.
    lastStep_ = {0, 0};
  }
  if (positioned) {
    lastPosition_ = e.positionPixels;
    lastFinger_ = e.fingerId;
  }
  ++pendingEvents_;
}

// Shares the event list and count with the touches, and rules out a compact frame, which has no
// room for a name.
void ReplayRecorder::Press(std::string_view name) {
  compactCode_.reset();
  pending_.push_back(kPressKind);
  PutText(pending_, name.substr(0, kMaxName));
  ++pendingEvents_;
}

// Takes the target stream as an argument so that Snapshot can close the run in its copy while the
// recorder's own run stays open.
void ReplayRecorder::FlushIdle(std::vector<uint8_t>& out, int idle) const {
  if (idle > 0) PutVarint(out, (static_cast<uint64_t>(idle) << 1) | kIdleTag);
}

// Closes the frame: an idle one only lengthens the current run, a lone small move becomes a
// compact tag, and any other gets a full tag followed by the pending bytes.
void ReplayRecorder::EndFrame(double realSeconds, const ReplayCheck& check) {
  // Once full, the frame's input is dropped and frameCount_ stands still, so pending_ does not
  // grow from frame to frame.
  if (Full()) {
    pending_.clear();
    pendingEvents_ = 0;
    compactCode_.reset();
    return;
  }
  // Compared bit for bit, so the player can repeat the previous seconds exactly; a plain == would
  // treat 0.0 and -0.0 as equal.
  const bool sameSeconds = BitCast<uint64_t>(realSeconds) == BitCast<uint64_t>(lastSeconds_);
  if (pendingEvents_ == 0 && sameSeconds) {
    ++idleRun_;
  } else {
    // The open run happened before this frame, so it has to enter the stream first.
    FlushIdle(frames_, idleRun_);
    idleRun_ = 0;
    if (pendingEvents_ == 1 && sameSeconds && compactCode_) {
      PutVarint(frames_, (*compactCode_ << 2) | kCompactTag);
    } else {
      // Two events with new seconds give (2 << 3) | 4 = 20. A frame with new seconds but no events
      // gives 4 and its eight bytes of seconds.
      PutVarint(frames_, (static_cast<uint64_t>(pendingEvents_) << 3) | (sameSeconds ? 0 : kSecondsTag));
      if (!sameSeconds) PutFixed(frames_, BitCast<uint64_t>(realSeconds), 8);
      frames_.insert(frames_.end(), pending_.begin(), pending_.end());
    }
    compactCode_.reset();
    pending_.clear();
    pendingEvents_ = 0;
    lastSeconds_ = realSeconds;
  }
  // Written only on a change: the frames since the last change, a mask of the changed values, then
  // their differences. If value 0 alone drops from 100 to 90 four frames after the last change,
  // the bytes are 4, 1 and 19, the zigzag of -10.
  if (check != lastCheck_) {
    PutVarint(checks_, static_cast<uint64_t>(frameCount_ - lastCheckFrame_));
    uint8_t mask = 0;
    for (int i = 0; i < kReplayCheckValues; ++i)
      if (check[i] != lastCheck_[i]) mask |= static_cast<uint8_t>(1u << i);
    checks_.push_back(mask);
    for (int i = 0; i < kReplayCheckValues; ++i)
      if (mask & (1u << i)) PutSigned(checks_, check[i] - lastCheck_[i]);
    lastCheck_ = check;
    lastCheckFrame_ = frameCount_;
  }
  ++frameCount_;
}

// Leaves the recorder untouched, so recording can go on afterwards. Events not yet closed by
// EndFrame are left out.
Replay ReplayRecorder::Snapshot(const ReplayCheck& result) const {
  Replay r;
  r.header = header_;
  r.frameCount = frameCount_;
  r.frames = frames_;
  // Without this the idle frames at the end would be counted in frameCount but absent from the
  // stream, and playback would break there.
  FlushIdle(r.frames, idleRun_);
  r.checks = checks_;
  r.result = result;
  return r;
}

// Reads the first change ahead, so AfterFrame already knows at the first frame whether the
// expected values change there.
ReplayPlayer::ReplayPlayer(const Replay& replay) : replay_(replay) { ReadCheckChange(); }

// Looks one change ahead and keeps it in nextChange_ until its frame is played. The differences
// are added to expected_, so the previous change must have been moved there first, as AfterFrame
// does. At the end of the stream, or on a bad entry, no change is pending and expected_ keeps its
// values.
bool ReplayPlayer::ReadCheckChange() {
  Reader in{replay_.checks, checkPos_};
  if (in.pos >= in.bytes.size()) {
    nextChangeFrame_ = -1;
    return false;
  }
  const uint64_t gap = in.Varint();
  const uint8_t mask = static_cast<uint8_t>(in.Fixed(1));
  ReplayCheck next = expected_;
  for (int i = 0; i < kReplayCheckValues; ++i)
    if ((mask & (1u << i)) && !Add(next[i], in.Signed(), next[i])) in.Fail();
  checkPos_ = in.pos;
  // With no earlier change the count starts at -1, so a gap of 1 means frame 0. A gap of 0 is
  // refused because it would name the same frame again.
  const int64_t base = nextChangeFrame_ < 0 ? -1 : nextChangeFrame_;
  if (!in.ok || gap == 0 || gap > 0x7fffffff) {
    nextChangeFrame_ = -1;
    return false;
  }
  nextChangeFrame_ = static_cast<int>(base + static_cast<int64_t>(gap));
  nextChange_ = next;
  return true;
}

// Drops whatever was read of the frame, so the caller gets no half-decoded input.
bool ReplayPlayer::Broken(std::vector<InputEvent>* events, std::vector<std::string>* presses) {
  if (events) events->clear();
  if (presses) presses->clear();
  // Taken before frame_ is overwritten, so it tells where the stream broke. The -1 stands in place
  // of a value's index, and the last two numbers are the frames promised and the frames played. An
  // earlier divergence is kept.
  if (!divergence_) divergence_ = ReplayDivergence{frame_, -1, replay_.frameCount, frame_};
  frame_ = replay_.frameCount;  // a broken stream ends the playback
  return false;
}

// Produces one frame's input and returns false at the end or on a broken stream. Touches and
// presses come back in separate lists: each keeps its own order, but their order relative to each
// other is not kept.
bool ReplayPlayer::Next(double& realSeconds, std::vector<InputEvent>& events, std::vector<std::string>& presses) {
  events.clear();
  presses.clear();
  if (Done()) return false;
  if (idleLeft_ > 0) {
    --idleLeft_;
    realSeconds = seconds_;
    ++frame_;
    return true;
  }
  // If the stream ends before frameCount is reached, the tag reads as 0 with ok off; neither short
  // form is taken and the check at the end reports the break.
  Reader in{replay_.frames, framePos_};
  uint64_t tag = in.Varint();
  if (in.ok && (tag & kIdleTag)) {
    // This call plays the first frame of the run, hence the -1: tag 11 is a run of five, leaving
    // four for the next calls. A run of zero leaves -1 and counts as broken.
    idleLeft_ = static_cast<int>(std::min<uint64_t>(tag >> 1, 0x7fffffff)) - 1;
    framePos_ = in.pos;
    if (idleLeft_ < 0) return Broken();
    realSeconds = seconds_;
    ++frame_;
    return true;
  }
  if (in.ok && (tag & kCompactTag)) {
    int64_t dx = 0, dy = 0;
    if (!FromCompactMove(tag >> 2, dx, dy)) in.Fail();
    framePos_ = in.pos;
    if (!in.ok) return Broken(&events, &presses);
    int64_t lx = 0, ly = 0, x = 0, y = 0;
    OnGrid(lastPosition_, lx, ly);
    // Adds the change to the last step, then the step to the last position, mirroring Event. The
    // new step stays in lastStep_ for the next compact move.
    if (!Add(lastStep_[0], dx, lastStep_[0]) || !Add(lastStep_[1], dy, lastStep_[1]) || !Add(lx, lastStep_[0], x) ||
        !Add(ly, lastStep_[1], y))
      return Broken(&events, &presses);
    lastPosition_ = {static_cast<float>(x) / kGrid, static_cast<float>(y) / kGrid};
    events.push_back(InputEvent::Move(lastFinger_, lastPosition_));
    realSeconds = seconds_;
    ++frame_;
    return true;
  }
  if (tag & kSecondsTag) seconds_ = BitCast<double>(in.Fixed(8));
  const uint64_t count = tag >> 3;
  // The count comes from the file and may be huge, but each pass reads at least one byte, so the
  // loop ends with the stream at the latest.
  for (uint64_t i = 0; i < count && in.ok; ++i) {
    const uint8_t b = static_cast<uint8_t>(in.Fixed(1));
    uint8_t kind = b & 7;
    if (kind == kPressKind) {
      presses.push_back(in.Text());
      continue;
    }
    if (kind == kExtendedKind) {
      kind = static_cast<uint8_t>(in.Fixed(1));
      // A kind below 6 fits in the tag and is never written this way.
      if (kind < kPressKind) {
        in.Fail();
        break;
      }
    }
    // FocusGained is the highest kind accepted; one numbered after it would need this limit
    // raised.
    if (kind > static_cast<uint8_t>(InputEventKind::FocusGained)) {
      in.Fail();
      break;
    }
    InputEvent e;
    e.kind = static_cast<InputEventKind>(kind);
    if (b & kHasFinger) e.fingerId = static_cast<int>(in.Signed());
    if (b & kGridPosition) {
      int64_t lx = 0, ly = 0;
      OnGrid(lastPosition_, lx, ly);
      const int64_t sx = in.Signed(), sy = in.Signed();
      int64_t x = 0, y = 0;
      if (!Add(lx, sx, x) || !Add(ly, sy, y)) in.Fail();
      e.positionPixels = {static_cast<float>(x) / kGrid, static_cast<float>(y) / kGrid};
      lastStep_ = {sx, sy};
    } else if (b & kRawPosition) {
      e.positionPixels.x = AfterBitStep(lastPosition_.x, in.Signed(), in.ok);
      e.positionPixels.y = AfterBitStep(lastPosition_.y, in.Signed(), in.ok);
      lastStep_ = {0, 0};
    }
    if (HasPosition(e.kind)) {
      lastPosition_ = e.positionPixels;
      lastFinger_ = e.fingerId;
    }
    events.push_back(e);
  }
  framePos_ = in.pos;
  // A failed event may already have been pushed above; Broken clears both lists.
  if (!in.ok) return Broken(&events, &presses);
  realSeconds = seconds_;
  ++frame_;
  return true;
}

// Call it once after each successful Next, which has already advanced frame_; hence the - 1. The
// change is matched by equality, so skipping its frame would leave the expected values stale from
// then on.
void ReplayPlayer::AfterFrame(const ReplayCheck& check) {
  const int frame = frame_ - 1;
  if (frame == nextChangeFrame_) {
    expected_ = nextChange_;
    ReadCheckChange();
  }
  // Only the first difference is kept, since later ones may merely follow from it.
  if (divergence_) return;
  for (int i = 0; i < kReplayCheckValues; ++i) {
    if (check[i] != expected_[i]) {
      divergence_ = ReplayDivergence{frame, i, expected_[i], check[i]};
      return;
    }
  }
}

// For the end of playback. Stopping early is itself reported as a divergence, with the frame
// counts in place of values; otherwise the final values are compared with the recorded result and
// a difference is put on the last frame played.
void ReplayPlayer::Finish(const ReplayCheck& result) {
  if (divergence_) return;
  if (!Done()) {
    divergence_ = ReplayDivergence{frame_, -1, replay_.frameCount, frame_};
    return;
  }
  for (int i = 0; i < kReplayCheckValues; ++i) {
    if (result[i] != replay_.result[i]) {
      divergence_ = ReplayDivergence{frame_ - 1, i, replay_.result[i], result[i]};
      return;
    }
  }
}

}  // namespace iaido
