// The garage on every screen shape a player brings: phones from 16:9 to
// 21:9 (one with a notch), 4:3 and 16:10 tablets. The canvas matches on
// height, so narrow screens have less width. On each, the home and the list
// screens keep every control and read-out inside the safe area, and no two
// of them overlap (a covered tab cannot be tapped).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "garage/menu_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_system.h"
#include "scenes/menu_scene.h"
#include "support/game_fixture.h"
#include "vehicle/tractor_fixture.h"

namespace {

using testing_support::GameFixture;

constexpr int kLayoutScene = 231;

// Read-outs that are no controls but must not hide under one either.
constexpr const char* kPlates[] = {"ListTitle", "PremiumBalance", "CoinBalance"};

bool UnderScrollView(const eng::GameObject* go) {
  for (eng::Transform* t = go->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<eng::ui::ScrollRect>()) return true;
  return false;
}

bool IsAncestor(const eng::GameObject* a, const eng::GameObject* b) {
  for (eng::Transform* t = b->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

void Collect(eng::Transform* t, std::vector<eng::GameObject*>& out) {
  out.push_back(t->gameObject());
  for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), out);
}

struct Block {
  eng::GameObject* go;
  eng::Rect rect;
};

// Every shown control (cards count as their scroll view) and plate.
std::vector<Block> Blocks() {
  std::vector<Block> out;
  std::vector<eng::GameObject*> all;
  eng::ui::UiSystem* ui = eng::ui::UiSystem::Current();
  if (!ui) return out;
  ui->UpdateLayout();
  for (eng::ui::Canvas* c : ui->DrawOrder())
    if (c->isRootCanvas()) Collect(c->gameObject()->transform(), all);
  for (eng::GameObject* go : all) {
    if (!eng::ui::IsShown(go)) continue;
    const bool plate =
        std::any_of(std::begin(kPlates), std::end(kPlates), [go](const char* name) { return go->name() == name; });
    const bool control = go->GetComponent<eng::ui::Selectable>() && !UnderScrollView(go);
    const bool scroll = go->GetComponent<eng::ui::ScrollRect>() != nullptr;
    if (plate || control || scroll) out.push_back({go, go->GetComponent<eng::ui::RectTransform>()->screenRect()});
  }
  return out;
}

std::string Describe(const Block& b) {
  return eng::ui::WidgetPath(b.go) + " [" + std::to_string(int(b.rect.x)) + "," + std::to_string(int(b.rect.y)) + " " +
         std::to_string(int(b.rect.width)) + "x" + std::to_string(int(b.rect.height)) + "]";
}

void ExpectTidy(const std::string& where) {
  SCOPED_TRACE(where);
  const eng::Rect safe = eng::Screen::safeArea();
  const std::vector<Block> blocks = Blocks();
  EXPECT_GT(blocks.size(), 3u);
  constexpr float kSlack = 1.f;  // rounding of the canvas scale
  for (const Block& b : blocks) {
    EXPECT_TRUE(b.rect.x >= safe.x - kSlack && b.rect.y >= safe.y - kSlack && b.rect.xMax() <= safe.xMax() + kSlack &&
                b.rect.yMax() <= safe.yMax() + kSlack)
        << Describe(b) << " leaves the safe area";
  }
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t j = i + 1; j < blocks.size(); ++j) {
      const Block &a = blocks[i], &b = blocks[j];
      if (IsAncestor(a.go, b.go) || IsAncestor(b.go, a.go)) continue;
      const float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.x, b.rect.x);
      const float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.y, b.rect.y);
      EXPECT_FALSE(w > kSlack && h > kSlack) << Describe(a) << " overlaps " << Describe(b);
    }
}

struct Shape {
  int width, height;
  float notch;  // pixels lost at each side in landscape
};

TEST(GarageLayout, NoControlOverlapsAnotherOrLeavesTheSafeAreaOnAnyScreenShape) {
  const Shape shapes[] = {
      {1280, 720, 0},    // 16:9 desktop window
      {2160, 1080, 0},   // 18:9 phone
      {2400, 1080, 96},  // 20:9 phone with a notch
      {2520, 1080, 0},   // 21:9 phone
      {1024, 768, 0},    // 4:3 tablet and old monitors
      {1920, 1200, 0},   // 16:10 tablet
  };
  for (const Shape& shape : shapes) {
    const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    GameFixture game;
    eng::Screen::SetSize(shape.width, shape.height);
    if (shape.notch > 0) eng::Screen::SetSafeArea({shape.notch, 0, shape.width - 2 * shape.notch, float(shape.height)});
    tractor_fixture::Content content = tractor_fixture::MakeContent();
    game::GarageContent garage;
    garage.vehicleList = std::make_shared<game::VehicleListSO>();
    for (int i = 0; i < 2; ++i)
      garage.vehicleList->vehicleTemplates.push_back(
          tractor_fixture::MakeTractor(content, {.vehicleName = "Shape" + std::to_string(i), .isUnlocked = i == 0}));
    game::GarageObjects objects;
    game.runtime().scenes().Register(kLayoutScene, "Layout", [&](eng::Scene&) -> eng::SceneBuild {
      objects = game::BuildGarage(garage);
      co_return;
    });
    game.LoadScene(kLayoutScene);
    game.StepFrames(2);
    game::MenuManager* m = objects.menu;
    ASSERT_NE(m, nullptr);

    ExpectTidy(size + " home, owned tractor");
    m->NextVehicleButton();
    game.StepFrames(2);
    ExpectTidy(size + " home, tractor for sale");
    m->PreviousVehicleButton();
    // The busiest lists: tyres (tabs, size panel, purchase panel), silencers
    // (quantity and purchase panels) and silencer accessories (tabs).
    for (int screen : {16, 19, 3}) {
      m->ChangeScreen(1);
      m->ChangeScreen(screen);
      m->OnItemClick(1);
      game.StepFrames(2);
      ExpectTidy(size + " list screen " + std::to_string(screen));
    }
    eng::Screen::SetSize(1280, 720);
  }
}

}  // namespace
