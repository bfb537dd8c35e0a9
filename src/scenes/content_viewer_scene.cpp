/*
 * Builds a showroom scene for looking over tractors and item lists. The scene builder sets up
 * light, camera and floor, then adds one viewer component and fills its settings from environment
 * variables. The viewer's Start picks the list and calls Show; afterwards Update turns key presses
 * or a timer into new indexes and calls Show again. Show throws away the display object, rebuilds
 * tractor, driver and item row below a new one, and aims the camera by their measured bounds.
 * Dressing a tractor is put off to later updates.
 */
#include "scenes/content_viewer_scene.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "driving/character_manager.h"
#include "platform/content/content_template.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_factory.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "scenes/content/game_content.h"
#include "scenes/scene_art.h"
#include "vehicle/vehicle_profile.h"

namespace game {
namespace {

// An empty variable counts as unset, so callers get their fallback in both cases.
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// World bounds of every renderer below `root`.
eng::Bounds TreeBounds(eng::GameObject* root) {
  eng::Bounds b;
  bool first = true;
  for (auto* r : root->GetComponentsInChildren<eng::MeshRenderer>()) {
    eng::Bounds rb = r->bounds();
    // The first renderer's box replaces the default one; merging into the default would drag its
    // own position into the result. Later boxes are merged by their two opposite corners.
    if (first) {
      b = rb;
      first = false;
    } else {
      b.Encapsulate(rb.min());
      b.Encapsulate(rb.max());
    }
  }
  // Without renderers the box sits at the root's position, so the camera and the row still have a
  // point to work from.
  if (first) b.center = root->transform()->position();
  return b;
}

// The scene builder sets the public fields right after adding the component, and the first Show,
// called from Start, already relies on them. The two indexes then change with the keys and the
// timer.
class ContentViewer final : public eng::Component {
 public:
  eng::Ref<eng::Camera> camera;
  int tractorIndex = 0;
  int listIndex = 0;
  bool focusItems = false;
  bool dress = false;
  float cycleSeconds = 0;
  std::string view = "threequarter";

  void Start() override {
    const GameContent& content = ShippedContent();
    lists_ = content.library().Names("itemLists");
    std::string wanted = Env("TRACTOR_VIEWER_LIST", "Bumpers");
    showList_ = wanted != "none";
    // An unknown name matches nothing and leaves listIndex at 0, which shows the first list. The
    // name "none" also ends up there, but showList_ keeps the row from being built.
    for (size_t i = 0; i < lists_.size(); ++i)
      if (lists_[i] == wanted) listIndex = static_cast<int>(i);
    Show();
  }

  // Key presses and the timer just move the indexes and set changed, so the display is rebuilt at
  // most once per update however many of them apply.
  void Update() override {
    int tractors = TractorCount();
    bool changed = false;
    // The test on tractors also keeps the modulo from dividing by zero when there is no tractor
    // list.
    if (eng::Input::GetKeyDown(eng::KeyCode::RightArrow) && tractors)
      tractorIndex = (tractorIndex + 1) % tractors, changed = true;
    // Adding the count first keeps the step back from going negative: with 5 tractors, index 0
    // becomes (0 + 5 - 1) % 5 = 4.
    if (eng::Input::GetKeyDown(eng::KeyCode::LeftArrow) && tractors)
      tractorIndex = (tractorIndex + tractors - 1) % tractors, changed = true;
    if (!lists_.empty() && eng::Input::GetKeyDown(eng::KeyCode::UpArrow))
      listIndex = (listIndex + 1) % static_cast<int>(lists_.size()), changed = true;
    if (!lists_.empty() && eng::Input::GetKeyDown(eng::KeyCode::DownArrow))
      listIndex = (listIndex + static_cast<int>(lists_.size()) - 1) % static_cast<int>(lists_.size()), changed = true;
    if (cycleSeconds > 0 && tractors) {
      timer_ += eng::Time::deltaTime();
      if (timer_ >= cycleSeconds) {
        // The timer starts again from 0, so time beyond cycleSeconds is dropped and not carried
        // over to the next tractor.
        timer_ = 0;
        tractorIndex = (tractorIndex + 1) % tractors;
        changed = true;
      }
    }
    if (changed) Show();
    // Dress the tractor once its own start-up placed the stored parts.
    if (pendingDress_ && ++dressDelay_ > 2) {
      // The counter moves just while a profile is pending. Show sets it to 0, and it reaches 3 on
      // the third pass through the check, which is when the parts go on.
      Dress(*pendingDress_);
      pendingDress_.reset();
    }
  }

 private:
  int TractorCount() const {
    auto list = ShippedContent().vehicleList();
    return list ? static_cast<int>(list->vehicleTemplates.size()) : 0;
  }

  // Everything shown hangs below display_, so destroying that one object clears the tractor, the
  // driver and the row together. References into the old display must not be used after this.
  void Show() {
    if (display_) eng::Destroy(display_.get());
    display_ = eng::GameObject::Create("Display");
    const GameContent& content = ShippedContent();
    eng::GameObject* tractor = nullptr;
    auto list = content.vehicleList();
    if (list && !list->vehicleTemplates.empty() && !focusItems) {
      // The index may come straight from the environment: with 5 tractors, 12 becomes 4 and -1
      // becomes 0. The list is known to be non-empty here, so the upper bound is at least 0.
      tractorIndex = std::clamp(tractorIndex, 0, static_cast<int>(list->vehicleTemplates.size()) - 1);
      tractor = eng::Instantiate(*list->vehicleTemplates[tractorIndex], display_->transform(), {0, 0, 0},
                                 eng::quat(1, 0, 0, 0));
      if (auto* profile = tractor ? tractor->GetComponent<VehicleProfile>() : nullptr) {
        eng::Log::Info("content viewer: tractor " + std::to_string(tractorIndex) + " " + profile->vehicleName);
        Seat(*profile);
        if (dress) {
          // Held for Update, which applies the parts a few passes later; a new tractor replaces
          // the pending one and restarts the count.
          pendingDress_ = profile;
          dressDelay_ = 0;
        }
      }
    }
    if (!tractor && !focusItems) {
      // No tractors yet: the driver on his own, standing in for one.
      if (auto d = content.driverTemplate())
        tractor = eng::Instantiate(*d, display_->transform(), {0, 0.5f, 0}, eng::quat(1, 0, 0, 0));
    }
    // The row must exist before Frame runs, because Frame measures it. It is null when the list is
    // hidden, empty or not found.
    eng::GameObject* row = showList_ ? BuildRow(content) : nullptr;
    Frame(tractor, row);
  }

  // A showroom set of parts, one from nearly every list.
  static void Dress(VehicleProfile& p) {
    p.PreviewBumper(2);
    p.PreviewBumperAccessory(1, 1);
    p.PreviewBumperAccessory(2, 2);
    p.PreviewBumperFlag(1, 0);
    p.PreviewBumperChains(1);
    p.PreviewRoof(1);
    p.PreviewWoofer(1);
    p.PreviewSteering(2);
    // The second argument is held to the number of silencer roots: a tractor with one root gets 1,
    // one with three gets 2.
    p.PreviewSilencer(3, std::min<int>(2, static_cast<int>(p.silencerRoot.size())));
    p.PreviewSilencerAccessory(2, 0);
    p.PreviewFrontIndicatorLight(1);
    p.PreviewRearIndicatorLight(2);
    p.PreviewRim(3, 0);
    p.PreviewSpinner(1, 0);
    p.PreviewWheelLed(1, 0);
    p.PreviewWooferDecalText("");
    p.PreviewFrontBumperDecal(2);
    p.PreviewFrontBumperDecalText(p.vehicleName);
  }

  // The driver is a child of the display, not of the tractor, and is tied to it through the follow
  // transform and the hand and leg targets taken from the profile. Without a driver template the
  // tractor stands empty.
  void Seat(VehicleProfile& profile) {
    auto driverTemplate = ShippedContent().driverTemplate();
    if (!driverTemplate) return;
    eng::GameObject* driver = eng::Instantiate(*driverTemplate, display_->transform());
    auto* cm = driver ? driver->GetComponent<CharacterManager>() : nullptr;
    if (!cm) return;
    cm->followTransform = profile.playerRoot;
    cm->leftHandIK = profile.leftHandIK;
    cm->rightHandIK = profile.rightHandIK;
    cm->leftLegIK = profile.leftLegIK;
    cm->rightLegIK = profile.rightLegIK;
  }

  eng::GameObject* BuildRow(const GameContent& content) {
    if (lists_.empty()) return nullptr;
    const std::string& name = lists_[listIndex];
    auto items = content.ItemList(name);
    if (!items) return nullptr;
    eng::GameObject* row = eng::GameObject::Create("Row " + name, display_->transform());
    // The row stands 5 units behind the tractor, or at the origin when the items are the subject
    // and no tractor is built.
    row->transform()->SetLocalPosition({0, 0, focusItems ? 0.f : -5.f});
    // The camera looks at the items' fronts (along -Z), so the row runs
    // towards -X to read left to right on screen.
    float x = 0;
    std::vector<eng::GameObject*> placed;
    for (size_t i = 0; i < items->items.size(); ++i) {
      const auto& item = items->items[i];
      // Items without a template leave no gap in the row, but labels show the index in the list,
      // so the numbers may skip.
      if (!item.itemTemplate) continue;
      eng::GameObject* holder = eng::GameObject::Create(item.name, row->transform());
      eng::GameObject* copy = eng::Instantiate(*item.itemTemplate, holder->transform());
      if (!copy) continue;
      copy->transform()->SetLocalPosition({0, 0, 0});
      eng::Bounds b = TreeBounds(copy);
      // Measured while the holder is still at its starting place, which gives the offset from
      // holder to visual centre. Templates whose origin is off centre are corrected with it when
      // the holder is moved.
      eng::vec3 local = b.center - holder->transform()->position();
      // The minimum keeps small items far enough apart for their labels. From x = 0, an item with
      // extent 0.5 gets slot -0.5 and moves x to -1.3; a tiny one after it counts as 0.2, gets
      // slot -1.5 and moves x to -2.0.
      float half = std::max(0.2f, b.extents.x);
      float slot = x - half;
      // Stand the item on the ground, centred on its slot.
      holder->transform()->SetLocalPosition({slot - local.x, b.extents.y - local.y + 0.02f, -local.z});
      // Leaves 0.3 between neighbours. At the end x is minus the row's length plus one spare gap,
      // and the centring below takes half of it off each holder: with x = -2.0 they move by +1.0.
      x -= 2 * half + 0.3f;
      eng::GameObject* label = eng::GameObject::Create("Label", holder->transform());
      label->transform()->SetLocalPosition({local.x, local.y + b.extents.y + 0.16f, local.z + b.extents.z});
      // Turned round because the camera stands on the +Z side and looks back at the row.
      label->transform()->SetLocalEulerAngles({0, 180, 0});
      auto* text = label->AddComponent<eng::TextMesh>();
      text->SetText(std::to_string(i) + " " + item.name + "\n" + std::to_string(item.price));
      text->fontSize = 40;
      text->characterSize = 0.022f;
      text->color = {0.1f, 0.1f, 0.12f, 1};
      placed.push_back(holder);
    }
    // Centre the row.
    for (eng::GameObject* h : placed)
      h->transform()->SetLocalPosition(h->transform()->localPosition() - eng::vec3(x * 0.5f, 0, 0));
    eng::Log::Info("content viewer: list " + name + " with " + std::to_string(placed.size()) + " templates");
    return row;
  }

  // Aims the camera in one of three ways: at the whole item row, close to the driver's seat, or at
  // the tractor from a named direction.
  void Frame(eng::GameObject* tractor, eng::GameObject* row) {
    if (!camera) return;
    eng::Transform* cam = camera->transform();
    if (focusItems && row) {
      eng::Bounds b = TreeBounds(row);
      float halfWidth = b.extents.x + 0.3f;
      // The field of view is vertical, so the aspect ratio turns it into the horizontal half
      // angle's tangent. At 40 degrees and 16:9 that is 0.364 * 1.78 = 0.647, and a half width of
      // 3.3 needs a distance of about 5.1.
      float tanHalf = std::tan(glm::radians(camera->fieldOfView * 0.5f)) * camera->aspect();
      // The larger of the distances for width and height is taken, so that both fit.
      float dist =
          std::max(halfWidth / tanHalf, (b.extents.y + 0.4f) / std::tan(glm::radians(camera->fieldOfView * 0.5f)));
      // The row's depth is added because the distance has to hold from its front, not from its
      // centre.
      cam->SetPosition(b.center + eng::vec3(-0.12f * dist, b.extents.y + 0.35f * dist * 0.3f, dist + b.extents.z));
      cam->LookAt(b.center + eng::vec3(0, 0.1f, 0));
      return;
    }
    eng::vec3 target = tractor ? TreeBounds(tractor).center : eng::vec3(0, 1, 0);
    // Half the diagonal of the bounds, so larger tractors push the camera back. Without one, 2
    // stands in.
    float size = tractor ? glm::length(TreeBounds(tractor).extents) : 2.f;
    // Three-quarter front by default; "side", "front", "rear" and "top" for checking.
    eng::vec3 dir(-0.85f, 0.45f, 0.95f);
    if (view == "side") dir = {-1.3f, 0.25f, 0.0f};
    if (view == "front") dir = {0.0f, 0.3f, 1.3f};
    if (view == "rear") dir = {0.6f, 0.5f, -1.1f};
    if (view == "top") dir = {-0.2f, 1.3f, 0.3f};
    // If the profile has no player root, the tractor's centre is used as the seat.
    if (view == "close" || view == "feet") {
      // The driver's seat from the front left: hands on the wheel (close) or feet on the pedals.
      eng::vec3 seat = target;
      if (auto* p = tractor ? tractor->GetComponent<VehicleProfile>() : nullptr)
        if (p->playerRoot) seat = p->playerRoot->position() + eng::vec3(0, view == "close" ? 0.45f : -0.35f, 0.3f);
      cam->SetPosition(seat + (view == "close" ? eng::vec3(-1.2f, 0.45f, 1.1f) : eng::vec3(-0.75f, 1.3f, -0.45f)));
      cam->LookAt(seat);
      return;
    }
    // The direction isn't normalised, so its length also sets the distance: size 2 gives a factor
    // of 5.2, and the default direction, about 1.35 long, puts the camera some 7 units away.
    cam->SetPosition(target + dir * (size * 2.1f + 1.f));
    cam->LookAt(target + eng::vec3(0, -0.1f, 0));
  }

  std::vector<std::string> lists_;
  bool showList_ = true;
  eng::Ref<eng::GameObject> display_;
  eng::Ref<VehicleProfile> pendingDress_;
  float timer_ = 0;
  int dressDelay_ = 0;
};

}  // namespace

eng::SceneBuild BuildContentViewerScene(eng::Scene&) {
  using namespace eng;
  // Comes before the settings below so that the reset can't undo them.
  RenderSettings::ResetForScene();
  RenderSettings::skybox = Material::Create("Skybox/Gradient");
  RenderSettings::ambientIntensity = 1.0f;
  RenderSettings::ambientSkyColor = {0.55f, 0.64f, 0.80f, 1};
  RenderSettings::ambientEquatorColor = {0.52f, 0.52f, 0.50f, 1};
  RenderSettings::ambientGroundColor = {0.30f, 0.28f, 0.24f, 1};

  auto* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 40;
  cam->farClipPlane = 300;

  AddSun({.euler = {48, 150, 0}, .color = {1, 0.96f, 0.88f, 1}, .intensity = 1.2f, .shadowStrength = 0.8f});

  auto ground = Material::Create("Standard");
  ground->SetColor("_Color", {0.62f, 0.6f, 0.55f, 1});
  ground->SetFloat("_Glossiness", 0.1f);
  auto* floor = GameObject::Create("Floor");
  auto* fr = floor->AddComponent<MeshRenderer>();
  fr->SetMesh(Meshes::Plane(80, 80, 1, 20));
  fr->SetSharedMaterial(ground);
  auto* floorCollider = floor->AddComponent<BoxCollider>();
  floorCollider->SetSize({80, 1, 80});
  // The box is 1 thick and centred at -0.5, which puts its top at height 0, level with the visible
  // plane.
  floorCollider->SetCenter({0, -0.5f, 0});

  auto* viewer = GameObject::Create("Content Viewer")->AddComponent<ContentViewer>();
  viewer->camera = cam;
  // Text that isn't a number reads as 0. An index beyond the list is left as it is here and
  // clamped in Show.
  viewer->tractorIndex = std::atoi(Env("TRACTOR_VIEWER_TRACTOR", "0").c_str());
  viewer->focusItems = Env("TRACTOR_VIEWER_FOCUS", "tractor") == "items";
  viewer->dress = Env("TRACTOR_VIEWER_DRESS", "0") == "1";
  viewer->view = Env("TRACTOR_VIEWER_VIEW", "threequarter");
  // 0, also the result for text that isn't a number, turns the cycling off.
  viewer->cycleSeconds = static_cast<float>(std::atof(Env("TRACTOR_VIEWER_CYCLE", "0").c_str()));
  co_return;
}

}  // namespace game
