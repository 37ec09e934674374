/*
 * Turns a frame's draw list into OpenGL ES 3 calls, made through a table of entry points looked up
 * at run time. Init fills the table, builds the one shader program, the streaming vertex buffer
 * and a white pixel texture, and only then sets ready_, which the drawing, target and read-back
 * methods check first. Draw uploads changed textures and vertices, then plays the list's clears
 * and batches in order, sending a state change only when it differs from the last one sent. fbo_
 * decides where pixels go: 0 is the window, another value the offscreen target, and both Draw and
 * ReadPixels bind it. The GL context must be current for every call that reaches GL, the
 * destructor's included.
 */
#include "backends/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

// Must come before the header: with 0 it declares the types and constants but no gl functions, so
// a direct call fails to compile instead of bypassing the loaded table.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace iaido::gl {

// Written once and expanded twice, as the fields of Api and as the loading code in Init, so a new
// entry point needs just one line here. Names go without their "gl" prefix, which the loader puts
// back. Init fails if a driver lacks one of these.
#define IAIDO_GL_FUNCTIONS(X)                                  \
  X(PFNGLGETSTRINGPROC, GetString)                             \
  X(PFNGLGETERRORPROC, GetError)                               \
  X(PFNGLCREATESHADERPROC, CreateShader)                       \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
  X(PFNGLDELETESHADERPROC, DeleteShader)                       \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
  X(PFNGLATTACHSHADERPROC, AttachShader)                       \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, BufferData)                           \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                     \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
  X(PFNGLGENTEXTURESPROC, GenTextures)                         \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                     \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
  X(PFNGLENABLEPROC, Enable)                                   \
  X(PFNGLDISABLEPROC, Disable)                                 \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
  X(PFNGLBLENDEQUATIONPROC, BlendEquation)                     \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                             \
  X(PFNGLCULLFACEPROC, CullFace)                               \
  X(PFNGLFRONTFACEPROC, FrontFace)                             \
  X(PFNGLDEPTHMASKPROC, DepthMask)                             \
  X(PFNGLCOLORMASKPROC, ColorMask)                             \
  X(PFNGLVIEWPORTPROC, Viewport)                               \
  X(PFNGLSCISSORPROC, Scissor)                                 \
  X(PFNGLCLEARCOLORPROC, ClearColor)                           \
  X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                         \
  X(PFNGLCLEARPROC, Clear)                                     \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                           \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
  X(PFNGLREADPIXELSPROC, ReadPixels)                           \
  X(PFNGLFINISHPROC, Finish)

// Optional: without fences (a driver that lacks them) frames are not throttled.
#define IAIDO_GL_SYNC_FUNCTIONS(X)           \
  X(PFNGLFENCESYNCPROC, FenceSync)           \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync) \
  X(PFNGLDELETESYNCPROC, DeleteSync)

// One function pointer per listed entry point, null until Init loads it.
struct GlRenderer::Api {
#define IAIDO_GL_FIELD(type, name) type name = nullptr;
  IAIDO_GL_FUNCTIONS(IAIDO_GL_FIELD)
  IAIDO_GL_SYNC_FUNCTIONS(IAIDO_GL_FIELD)
#undef IAIDO_GL_FIELD
};

namespace {

// The text must begin with #version, so it starts right after the opening parenthesis. Locations
// 0, 1 and 2 are the ones MakeVertexArray sets up; change both together.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Colour and texture are multiplied, so one program serves untextured batches too: they sample the
// white pixel, and white times the vertex colour is the vertex colour.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  oColor = vColor * texture(uTexture, vUv);
}
)";

// A rectangle in whole pixels, handed to GL as it is, so x and y name its lower left corner.
struct PixelBox {
  int x, y, w, h;
};

// Rounds the edges, not the size, so rectangles that share an edge still meet without a gap or
// overlap. x 0.4 with width 10.2 gives 0 to 11, and a neighbour starting at 10.6 starts at 11. A
// negative size becomes 0.
PixelBox ToPixels(Rect r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Boxes that do not meet give a size of 0, never a negative one, which GL would reject: 0..10 and
// 20..30 give x0 = 20, x1 = 10 and width 0. Callers test for that 0.
PixelBox Intersect(PixelBox a, PixelBox b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// Makes no GL call, so a renderer can be built before there is a context.
GlRenderer::GlRenderer() : gl_(std::make_unique<Api>()) {}

// Without a finished Init the table may hold null pointers, so nothing is called.
GlRenderer::~GlRenderer() {
  if (!ready_) return;
  ReleaseOffscreen();
  // A slot holds a fence only if fencing_ was on, so DeleteSync is known to be loaded when it is
  // called here.
  for (void*& fence : fences_) {
    if (fence) gl_->DeleteSync(static_cast<GLsync>(fence));
    fence = nullptr;
  }
  for (auto& [id, slot] : textures_) gl_->DeleteTextures(1, &slot.name);
  for (auto& [id, slot] : statics_) {
    gl_->DeleteBuffers(1, &slot.vbo);
    gl_->DeleteVertexArrays(1, &slot.vao);
  }
  gl_->DeleteTextures(1, &white_);
  gl_->DeleteBuffers(1, &vbo_);
  gl_->DeleteVertexArrays(1, &vao_);
  gl_->DeleteProgram(program_);
}

// Returns false with the reason in error, which may be null. The order matters: entry points
// first, since all the rest calls through them, and ready_ last.
bool GlRenderer::Init(GetProcAddressFn getProc, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!getProc) return fail("no getProcAddress function");
// Expands to a return from Init itself, so the first missing entry point ends the set-up and is
// named in the error.
#define IAIDO_GL_LOAD(type, name)                          \
  gl_->name = reinterpret_cast<type>(getProc("gl" #name)); \
  if (!gl_->name) return fail("GL entry point gl" #name " is missing");
  IAIDO_GL_FUNCTIONS(IAIDO_GL_LOAD)
#undef IAIDO_GL_LOAD
#if !defined(__EMSCRIPTEN__)
  // A page cannot block on the GPU (the browser paces its frames itself).
#define IAIDO_GL_LOAD_OPTIONAL(type, name) gl_->name = reinterpret_cast<type>(getProc("gl" #name));
  IAIDO_GL_SYNC_FUNCTIONS(IAIDO_GL_LOAD_OPTIONAL)
#undef IAIDO_GL_LOAD_OPTIONAL
#endif
  fencing_ = gl_->FenceSync && gl_->ClientWaitSync && gl_->DeleteSync;
  Api& g = *gl_;

  // On failure it deletes its own shader and reports the stage with the driver's log. The caller
  // still has to delete a shader compiled earlier, as the fragment branch below does with vs.
  auto compile = [&](GLenum kind, const char* source, GLuint& out) {
    out = g.CreateShader(kind);
    g.ShaderSource(out, 1, &source, nullptr);
    g.CompileShader(out);
    GLint ok = 0;
    g.GetShaderiv(out, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    g.GetShaderInfoLog(out, sizeof log, nullptr, log);
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    g.DeleteShader(out);
    return false;
  };
  GLuint vs = 0, fs = 0;
  if (!compile(GL_VERTEX_SHADER, kVertexShader, vs)) return false;
  if (!compile(GL_FRAGMENT_SHADER, kFragmentShader, fs)) {
    g.DeleteShader(vs);
    return false;
  }
  program_ = g.CreateProgram();
  g.AttachShader(program_, vs);
  g.AttachShader(program_, fs);
  g.LinkProgram(program_);
  // GL only marks an attached shader for deletion, so the program keeps working and the shaders go
  // when it does.
  g.DeleteShader(vs);
  g.DeleteShader(fs);
  GLint linked = 0;
  g.GetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    g.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    g.DeleteProgram(program_);
    program_ = 0;
    return fail(std::string("shader program: ") + log);
  }
  viewProjectionLoc_ = g.GetUniformLocation(program_, "uViewProjection");
  g.UseProgram(program_);
  // Uniform1i writes to the program in use, hence UseProgram first. The 0 is a texture unit, the
  // one Draw selects with GL_TEXTURE0.
  g.Uniform1i(g.GetUniformLocation(program_, "uTexture"), 0);

  MakeVertexArray(vao_, vbo_);

  // Stands in for texture id 0 and for ids that were never uploaded.
  const uint8_t white[4] = {255, 255, 255, 255};
  g.GenTextures(1, &white_);
  g.BindTexture(GL_TEXTURE_2D, white_);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL holds an error until it is asked for, so this single check covers the set-up calls above.
  if (GLenum e = g.GetError(); e != GL_NO_ERROR) return fail("GL error " + std::to_string(e) + " while setting up");
  ready_ = true;
  return true;
}

// Depends on the loaded table, not on ready_, so it can still name the driver after an Init that
// failed past loading. GL may return null for either string, shown as "?".
std::string GlRenderer::Description() const {
  if (!gl_->GetString) return "no GL";
  const auto* renderer = reinterpret_cast<const char*>(gl_->GetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(gl_->GetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

// VertexAttribPointer stores the buffer bound at that moment in the vertex array, so vbo must be
// bound before it; afterwards binding vao alone is enough to draw. Both stay bound on return, and
// callers rebind what they need.
void GlRenderer::MakeVertexArray(uint32_t& vao, uint32_t& vbo) {
  Api& g = *gl_;
  g.GenVertexArrays(1, &vao);
  g.BindVertexArray(vao);
  g.GenBuffers(1, &vbo);
  g.BindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = sizeof(DrawVertex);
  g.EnableVertexAttribArray(0);
  g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
  g.EnableVertexAttribArray(1);
  g.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
  g.EnableVertexAttribArray(2);
  g.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
}

// Buffer 0 is the streaming buffer refilled each frame. An unknown id gives 0, which Draw takes as
// "skip this batch".
uint32_t GlRenderer::VertexArrayFor(uint32_t buffer) const {
  if (buffer == 0) return vao_;
  auto it = statics_.find(buffer);
  return it == statics_.end() ? 0 : it->second.vao;
}

// Needs texture unit 0 active, and leaves the texture bound there.
void GlRenderer::UploadTexture(const TextureData& t) {
  // Too few bytes would make GL read past the end of the vector: 64 x 32 needs 8192. The sizes are
  // widened before multiplying so that the product cannot overflow an int.
  if (t.width <= 0 || t.height <= 0 || t.rgba.size() < static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4)
    return;
  Api& g = *gl_;
  TextureSlot& slot = textures_[t.id];
  // The version alone tells whether the pixels changed, so whoever edits them must also change it.
  if (slot.name != 0 && slot.version == t.version) return;
  const bool fresh = slot.name == 0;
  if (fresh) g.GenTextures(1, &slot.name);
  g.BindTexture(GL_TEXTURE_2D, slot.name);
  // Rows are packed without padding. Under an alignment of 8 a row of 3 pixels, 12 bytes, would be
  // read as 16.
  g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // These settings belong to the texture, so they are sent only when new or changed. The minifying
  // filter must be set: GL's default expects mipmaps, and only level 0 is uploaded here.
  if (fresh || slot.linear != t.linearFilter) {
    const GLint filter = t.linearFilter ? GL_LINEAR : GL_NEAREST;
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Storage is allocated anew only when the size changes; otherwise the pixels are replaced in
  // place.
  if (fresh || slot.width != t.width || slot.height != t.height)
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  else
    g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  slot.version = t.version;
  slot.width = t.width;
  slot.height = t.height;
  slot.linear = t.linearFilter;
  ++stats_.textureUploads;
}

// Works in stages: textures, a wait for an old frame, streamed vertices, static buffers, then
// clears and batches. The statistics are reset even when nothing can be drawn, so they never show
// an older frame.
void GlRenderer::Draw(const DrawList& list, Vec2i fb) {
  stats_ = {};
  if (!ready_) return;
  Api& g = *gl_;
  g.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  g.UseProgram(program_);
  g.BindVertexArray(vao_);
  g.ActiveTexture(GL_TEXTURE0);
  // Comes before the batches, which look their textures up by id in textures_.
  for (const TextureData* t : list.textures)
    if (t) UploadTexture(*t);

  // At most kFramesInFlight frames queued: a loop that never waits for the GPU (no vsync, an
  // offscreen driver) would otherwise keep every frame's orphaned vertex storage alive until the
  // GPU caught up, and memory would grow without bound.
  void*& fence = fences_[frameSlot_];
  // The slot was last used kFramesInFlight frames ago, so this waits for that frame alone; with 2
  // slots, frame 2 waits for frame 0. The flush bit makes sure the fence has been sent to the GPU,
  // as the wait could otherwise never end.
  if (fence) {
    g.ClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    g.DeleteSync(static_cast<GLsync>(fence));
    fence = nullptr;
    ++stats_.fenceWaits;
  }

  g.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = list.vertices.size() * sizeof(DrawVertex);
  if (bytes > 0) {
    // Orphan the old storage so the driver never waits on last frame's draws.
    if (bytes > vboCapacity_) vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
    // Capacity at least doubles when it grows and never shrinks: from 1000 bytes, a need of 1200
    // gives 2000 and a need of 5000 gives 5000. The full capacity is allocated, then only the used
    // part is filled.
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    g.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.vertices.data());
  }
  stats_.vertexBytes = bytes;

  // Static buffers: filled when first seen and again only when their contents changed. A buffer
  // still being drawn from by an earlier frame is orphaned by BufferData, never overwritten.
  for (const StaticVertices& s : list.staticBuffers) {
    if (s.buffer == 0 || !s.vertices) continue;
    StaticSlot& slot = statics_[s.buffer];
    // Leaves the new vertex array bound, which is why vao_ is bound again after the loop.
    if (slot.vao == 0) MakeVertexArray(slot.vao, slot.vbo);
    if (slot.version == s.version) continue;
    slot.version = s.version;
    const size_t staticBytes = s.vertices->size() * sizeof(DrawVertex);
    // A buffer made or filled earlier may still be bound, and BufferData writes to whichever is.
    g.BindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staticBytes), s.vertices->data(), GL_STATIC_DRAW);
    stats_.staticUploadBytes += staticBytes;
  }
  // boundArray mirrors GL's binding from here on; the two must change together.
  g.BindVertexArray(vao_);
  uint32_t boundArray = vao_;

  const PixelBox screen{0, 0, fb.x, fb.y};
  g.Viewport(0, 0, fb.x, fb.y);
  g.Enable(GL_SCISSOR_TEST);
  // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
  g.DepthFunc(GL_LEQUAL);
  // Meshes wind their outward faces clockwise on screen.
  g.FrontFace(GL_CW);
  g.CullFace(GL_BACK);
  g.Disable(GL_CULL_FACE);
  g.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  // Pixels no camera clears start black, so nothing stale shows; skipped when the first clear
  // covers the whole framebuffer anyway (a full-screen clear costs real time on a software GPU).
  g.ClearDepthf(1);
  // The clear must come before the first batch, write both colour and depth, be opaque and span
  // the framebuffer. At 800 x 600 a viewport of 0, 0, 800, 600 qualifies; one 400 wide does not,
  // and the black clear runs.
  const bool firstClearCoversAll =
      !list.clears.empty() && list.clears[0].beforeBatch == 0 && list.clears[0].clearColor &&
      list.clears[0].clearDepth && list.clears[0].color.a >= 1.0f &&
      Intersect(ToPixels(list.clears[0].viewportPixels), screen).w == fb.x &&
      Intersect(ToPixels(list.clears[0].viewportPixels), screen).h == fb.y &&
      ToPixels(list.clears[0].viewportPixels).x <= 0 && ToPixels(list.clears[0].viewportPixels).y <= 0;
  if (!firstClearCoversAll) {
    g.Scissor(0, 0, fb.x, fb.y);
    g.ClearColor(0, 0, 0, 1);
    // GL's clear obeys the depth mask. Whether this clear runs or the list's own first one
    // replaces it, the mask ends up on, which is what depthWrite starting at 1 assumes.
    g.DepthMask(GL_TRUE);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Cached state: -1 forces the first batch to set everything.
  int blend = -1, depthTest = -1, depthWrite = 1, cull = 0;
  // The uploads left some texture bound, so the first batch must bind its own. Starting at 0 would
  // not do: 0 is the valid id for the white pixel, and a first batch using it would keep the
  // uploaded texture.
  TextureId boundTexture = UINT32_MAX;
  const DrawBatch* lastMatrix = nullptr;
  size_t nextClear = 0;
  // Runs the clears due up to the given batch, each once, as nextClear only moves forward. The
  // clears must be sorted by beforeBatch: with clears at 0 and 3, the second waits until batch 3,
  // and a smaller number placed behind it would wait as well.
  auto runClears = [&](size_t beforeBatch) {
    while (nextClear < list.clears.size() && list.clears[nextClear].beforeBatch <= beforeBatch) {
      const DrawClear& c = list.clears[nextClear++];
      const PixelBox box = Intersect(ToPixels(c.viewportPixels), screen);
      if (box.w == 0 || box.h == 0) continue;
      // GL's clear ignores the viewport but obeys the scissor, so this is what keeps a camera's
      // clear inside its own area.
      g.Scissor(box.x, box.y, box.w, box.h);
      GLbitfield bits = 0;
      if (c.clearColor) {
        g.ClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
        bits |= GL_COLOR_BUFFER_BIT;
      }
      if (c.clearDepth) {
        // A batch may have turned depth writes off, and then the clear would leave depth
        // untouched. The cached value changes too; left at 0, it would let the next batch that
        // wants no depth writes make them.
        g.DepthMask(GL_TRUE);
        depthWrite = 1;
        bits |= GL_DEPTH_BUFFER_BIT;
      }
      if (bits) g.Clear(bits);
      ++stats_.clears;
    }
  };

  for (size_t i = 0; i < list.batches.size(); ++i) {
    // Comes before the skips below, so an empty or hidden batch never holds back a clear.
    runClears(i);
    const DrawBatch& b = list.batches[i];
    if (b.vertexCount == 0) continue;
    const PixelBox vp = ToPixels(b.viewportPixels);
    // The viewport is set unclipped even when it reaches outside the screen, because it fixes the
    // scale of the picture; cutting it would squash the image. The scissor does the cutting.
    g.Viewport(vp.x, vp.y, vp.w, vp.h);
    PixelBox clip = Intersect(vp, screen);
    if (b.hasScissor) clip = Intersect(clip, ToPixels(b.scissorPixels));
    // Leaving here is harmless to the cached state, which changes only along with the GL call it
    // stands for.
    if (clip.w == 0 || clip.h == 0) continue;
    g.Scissor(clip.x, clip.y, clip.w, clip.h);
    if (int want = static_cast<int>(b.blend); want != blend) {
      blend = want;
      if (b.blend == BlendMode::Opaque) {
        g.Disable(GL_BLEND);
      } else {
        g.Enable(GL_BLEND);
        g.BlendEquation(GL_FUNC_ADD);
        // Source 0.8 with alpha 0.5 over 0.4: additive gives 0.8 * 0.5 + 0.4 = 0.8 and keeps the
        // target's alpha; normal blending gives 0.8 * 0.5 + 0.4 * 0.5 = 0.6. The separate alpha
        // factors keep an opaque target opaque: 0.5 + 1 * 0.5 = 1.
        if (b.blend == BlendMode::Additive)
          g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
          g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
    // With the depth test off GL writes no depth either, so depthWrite has an effect only on
    // batches that also test.
    if (int want = b.depthTest ? 1 : 0; want != depthTest) {
      depthTest = want;
      if (want)
        g.Enable(GL_DEPTH_TEST);
      else
        g.Disable(GL_DEPTH_TEST);
    }
    if (int want = b.depthWrite ? 1 : 0; want != depthWrite) {
      depthWrite = want;
      g.DepthMask(want ? GL_TRUE : GL_FALSE);
    }
    if (int want = b.cullBackFaces ? 1 : 0; want != cull) {
      cull = want;
      if (want)
        g.Enable(GL_CULL_FACE);
      else
        g.Disable(GL_CULL_FACE);
    }
    if (b.texture != boundTexture) {
      boundTexture = b.texture;
      auto it = textures_.find(b.texture);
      g.BindTexture(GL_TEXTURE_2D, b.texture != 0 && it != textures_.end() ? it->second.name : white_);
    }
    // Compares the bytes of the matrices, so batches of one camera share a single upload.
    // lastMatrix points into the list, which stays unchanged during the call.
    if (!lastMatrix || std::memcmp(lastMatrix->viewProjection.m, b.viewProjection.m, sizeof b.viewProjection.m) != 0) {
      g.UniformMatrix4fv(viewProjectionLoc_, 1, GL_FALSE, b.viewProjection.m);
      lastMatrix = &b;
    }
    // firstVertex counts within the batch's own buffer, so the right vertex array must be bound
    // before the draw.
    if (const uint32_t array = VertexArrayFor(b.buffer); array != boundArray) {
      if (array == 0) continue;  // a static buffer the list did not hand over
      g.BindVertexArray(array);
      boundArray = array;
    }
    g.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    ++stats_.drawCalls;
  }
  // Runs the clears placed after the last batch, and all of them when the list has no batches.
  runClears(SIZE_MAX);
  // Blending and the depth test stay as the last batch left them, which is why their cached values
  // start at -1 in each frame.
  g.DepthMask(GL_TRUE);
  g.Disable(GL_CULL_FACE);
  g.Disable(GL_SCISSOR_TEST);
  // Marks the end of this frame's commands in the slot the wait above emptied. Without fencing the
  // slot stays null and the wait never happens.
  if (fencing_) fence = g.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  frameSlot_ = (frameSlot_ + 1) % kFramesInFlight;
}

// Later Draw and ReadPixels calls use the offscreen target until UseWindowTarget. Asking again for
// the same size keeps the existing one.
bool GlRenderer::UseOffscreenTarget(Vec2i px, std::string* error) {
  if (!ready_) {
    if (error) *error = "GL is not set up";
    return false;
  }
  Api& g = *gl_;
  if (fbo_ != 0 && fboSize_ == px) return true;
  ReleaseOffscreen();
  g.GenFramebuffers(1, &fbo_);
  g.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  g.GenRenderbuffers(1, &colorRb_);
  g.BindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  g.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, px.x, px.y);
  g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  g.GenRenderbuffers(1, &depthRb_);
  g.BindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, px.x, px.y);
  g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  const GLenum status = g.CheckFramebufferStatus(GL_FRAMEBUFFER);
  // Releasing sets fbo_ back to 0, so after a failure drawing goes to the window, even if an
  // offscreen target was in use before.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "offscreen framebuffer incomplete (" + std::to_string(status) + ")";
    ReleaseOffscreen();
    return false;
  }
  fboSize_ = px;
  return true;
}

void GlRenderer::UseWindowTarget() { ReleaseOffscreen(); }

// Also the way back to the window, since the ids end up 0. Zeroing them makes a second call delete
// nothing, so it can run before creating a target, after a failure and in the destructor.
void GlRenderer::ReleaseOffscreen() {
  if (!ready_) return;
  Api& g = *gl_;
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (colorRb_) g.DeleteRenderbuffers(1, &colorRb_);
  if (depthRb_) g.DeleteRenderbuffers(1, &depthRb_);
  if (fbo_) g.DeleteFramebuffers(1, &fbo_);
  colorRb_ = depthRb_ = fbo_ = 0;
  fboSize_ = {};
}

// Reads the current target from its lower left corner, so the first row in out is the bottom of
// the picture. For the window, read before the frame is presented, as its contents are not
// guaranteed afterwards.
bool GlRenderer::ReadPixels(Vec2i px, PixelImage& out) {
  out = {};
  if (!ready_ || px.x <= 0 || px.y <= 0) return false;
  Api& g = *gl_;
  g.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  g.PixelStorei(GL_PACK_ALIGNMENT, 1);
  out.width = px.x;
  out.height = px.y;
  out.rgba.resize(static_cast<size_t>(px.x) * static_cast<size_t>(px.y) * 4);
  g.ReadPixels(0, 0, px.x, px.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // A failed read hands back an empty image, not one full of zeros.
  if (g.GetError() != GL_NO_ERROR) {
    out = {};
    return false;
  }
  return true;
}

// Blocks until the GPU has carried out everything sent so far.
void GlRenderer::Finish() {
  if (ready_) gl_->Finish();
}

}  // namespace iaido::gl
