// Dynamic geometry (lines, particles, world-space text, lens flares), post
// effects and the UI overlay.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/screen.h"
#include "platform/render/text_mesh.h"
#include "platform/render/ui_batch.h"

namespace eng::gl {
namespace {

// Positions are pixels from the bottom left: on a 1920 wide screen x = 960 maps to 0 and x = 1920
// to 1.
const char* kUiVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kUiFragment = R"(#version 330 core
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(u_tex, v_uv) * v_color; }
)";

GLuint BuildProgram(const char* vs, const char* fs) {
  auto stage = [](GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048];
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      Log::Error(std::string("UI shader failed to compile: ") + log);
    }
    return s;
  };
  GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; GL keeps it until the program lets go of
  // it.
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

// A soft round puff (smoke) and a bright glow with a faint ring (flares).
std::shared_ptr<Texture> MakeRadial(int size, bool glow) {
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixel centres map to -1..1, so r is 0 in the middle and 1 where the circle touches the
      // sides; the corners lie beyond 1.
      float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float a;
      if (glow) {
        // A tight core plus a wider, weaker halo: the centre sums to 1.25 before the final clamp
        // to 1.
        a = std::exp(-r * r * 9.f) + 0.5f * std::exp(-r * 4.5f) * 0.5f;
        a += 0.12f * std::exp(-std::pow((r - 0.8f) * 14.f, 2.f));
        // Fades to zero between r = 5/6 and r = 1, so the glow leaves no square outline on its
        // quad.
        a *= std::clamp((1 - r) * 6.f, 0.f, 1.f);
      } else {
        a = std::clamp(1 - r, 0.f, 1.f);
        // Smoothstep: level at both ends, so the puff has neither a peak in the middle nor a
        // visible rim.
        a = a * a * (3 - 2 * a);
      }
      t->SetPixel(x, y, vec4(1, 1, 1, std::clamp(a, 0.f, 1.f)));
    }
  t->wrapMode = TextureWrapMode::Clamp;
  t->Apply();
  return t;
}

// The normal is a fixed up vector, there to fill the vertex layout that all dynamic geometry
// shares.
void PushVertex(std::vector<DynVertex>& v, vec3 p, vec2 uv, vec4 c) {
  v.push_back(DynVertex{{p.x, p.y, p.z}, {0, 1, 0}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
}

}  // namespace

// Needs a current GL context and must run before any of the draws below, which rely on the vertex
// arrays, textures and materials made here.
void GlRenderSystem::CreateEffectResources() {
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glGenBuffers(1, &dynIbo_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  // The element buffer binding is stored in the vertex array, so binding dynVao_ later brings
  // dynIbo_ back with it. The array buffer binding is not, which is why DrawDynamic binds dynVbo_
  // again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
  const GLsizei stride = sizeof(DynVertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, p)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, n)));
  glEnableVertexAttribArray(kUV);
  glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, uv)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynVertex, c)));
  glBindVertexArray(0);
  // World-space geometry has no model matrix: the disabled instance
  // attributes read these constant identity columns.
  glVertexAttrib4f(kModel0 + 0, 1, 0, 0, 0);
  glVertexAttrib4f(kModel0 + 1, 0, 1, 0, 0);
  glVertexAttrib4f(kModel0 + 2, 0, 0, 1, 0);
  glVertexAttrib4f(kModel0 + 3, 0, 0, 0, 1);
  // White for draws whose vertex array has no colour attribute enabled. These constants belong to
  // the context, not to a vertex array.
  glVertexAttrib4f(kColor, 1, 1, 1, 1);

  uiProgram_ = BuildProgram(kUiVertex, kUiFragment);
  uiScreenLoc_ = glGetUniformLocation(uiProgram_, "u_screen");
  glUseProgram(uiProgram_);
  // glUniform1i writes to the program in use, hence glUseProgram first. The sampler stays on unit
  // 0, the unit DrawOverlay binds its textures to.
  glUniform1i(glGetUniformLocation(uiProgram_, "u_tex"), 0);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  // Locations 0, 1 and 2 must match the layout numbers in kUiVertex.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                        reinterpret_cast<void*>(offsetof(UIVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, color)));
  glBindVertexArray(0);

  puffTex_ = MakeRadial(64, false);
  glowTex_ = MakeRadial(128, true);
  lineMat_ = Material::Create("Unlit/Transparent");
  particleMat_ = Material::Create("Particles/Alpha Blended");
  particleMat_->SetMainTexture(puffTex_);
  textMat_ = Material::Create("GUI/Text Shader");
  flareMat_ = Material::Create("Sprites/Additive");
  flareMat_->SetMainTexture(glowTex_);
  blitMat_ = Material::Create("Hidden/Blit");
}

// Uploads one batch and draws it with the material; lines, particles, texts and flares all end
// here. Nothing is drawn or counted when the batch is empty or no program is available.
void GlRenderSystem::DrawDynamic(Material& material, const std::vector<DynVertex>& verts,
                                 const std::vector<uint32_t>& indices, Texture* overrideMainTex) {
  if (verts.empty() || indices.empty()) return;
  const bool textured = overrideMainTex || HasMainTexture(material);
  // An override texture also asks for the textured variant, even if the material has no main
  // texture of its own.
  Program* p =
      programs_.Get(*material.shader(), &material, sceneVariant_ | kVertexColor | (textured ? uint32_t{kMainTex} : 0u));
  if (!p) return;
  glUseProgram(p->id);
  ApplyState(material.shader()->desc());
  programs_.BindMaterial(*p, &material);
  // Comes after BindMaterial so that the override replaces whatever the material put on the
  // _MainTex unit.
  if (overrideMainTex) {
    static const int id = Shader::PropertyToID("_MainTex");
    for (const auto& u : p->uniforms)
      if (u.property == id && u.unit >= 0) ProgramCache::BindTexture(u.unit, overrideMainTex->nativeHandle());
  }
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  // Each batch replaces the whole buffer contents, so nothing from an earlier batch has to be kept
  // or offset.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(DynVertex)), verts.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long>(indices.size() / 3);
}

// Turns each line into a ribbon facing the camera, with two vertices per point. Vertices are in
// world space, and each line is its own draw because it may have its own material.
void GlRenderSystem::DrawLines(Camera& cam) {
  const vec3 camPos = cam.transform()->position();
  std::vector<DynVertex> v;
  std::vector<uint32_t> idx;
  for (LineRenderer* line : LineRenderer::all()) {
    if (line->positionCount() < 2) continue;
    // Bit n of the mask stands for layer n; masking with 31 keeps the shift inside the 32 bits.
    if (!(cam.cullingMask & (1 << (line->gameObject()->layer() & 31)))) continue;
    std::vector<vec3> pts = line->positions();
    if (!line->useWorldSpace)
      for (vec3& p : pts) p = line->transform()->TransformPoint(p);
    // Repeating the first point closes the loop. It is done before measuring, so the closing
    // segment counts towards the length, the widths and the colours.
    if (line->loop) pts.push_back(pts.front());
    v.clear();
    idx.clear();
    float total = 0;
    std::vector<float> along(pts.size(), 0);
    // Running length at each point: points 3 and then 4 metres apart give 0, 3 and 7, so the
    // middle one sits at t = 3/7 however the points are spaced.
    for (size_t i = 1; i < pts.size(); ++i) along[i] = total += glm::length(pts[i] - pts[i - 1]);
    for (size_t i = 0; i < pts.size(); ++i) {
      // The direction at a point runs from its previous to its next neighbour, so both segments
      // share one edge at the joint and no gap opens. An end point stands in for its missing
      // neighbour.
      vec3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < pts.size() ? i + 1 : i];
      vec3 dir = next - prev;
      // Coinciding points give no direction, and normalising a zero vector would put NaN into the
      // vertices.
      if (glm::length(dir) < 1e-6f) dir = vec3(0, 0, 1);
      vec3 toCam = camPos - pts[i];
      vec3 side = glm::cross(glm::normalize(dir), toCam);
      // The cross product vanishes when the line points straight at the camera; any fixed side
      // will do then.
      if (glm::length(side) < 1e-6f) side = vec3(1, 0, 0);
      side = glm::normalize(side);
      float t = total > 0 ? along[i] / total : 0.f;
      // Halved because the ribbon extends w to both sides: widths 0.2 to 0.4 at t = 0.5 with
      // multiplier 1 give w = 0.15.
      float w = (line->startWidth + (line->endWidth - line->startWidth) * t) * line->widthMultiplier * 0.5f;
      vec4 c = glm::mix(line->startColor, line->endColor, t);
      float u = along[i] * line->textureTiling;
      PushVertex(v, pts[i] - side * w, vec2(u, 0), c);
      PushVertex(v, pts[i] + side * w, vec2(u, 1), c);
      if (i > 0) {
        // Joins this pair of vertices to the previous one: for i = 1 the triangles are 0, 1, 3 and
        // 0, 3, 2.
        uint32_t b = static_cast<uint32_t>(i * 2);
        idx.insert(idx.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
      }
    }
    DrawDynamic(line->material ? *line->material : *lineMat_, v, idx);
  }
}

// Draws each system as camera-facing quads, one draw per system. Sorting happens within a system
// only; the systems themselves follow the order of the list.
void GlRenderSystem::DrawParticles(Camera& cam) {
  const vec3 camPos = cam.transform()->position();
  const vec3 right = cam.transform()->right(), up = cam.transform()->up();
  std::vector<DynVertex> v;
  std::vector<uint32_t> idx;
  std::vector<std::pair<float, int>> order;
  for (ParticleSystem* ps : ParticleSystem::all()) {
    const auto& parts = ps->particles();
    if (parts.empty()) continue;
    if (!(cam.cullingMask & (1 << (ps->gameObject()->layer() & 31)))) continue;
    const bool local = ps->main.simulationSpace == ParticleSimulationSpace::Local;
    order.clear();
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
      vec3 p = local ? ps->transform()->TransformPoint(parts[i].position) : parts[i].position;
      // Negated squared distance, so an ascending sort gives far to near: distances 2 and 5 become
      // -4 and -25, and the farther one is drawn first, as blending needs. Equal distances fall
      // back to the index.
      order.push_back({-glm::dot(p - camPos, p - camPos), i});
    }
    std::sort(order.begin(), order.end());  // far first
    v.clear();
    idx.clear();
    for (const auto& [d, i] : order) {
      const auto& part = parts[i];
      vec3 p = local ? ps->transform()->TransformPoint(part.position) : part.position;
      float half = ps->SizeOf(part) * 0.5f;
      float r = glm::radians(part.rotation), c = std::cos(r), s = std::sin(r);
      // Turns the camera's right and up axes by the particle's rotation, so the quad spins in the
      // view plane. Both are half the size long, as the corners lie at plus and minus each axis.
      vec3 ax = (right * c + up * s) * half, ay = (up * c - right * s) * half;
      vec4 col = ps->ColorOf(part);
      uint32_t b = static_cast<uint32_t>(v.size());
      PushVertex(v, p - ax - ay, {0, 0}, col);
      PushVertex(v, p + ax - ay, {1, 0}, col);
      PushVertex(v, p + ax + ay, {1, 1}, col);
      PushVertex(v, p - ax + ay, {0, 1}, col);
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    Material& m = ps->material ? *ps->material : *particleMat_;
    // A material without a texture of its own gets the soft puff instead of plain squares.
    DrawDynamic(m, v, idx, m.mainTexture() ? nullptr : puffTex_.get());
  }
}

void GlRenderSystem::DrawTexts(Camera& cam) {
  std::vector<DynVertex> v;
  // Each text is one quad drawn alone with its own texture, so these indices serve all of them.
  std::vector<uint32_t> idx{0, 1, 2, 0, 2, 3};
  for (TextMesh* t : TextMesh::all()) {
    if (!(cam.cullingMask & (1 << (t->gameObject()->layer() & 31)))) continue;
    auto tex = t->texture();
    if (!tex) continue;
    vec2 size = t->worldSize();
    // The anchor counts row by row, three to a row. Anchor 4 gives column 1 and row 1, which
    // centres the quad on the origin; anchor 0 puts its upper left corner there, so the text hangs
    // down and to the right.
    int a = static_cast<int>(t->anchor);
    float col = static_cast<float>(a % 3), row = static_cast<float>(a / 3);  // 0 left/upper .. 2 right/lower
    float x0 = -size.x * col * 0.5f, y1 = size.y * row * 0.5f;
    float x1 = x0 + size.x, y0 = y1 - size.y;
    const Transform* tr = t->transform();
    v.clear();
    PushVertex(v, tr->TransformPoint({x0, y0, 0}), {0, 0}, t->color);
    PushVertex(v, tr->TransformPoint({x1, y0, 0}), {1, 0}, t->color);
    PushVertex(v, tr->TransformPoint({x1, y1, 0}), {1, 1}, t->color);
    PushVertex(v, tr->TransformPoint({x0, y1, 0}), {0, 1}, t->color);
    DrawDynamic(*textMat_, v, idx, tex.get());
  }
}

// Collects the quads of all flares, from LensFlare components and then from lights, and draws them
// as one batch.
void GlRenderSystem::DrawFlares(Camera& cam, const mat4& viewProj) {
  const float dt = Time::unscaledDeltaTime();
  const vec3 camPos = cam.transform()->position();
  const float aspect = cam.aspect();
  std::vector<DynVertex> v;
  std::vector<uint32_t> idx;
  // Brightness changes the size of the quads, not their colour; visibility shrinks them and fades
  // their alpha as well.
  auto add = [&](vec3 worldPos, const Flare& flare, float brightness, vec4 color, float visibility) {
    if (visibility <= 0.001f || brightness <= 0.001f) return;
    // Pulled towards the camera so the lamp housing around the light does not hide its own glow.
    vec3 toCam = camPos - worldPos;
    float dist = glm::length(toCam);
    // Moves 0.4 units, or half the distance if that is less: a light 10 away moves 0.4, one 0.6
    // away moves 0.3, so the point never passes the camera. The lower bound on dist avoids
    // dividing by zero.
    vec3 pulled = worldPos + toCam / std::max(dist, 1e-4f) * std::min(0.4f, dist * 0.5f);
    vec4 clip = viewProj * vec4(pulled, 1);
    // Points at or behind the camera plane have no valid projection; dividing by a negative w
    // would mirror them onto the screen.
    if (clip.w <= 0) return;
    vec3 ndc = vec3(clip) / clip.w;
    for (const Flare::Element& e : flare.elements) {
      // Slides the element along the line through the screen centre: position 0 lies on the light,
      // 1 at the centre and 2 opposite. A light at (0.6, 0.4) puts position 2 at (-0.6, -0.4).
      vec2 c = vec2(ndc) * (1 - e.position);
      // Clip space spans -1..1 both ways, so the width is divided by the aspect to look square: at
      // aspect 2, hy = 0.2 gives hx = 0.1.
      float hy = e.size * brightness * visibility, hx = hy / aspect;
      vec4 col = color * e.color;
      col.a *= visibility;
      uint32_t b = static_cast<uint32_t>(v.size());
      PushVertex(v, {c.x - hx, c.y - hy, ndc.z}, {0, 0}, col);
      PushVertex(v, {c.x + hx, c.y - hy, ndc.z}, {1, 0}, col);
      PushVertex(v, {c.x + hx, c.y + hy, ndc.z}, {1, 1}, col);
      PushVertex(v, {c.x - hx, c.y + hy, ndc.z}, {0, 1}, col);
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
  };
  // Tests the view only, not whether something stands in front. The 5 percent margin keeps a flare
  // whose centre has just left the edge.
  auto onScreen = [&](vec3 p) {
    vec4 clip = viewProj * vec4(p, 1);
    if (clip.w <= 0) return false;
    vec3 ndc = vec3(clip) / clip.w;
    return std::abs(ndc.x) <= 1.05f && std::abs(ndc.y) <= 1.05f && ndc.z <= 1;
  };
  for (LensFlare* f : LensFlare::all()) {
    vec3 p = f->transform()->position();
    // Must precede add, which reads the visibility this call updates. It also runs for flares off
    // screen, so their state keeps up.
    f->StepVisibility(onScreen(p), dt);
    const Flare& flare = f->flare ? *f->flare : *Flare::Default();
    add(p, flare, f->brightness, f->color, f->visibility());
  }
  for (Light* l : Light::all()) {
    // A light whose object has a LensFlare was handled by the loop above and would otherwise glow
    // twice. Directional lights are left out because the flare is placed at the light's position.
    if (!l->flare || l->gameObject()->GetComponent<LensFlare>() || l->type == LightType::Directional) continue;
    vec3 p = l->transform()->position();
    add(p, *l->flare, l->intensity * 0.5f, l->color, onScreen(p) ? 1.f : 0.f);
  }
  if (v.empty()) return;
  // Flare corners are already in clip space: the shader passes them through.
  DrawDynamic(*flareMat_, v, idx);
}

// Draws the source over the whole target area with a material, the plain copy by default. A null
// destination means the current camera's target and viewport, or the full screen size if that
// viewport is empty.
void GlRenderSystem::Blit(RenderTexture* source, RenderTexture* destination, Material* material) {
  Material* m = material ? material : blitMat_.get();
  Program* p = programs_.Get(*m->shader(), m, kMainTex);
  // The retry uses blitMat_, and the check against it ends the recursion if the plain copy has no
  // program either.
  if (!p) {
    // The effect cannot run here: show the image unprocessed.
    if (m != blitMat_.get()) Blit(source, destination, nullptr);
    return;
  }
  RenderTexture* target = destination ? destination : cameraTarget_;
  Rect vp = destination ? Rect{0, 0, float(destination->width()), float(destination->height())}
                        : (cameraViewport_.width > 0 ? cameraViewport_
                                                     : Rect{0, 0, float(Screen::width()), float(Screen::height())});
  BindTarget(target, vp);
  glUseProgram(p->id);
  // A copy, so that switching off depth and culling for this pass leaves the shader's own
  // description as it was.
  ShaderDesc state = m->shader()->desc();
  state.zTest = false;
  state.zWrite = false;
  state.cull = CullMode::Off;
  ApplyState(state);
  programs_.BindMaterial(*p, m);
  if (source) {
    static const int id = Shader::PropertyToID("_MainTex");
    for (const auto& u : p->uniforms)
      if (u.property == id && u.unit >= 0) ProgramCache::BindTexture(u.unit, source->nativeHandle());
  }
  // A core profile needs a vertex array bound even without attributes; the vertex shader has to
  // derive the three corners from the vertex index.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

// Draws the UI batch straight to the window, in command order and without depth, so later commands
// cover earlier ones.
void GlRenderSystem::DrawOverlay() {
  const UIBatch::Frame& f = UIBatch::current();
  int calls = 0;
  if (!f.commands.empty()) {
    const int w = Screen::width(), h = Screen::height();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75, where weighting
    // by source alpha would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The calls above change GL state directly, so the remembered values no longer hold; -1 marks
    // them unknown for the next ApplyState.
    blend_ = zWrite_ = zTest_ = cull_ = -1;
    glUseProgram(uiProgram_);
    glUniform2f(uiScreenLoc_, float(w), float(h));
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.vertices.size() * sizeof(UIVertex)), f.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.indices.size() * sizeof(uint32_t)),
                 f.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UIBatch::Command& c : f.commands) {
      // Clip rectangles are pixels from the bottom left, as glScissor expects. The size is kept at
      // zero or more because GL rejects negative values and would leave the previous rectangle in
      // force.
      if (c.clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(c.clip->x)), static_cast<GLint>(std::floor(c.clip->y)),
                  static_cast<GLsizei>(std::max(0.f, std::ceil(c.clip->width))),
                  static_cast<GLsizei>(std::max(0.f, std::ceil(c.clip->height))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      Texture* t = c.texture ? c.texture.get() : Texture::white().get();
      GLuint name = t->nativeHandle();
      // White stands in for a missing texture or one without a GL name, so the quad shows its
      // plain vertex colour.
      glBindTexture(GL_TEXTURE_2D, name ? name : Texture::white()->nativeHandle());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
      ++calls;
    }
    // Scissor and depth mask also limit glClear, so leaving them set would spoil the clearing of
    // the next frame.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  }
  stats_.drawCalls += calls;
  // Called even when there was nothing to draw, so the batch is told of the end of every overlay
  // pass.
  UIBatch::FinishFrame(calls);
}

}  // namespace eng::gl
