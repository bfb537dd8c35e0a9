// Renderer figures under Xvfb + llvmpipe at 1280x720 (re-runs itself under
// xvfb-run when there is no display):
//  1. 2,000 mesh renderers with 20 materials and the sun's soft shadows:
//     engine CPU per frame (culling, sorting, batching), the whole render
//     phase on the main thread (GL driver calls included), the wait for the
//     software rasteriser to finish, and draw calls per frame.
//  2. The render sandbox (--scene 99): whole frame time, and the number of
//     threads llvmpipe rasterises with.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/window_host.h"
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
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "scenes/render_test_scene.h"

namespace {

struct Figures {
  std::vector<double> prepare, submit, gpu, frame;
  int drawCalls = 0, batches = 0, shadowCalls = 0, drawn = 0;
  long triangles = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Run(eng::Runtime& rt, eng::Host& host, eng::RenderSystem& r, int frames, Figures& f) {
  for (int i = 0; i < frames; ++i) {
    double t0 = NowMs();
    host.PumpEvents();
    rt.Frame(1.f / 60.f);
    host.EndFrame();
    f.frame.push_back(NowMs() - t0);
    f.prepare.push_back(r.stats().cpuPrepareMs);
    f.submit.push_back(r.stats().cpuSubmitMs);
    f.gpu.push_back(r.stats().gpuWaitMs);
    f.drawCalls = r.stats().drawCalls;
    f.batches = r.stats().batches;
    f.shadowCalls = r.stats().shadowDrawCalls;
    f.drawn = r.stats().renderersDrawn;
    f.triangles = r.stats().triangles;
  }
}

eng::SceneBuild BuildCrowd(eng::Scene&) {
  using namespace eng;
  RenderSettings::ResetForScene();
  QualitySettings::shadows = ShadowQuality::All;
  QualitySettings::shadowResolution = ShadowResolution::Medium;
  QualitySettings::shadowDistance = 40;
  Shader::EnableKeyword("_SHADE_HIGH");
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

void Print(const char* title, const Figures& f) {
  std::printf("%s\n", title);
  std::printf("  engine CPU (cull, sort, batch)   %.3f ms median\n", Median(f.prepare));
  std::printf("  render phase on the main thread  %.3f ms median (GL driver calls included)\n", Median(f.submit));
  if (Median(f.gpu) > 0) std::printf("  waiting for llvmpipe to finish   %.3f ms median\n", Median(f.gpu));
  std::printf("  whole frame                      %.3f ms median (%.1f fps)\n", Median(f.frame), 1000.0 / Median(f.frame));
  std::printf("  draw calls per frame             %d (%d opaque batches, %d shadow)\n", f.drawCalls, f.batches,
              f.shadowCalls);
  std::printf("  renderers drawn %d, triangles %ld\n", f.drawn, f.triangles);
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
  eng::Log::SetStderrMinLevel(eng::LogLevel::Error);
  eng::AppOptions opts;
  eng::QualitySettings::vSyncCount = 0;
  eng::QualitySettings::targetFrameRate = 0;
  eng::Runtime rt;
  auto host = eng::WindowHost::Create(opts);
  if (!host) return 1;
  rt.AddSystem<eng::InputSystem>();
  eng::RenderSystem* r = eng::AddGlRenderSystem(rt);
  rt.scenes().Register(1, "Crowd", BuildCrowd);
  rt.scenes().Register(game::kRenderTestScene, "Render Test", game::BuildRenderTestScene);

  const char* lp = std::getenv("LP_NUM_THREADS");
  std::printf("llvmpipe threads: %s (machine has %u hardware threads)\n",
              lp ? lp : "default (one per core)", std::thread::hardware_concurrency());

  rt.scenes().LoadSceneImmediate(1);
  Figures warm, crowd;
  Run(rt, *host, *r, 10, warm);
  r->measureGpu = true;
  Run(rt, *host, *r, 60, crowd);
  Print("2000 renderers, 20 materials, 5 shared meshes, soft sun shadows, 1280x720:", crowd);

  rt.scenes().LoadSceneImmediate(game::kRenderTestScene);
  Figures warm2, sandbox, sandboxGpu;
  r->measureGpu = false;
  Run(rt, *host, *r, 20, warm2);
  Run(rt, *host, *r, 120, sandbox);
  r->measureGpu = true;
  Run(rt, *host, *r, 60, sandboxGpu);
  sandbox.gpu = sandboxGpu.gpu;
  Print("render sandbox (--scene 99), 1280x720:", sandbox);
  return 0;
}
