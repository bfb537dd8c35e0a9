// Renderer figures under Xvfb + llvmpipe at 1280x720 (re-runs itself under
// xvfb-run when there is no display):
//  1. 2,000 mesh renderers with 20 materials and the sun's soft shadows:
//     engine CPU per frame (culling, sorting, batching), the whole render
//     phase on the main thread (GL driver calls included), the wait for the
//     software rasteriser to finish, and draw calls per frame.
//  2. The render sandbox (--scene 99): whole frame time, CPU time of the
//     whole process per frame (every llvmpipe thread included), and where a
//     frame goes, step by step (each step finished on its own, so the steps
//     add up to more than a normal frame, which overlaps them).
//  3. The sandbox at each graphics quality the settings screen offers
//     (shading level, shadow mode, resolution scale).
//
//   render_bench            all of it
//   render_bench quick      skips the quality table
//   RENDER_BENCH_CONFIG="scale=0.7 res=1" render_bench quick
//                           the sandbox with other settings (see ApplyConfig)
//   render_bench shot out.png "shadows=1"
//                           a screenshot of the sandbox with those settings
//                           after a second of frames, to compare the look
//   render_bench ab "shadows=1" "shadows=2"
//                           two settings of the sandbox in alternation, a
//                           few frames each, so that the load of other
//                           programs falls on both alike: CPU per frame and
//                           per step, and the ratio
//
// The machine is shared, so every figure is a median over many frames;
// compare runs made at the same time, and prefer LP_NUM_THREADS=2 figures
// (they need few cores and so vary least) when judging a shader change.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/window_host.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_effect.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "scenes/render_test_scene.h"
#include "settings/graphics_quality.h"

namespace {

struct Figures {
  std::vector<double> prepare, submit, mainRender, mainFrame, gpu, frame, cpu;
  std::vector<eng::RenderStats> phases;
  int drawCalls = 0, batches = 0, shadowCalls = 0, drawn = 0;
  long triangles = 0, shadowTriangles = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// CPU time of the whole process (every thread) and of the calling (main) thread.
double NowMs() { return eng::Clock::NowMs(); }
double ProcessCpuMs() { return eng::Clock::ProcessCpuMs(); }
double ThreadCpuMs() { return eng::Clock::ThreadCpuMs(); }

void Run(eng::Runtime& rt, eng::Host& host, eng::RenderSystem& r, int frames, Figures& f) {
  for (int i = 0; i < frames; ++i) {
    double t0 = NowMs(), c0 = ProcessCpuMs(), m0 = ThreadCpuMs();
    host.PumpEvents();
    rt.Frame(1.f / 60.f);
    host.EndFrame();
    f.frame.push_back(NowMs() - t0);
    f.cpu.push_back(ProcessCpuMs() - c0);
    f.mainFrame.push_back(ThreadCpuMs() - m0);
    f.mainRender.push_back(r.stats().mainCpuMs);
    f.prepare.push_back(r.stats().cpuPrepareMs);
    f.submit.push_back(r.stats().cpuSubmitMs);
    f.gpu.push_back(r.stats().gpuWaitMs);
    f.phases.push_back(r.stats());
    f.drawCalls = r.stats().drawCalls;
    f.batches = r.stats().batches;
    f.shadowCalls = r.stats().shadowDrawCalls;
    f.drawn = r.stats().renderersDrawn;
    f.triangles = r.stats().triangles;
    f.shadowTriangles = r.stats().shadowTriangles;
  }
}

eng::SceneBuild BuildCrowd(eng::Scene&) {
  using namespace eng;
  RenderSettings::ResetForScene();
  auto* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition({0, 18, -30});
  camObj->transform()->LookAt({0, 0, 20});
  camObj->AddComponent<Camera>()->farClipPlane = 300;
  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({45, -30, 0});
  auto* l = sun->AddComponent<Light>();
  l->type = LightType::Directional;
  l->shadows = LightShadows::Soft;
  std::vector<std::shared_ptr<Mesh>> meshes = {Meshes::Box(vec3(1)), Meshes::Sphere(0.5f, 16, 8),
                                               Meshes::Cylinder(0.4f, 1, 16), Meshes::RoundedBox(vec3(1), 0.1f, 2),
                                               Meshes::Cone(0.5f, 1, 16)};
  std::vector<std::shared_ptr<Material>> mats;
  for (int i = 0; i < 20; ++i) {
    auto m = Material::Create("Standard");
    m->SetColor({0.3f + 0.035f * i, 0.8f - 0.03f * i, 0.5f, 1});
    m->SetFloat("_Metallic", (i % 4) / 3.f);
    m->SetFloat("_Glossiness", 0.2f + (i % 5) * 0.15f);
    mats.push_back(m);
  }
  auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->SetMesh(Meshes::Plane(200, 200));
  ground->SetSharedMaterial(mats[0]);
  for (int i = 0; i < 2000; ++i) {
    auto* o = GameObject::Create("Prop");
    o->transform()->SetPosition({(i % 50 - 25) * 2.0f, 0.5f, (i / 50) * 2.0f - 10});
    o->transform()->SetEulerAngles({0, float(i * 37 % 360), 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(meshes[i % meshes.size()]);
    r->SetSharedMaterial(mats[(i / 7) % mats.size()]);
  }
  co_return;
}

// 600 small boxes in view, each its own mesh (as composed parts are) or all
// one shared mesh: what a draw call costs on the main thread.
bool g_sharedParts = false;
eng::SceneBuild BuildParts(eng::Scene&) {
  using namespace eng;
  RenderSettings::ResetForScene();
  QualitySettings::shadows = ShadowQuality::Disable;
  auto* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition({0, 12, -20});
  camObj->transform()->LookAt({0, 0, 10});
  camObj->AddComponent<Camera>();
  auto mat = Material::Create("Standard");
  auto shared = Meshes::Box(vec3(0.5f));
  for (int i = 0; i < 600; ++i) {
    auto* o = GameObject::Create("Part");
    o->transform()->SetPosition({(i % 30 - 15) * 1.0f, 0.25f, (i / 30) * 1.0f});
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(g_sharedParts ? shared : Meshes::Box(vec3(0.5f)));
    r->SetSharedMaterial(mat);
  }
  co_return;
}

void Print(const char* title, const Figures& f) {
  std::printf("%s\n", title);
  std::printf("  engine CPU (cull, sort, batch)   %.3f ms median\n", Median(f.prepare));
  std::printf("  render phase on the main thread  %.3f ms median (GL driver calls included), of it %.3f ms CPU\n",
              Median(f.submit), Median(f.mainRender));
  std::printf("  main thread CPU per frame        %.3f ms median (the buffer swap included)\n", Median(f.mainFrame));
  if (Median(f.gpu) > 0) std::printf("  waiting for llvmpipe to finish   %.3f ms median\n", Median(f.gpu));
  std::printf("  whole frame                      %.3f ms median (%.1f fps)\n", Median(f.frame),
              1000.0 / Median(f.frame));
  std::printf("  CPU of all threads per frame     %.1f ms median\n", Median(f.cpu));
  std::printf("  draw calls per frame             %d (%d opaque batches, %d shadow)\n", f.drawCalls, f.batches,
              f.shadowCalls);
  std::printf("  renderers drawn %d, triangles %ld (and %ld in the shadow map)\n", f.drawn, f.triangles,
              f.shadowTriangles);
}

void PrintPhases(const Figures& f) {
  using P = eng::RenderStats::Phases;
  auto med = [&](eng::RenderStats::Phases eng::RenderStats::*which, double P::*slot) {
    std::vector<double> v;
    for (const auto& s : f.phases) v.push_back(s.*which.*slot);
    return Median(v);
  };
  std::printf("  step by step (each finished before the next; medians):\n");
  for (auto which : {&eng::RenderStats::phaseMs, &eng::RenderStats::phaseCpuMs}) {
    std::printf(
        "    %s shadow map %.2f | clear %.2f | opaque %.2f | sky %.2f | transparent %.2f | lines, smoke, text, "
        "flares %.2f | post + upscale %.2f | UI %.2f\n",
        which == &eng::RenderStats::phaseMs ? "wall ms:" : "cpu ms: ", med(which, &P::shadow), med(which, &P::clear),
        med(which, &P::opaque), med(which, &P::sky), med(which, &P::transparent), med(which, &P::effects),
        med(which, &P::post), med(which, &P::overlay));
  }
}

struct Quality {
  const char* name;
  const char* shadeKeyword;  // null: the low shading level
  bool reflectionsOff;       // "_NORMAL_OFF" and "_GLOSSYREFLECTIONS_OFF" on
  eng::ShadowQuality shadows;
  eng::ShadowResolution resolution;
  float shadowDistance;
  float renderScale;
};

std::vector<eng::Light*> g_sandboxLights;  // every light of the loaded sandbox, enabled or not

// A grey-scale post effect ("fx=1"), to see that effects still work at a resolution scale.
class GreyEffect final : public eng::PostEffect {
 public:
  void OnRenderImage(eng::RenderTexture* src, eng::RenderTexture* dst) override {
    static std::shared_ptr<eng::Material> mat = [] {
      eng::ShaderDesc d;
      d.name = "Bench/Grey";
      d.vertex = eng::ShaderDesc::FullscreenVertex();
      d.fragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  fragColor = vec4(vec3(g), 1.0);
}
)";
      d.zWrite = d.zTest = false;
      d.cull = eng::CullMode::Off;
      d.castsShadows = false;
      return std::make_shared<eng::Material>(eng::Shader::Register(d));
    }();
    eng::Graphics::Blit(src, dst, mat.get());
  }
};

// Settings as words: "scale=0.7" (resolution scale), "res=0..3" (shadow
// map size), "shadows=0|1|2" (off, hard, soft), "dist=20" (shadow
// distance), "fog=0|1", "lights=0|1" (point and spot lights), "fx=1" (a
// grey-scale post effect on the main camera), "sameframe=0|1" (the 3D
// image drawn in the frame that shows it, see RenderSystem::sameFrame), and keyword
// names ("_SHADE_MID _GLOSSYREFLECTIONS_OFF"), which replace the scene's
// global keywords when any is given; "nokeywords" clears them.
void ApplyConfig(const std::string& config) {
  using namespace eng;
  std::vector<std::string> words;
  for (size_t at = 0; at < config.size();) {
    size_t end = config.find_first_of(" ,", at);
    if (end == std::string::npos) end = config.size();
    if (end > at) words.push_back(config.substr(at, end - at));
    at = end + 1;
  }
  bool keywordsCleared = false;
  for (const std::string& w : words) {
    size_t eq = w.find('=');
    if (eq == std::string::npos) {
      if (!keywordsCleared) {
        for (const std::string& k : Shader::enabledGlobalKeywords()) Shader::DisableKeyword(k);
        keywordsCleared = true;
      }
      if (w != "nokeywords") Shader::EnableKeyword(w);
      continue;
    }
    std::string key = w.substr(0, eq);
    float v = std::stof(w.substr(eq + 1));
    if (key == "scale")
      QualitySettings::renderScale = v;
    else if (key == "res")
      QualitySettings::shadowResolution = static_cast<ShadowResolution>(std::clamp(int(v), 0, 3));
    else if (key == "shadows")
      QualitySettings::shadows = static_cast<ShadowQuality>(std::clamp(int(v), 0, 2));
    else if (key == "dist")
      QualitySettings::shadowDistance = v;
    else if (key == "fog")
      RenderSettings::fog = v != 0;
    else if (key == "sameframe") {
      if (RenderSystem* r = RenderSystem::Current()) r->sameFrame = v != 0;
    } else if (key == "lights") {
      for (Light* l : g_sandboxLights)
        if (l->type != LightType::Directional) l->SetEnabled(v != 0);
    } else if (key == "fx") {
      if (Camera* cam = Camera::main(); cam && v != 0 && !cam->gameObject()->GetComponent<GreyEffect>())
        cam->gameObject()->AddComponent<GreyEffect>();
    } else
      std::fprintf(stderr, "render_bench: unknown setting '%s'\n", w.c_str());
  }
}

void ApplyQuality(const Quality& q) {
  using namespace eng;
  for (const char* k : {"_SHADE_MID", "_SHADE_HIGH", "_SHADE_VHIGH", "_NORMAL_OFF", "_GLOSSYREFLECTIONS_OFF"})
    Shader::DisableKeyword(k);
  if (q.shadeKeyword) Shader::EnableKeyword(q.shadeKeyword);
  if (q.reflectionsOff) {
    Shader::EnableKeyword("_NORMAL_OFF");
    Shader::EnableKeyword("_GLOSSYREFLECTIONS_OFF");
  }
  QualitySettings::shadows = q.shadows;
  QualitySettings::shadowResolution = q.resolution;
  QualitySettings::shadowDistance = q.shadowDistance;
  QualitySettings::renderScale = q.renderScale;
}

// Two settings of the sandbox in alternation (see the top of the file).
int RunAB(eng::Runtime& rt, eng::Host& host, eng::RenderSystem& r, const std::string& a, const std::string& b) {
  rt.scenes().LoadSceneImmediate(game::kRenderTestScene);
  g_sandboxLights = eng::Light::all();
  // The scene's own settings are the base both start from.
  const auto keywords = eng::Shader::enabledGlobalKeywords();
  const float scale = eng::QualitySettings::renderScale, dist = eng::QualitySettings::shadowDistance;
  const auto shadows = eng::QualitySettings::shadows;
  const auto res = eng::QualitySettings::shadowResolution;
  const bool fog = eng::RenderSettings::fog;
  auto apply = [&](const std::string& config) {
    for (const std::string& k : eng::Shader::enabledGlobalKeywords()) eng::Shader::DisableKeyword(k);
    for (const std::string& k : keywords) eng::Shader::EnableKeyword(k);
    eng::QualitySettings::renderScale = scale;
    eng::QualitySettings::shadowDistance = dist;
    eng::QualitySettings::shadows = shadows;
    eng::QualitySettings::shadowResolution = res;
    eng::RenderSettings::fog = fog;
    for (eng::Light* l : g_sandboxLights) l->SetEnabled(true);
    r.sameFrame = false;
    ApplyConfig(config);
  };
  Figures fa, fb, warm;
  r.profilePhases = true;
  for (const std::string* c : {&a, &b}) {
    apply(*c);
    Run(rt, host, r, 10, warm);
  }
  for (int round = 0; round < 40; ++round) {
    apply(a);
    Run(rt, host, r, 1, warm);  // the first frame after a switch pays for state changes
    Run(rt, host, r, 4, fa);
    apply(b);
    Run(rt, host, r, 1, warm);
    Run(rt, host, r, 4, fb);
  }
  using P = eng::RenderStats::Phases;
  auto med = [](const Figures& f, double P::*slot) {
    std::vector<double> v;
    for (const auto& s : f.phases) v.push_back(s.phaseCpuMs.*slot);
    return Median(v);
  };
  std::printf("CPU ms of all threads, medians of 160 frames each, in alternation (every step finished on its own):\n");
  std::printf("  %-10s %8s %8s %7s\n", "", "A", "B", "B/A");
  auto row = [&](const char* name, double va, double vb) {
    std::printf("  %-10s %8.2f %8.2f %7.3f\n", name, va, vb, va > 0 ? vb / va : 0.0);
  };
  row("frame", Median(fa.cpu), Median(fb.cpu));
  row("shadow", med(fa, &P::shadow), med(fb, &P::shadow));
  row("clear", med(fa, &P::clear), med(fb, &P::clear));
  row("opaque", med(fa, &P::opaque), med(fb, &P::opaque));
  row("sky", med(fa, &P::sky), med(fb, &P::sky));
  row("effects", med(fa, &P::effects), med(fb, &P::effects));
  row("post", med(fa, &P::post), med(fb, &P::post));
  std::printf("  A: %s\n  B: %s\n", a.c_str(), b.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if ((!display || !*display) && !std::getenv("RENDER_BENCH_CHILD")) {
    setenv("RENDER_BENCH_CHILD", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1280x720x24"), argv[0]};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "render_bench needs a display or xvfb-run\n");
    return 1;
  }
  const bool quick = argc > 1 && std::strcmp(argv[1], "quick") == 0;
  const bool ab = argc > 3 && std::strcmp(argv[1], "ab") == 0;
  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  eng::AppOptions opts;
  eng::QualitySettings::vSyncCount = 0;
  eng::QualitySettings::targetFrameRate = 0;
  // The game's quality on a fresh install (nothing stored): the scenes set
  // only their look, so every figure below starts from the same quality.
  game::GraphicsQuality::ApplyStored();
  eng::Runtime rt;
  auto host = eng::WindowHost::Create(opts);
  if (!host) return 1;
  rt.AddSystem<eng::InputSystem>();
  eng::RenderSystem* r = eng::AddGlRenderSystem(rt);
  rt.scenes().Register(1, "Crowd", BuildCrowd);
  rt.scenes().Register(game::kRenderTestScene, "Render Test", game::BuildRenderTestScene);
  rt.scenes().Register(2, "Parts", BuildParts);

  const char* lp = std::getenv("LP_NUM_THREADS");
  std::printf("llvmpipe threads: %s (machine has %u hardware threads); resolution scale %.0f %%\n",
              lp ? lp : "default (one per core)", std::thread::hardware_concurrency(),
              eng::QualitySettings::renderScale * 100);

  if (ab) return RunAB(rt, *host, *r, argv[2], argv[3]);
  if (argc > 2 && std::strcmp(argv[1], "shot") == 0) {
    rt.scenes().LoadSceneImmediate(game::kRenderTestScene);
    g_sandboxLights = eng::Light::all();
    if (argc > 3) ApplyConfig(argv[3]);
    Figures f;
    Run(rt, *host, *r, 60, f);
    rt.Frame(1.f / 60.f);
    bool ok = host->SaveScreenshot(argv[2]);
    host->EndFrame();
    std::printf("%s %s\n", ok ? "saved" : "could not save", argv[2]);
    return ok ? 0 : 1;
  }

  rt.scenes().LoadSceneImmediate(1);
  Figures warm, crowd;
  Run(rt, *host, *r, 10, warm);
  r->measureGpu = true;
  Run(rt, *host, *r, 60, crowd);
  Print("2000 renderers, 20 materials, 5 shared meshes, soft sun shadows, 1280x720:", crowd);

  rt.scenes().LoadSceneImmediate(game::kRenderTestScene);
  g_sandboxLights = eng::Light::all();
  if (const char* v = std::getenv("RENDER_BENCH_CONFIG")) ApplyConfig(v);
  Figures warm2, sandbox, sandboxGpu, sandboxPhases;
  r->measureGpu = false;
  Run(rt, *host, *r, 20, warm2);
  Run(rt, *host, *r, 120, sandbox);
  r->measureGpu = true;
  Run(rt, *host, *r, 60, sandboxGpu);
  r->measureGpu = false;
  r->profilePhases = true;
  Run(rt, *host, *r, 60, sandboxPhases);
  r->profilePhases = false;
  sandbox.gpu = sandboxGpu.gpu;
  Print("render sandbox (--scene 99), 1280x720, the game's default quality:", sandbox);
  PrintPhases(sandboxPhases);

  // What a draw call costs: the same 600 boxes as 600 meshes and as one.
  for (bool shared : {false, true}) {
    g_sharedParts = shared;
    rt.scenes().LoadSceneImmediate(2);
    Figures w, f;
    Run(rt, *host, *r, 10, w);
    Run(rt, *host, *r, 60, f);
    std::printf("600 small boxes, %s: main-thread CPU in the renderer %.3f ms, %d draw calls\n",
                shared ? "one shared mesh (instanced)" : "each its own mesh", Median(f.mainRender), f.drawCalls);
  }
  if (quick) return 0;

  // The settings screen's choices (graphics quality, shadow quality) on the sandbox.
  using eng::ShadowQuality;
  using eng::ShadowResolution;
  const Quality table[] = {
      {"low shading, no shadows, 70 %", nullptr, true, ShadowQuality::Disable, ShadowResolution::Low, 10, 0.7f},
      {"low shading, hard shadows, 70 %", nullptr, true, ShadowQuality::HardOnly, ShadowResolution::Low, 15, 0.7f},
      {"medium shading, soft shadows, 70 %", "_SHADE_MID", true, ShadowQuality::All, ShadowResolution::Medium, 20,
       0.7f},
      {"high shading, soft shadows, 70 % (default)", "_SHADE_HIGH", false, ShadowQuality::All, ShadowResolution::Medium,
       20, 0.7f},
      {"high shading, soft shadows, 100 %", "_SHADE_HIGH", false, ShadowQuality::All, ShadowResolution::Medium, 20,
       1.f},
      {"very high shading, soft shadows, 100 %", "_SHADE_VHIGH", false, ShadowQuality::All, ShadowResolution::Medium,
       20, 1.f},
  };
  // The draw-call test above replaced the sandbox: load it again, so each
  // row measures the sandbox its label names.
  rt.scenes().LoadSceneImmediate(game::kRenderTestScene);
  g_sandboxLights = eng::Light::all();
  std::printf("render sandbox by quality (whole frame, CPU of all threads, main-thread render phase; medians):\n");
  for (const Quality& q : table) {
    ApplyQuality(q);
    Figures w, f;
    Run(rt, *host, *r, 10, w);
    Run(rt, *host, *r, 90, f);
    std::printf("  %-44s %6.2f ms (%5.1f fps)  cpu %6.1f ms  main %5.2f ms  %d draws\n", q.name, Median(f.frame),
                1000.0 / Median(f.frame), Median(f.cpu), Median(f.submit), f.drawCalls);
  }
  return 0;
}
