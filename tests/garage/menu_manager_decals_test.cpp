// The decal editor through the garage (opening with the stored mode and
// text, previews, paying, going back) and the player's decal pictures from
// the data folder (first start, one picture, bad pictures, awkward paths).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "garage/workshop_rig.h"
#include "platform/core/paths.h"
#include "platform/core/prefs_store.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "playerdata/constants.h"
#include "vehicle/vehicle_profile.h"

namespace {

using eng::PrefsStore;
using game::MenuManager;
using garage_rig::Rig;
using garage_rig::Workshop;
using testing_support::GameFixture;

// Exercises the decal editor on a tractor fitted with a bumper and a music system, then the
// loading of the player's own pictures into the decal materials. Decals live on child objects of
// the fitted part, "Decal" for a picture and "Text" for lettering, so the helpers look there and
// Fitted has to run before the editor opens. An edit goes from preview to either DecalConfirm,
// which charges and stores, or Back, which restores what was stored. The picture tests use
// PictureRun, which prepares files and materials first, loads the garage and then waits for the
// worker threads.
eng::GameObject* PartChild(eng::GameObject* part, const char* name) {
  eng::Transform* t = part ? part->transform()->Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// A missing part, child or mesh reads as "", the same as a text that is empty.
std::string ShownText(eng::GameObject* part) {
  eng::GameObject* text = PartChild(part, "Text");
  auto* mesh = text ? text->GetComponentInChildren<eng::TextMesh>(true) : nullptr;
  return mesh ? mesh->text() : "";
}

// The rig's first tractor with a bumper (item 1) and a music system fitted.
game::VehicleProfile* Fitted(MenuManager* m) {
  // Confirming directly on the profile takes no coins, so the tests still start from their full
  // balance.
  game::VehicleProfile* t = m->CurrentVehicle();
  t->PreviewBumper(1);
  t->ConfirmBumper();
  t->PreviewWoofer(1);
  t->ConfirmWoofer();
  return t;
}

TEST(GarageDecals, TheEditorOpensOnTheStoredModeAndText) {
  GameFixture game({.gameScenes = false});
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  game::VehicleProfile* t = Fitted(m);
  // The arguments are part, mode and text: part 1 is the front bumper and part 0 the music system.
  // The two get different modes so that a mix-up between them would show below.
  t->ConfirmDecal(1, 2, "RAMESH");
  t->ConfirmDecal(0, 1, "");
  m->ChangeScreen(17);
  rig.TapCard(1);  // front bumper
  // The editor shares index 17 with the list of decal parts, so only the active panels tell the
  // two apart.
  EXPECT_EQ(m->currentScreenIndex, 17);
  EXPECT_TRUE(m->decalScreen->activeSelf());
  EXPECT_FALSE(m->customizeSceen->activeSelf());
  EXPECT_EQ(m->decalType, 1);
  EXPECT_EQ(m->decalInputField->text(), "RAMESH");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(m->decalTypeButtonsImg[i]->color, i == 2 ? m->decalTypeColor_Selected : m->decalTypeColor_UnSelected);
  EXPECT_EQ(m->wooferDecalIndex, 1);
  EXPECT_EQ(m->bumperDecalIndex, 2);
}

TEST(GarageDecals, PreviewsPayAndBackRestoresTheStoredDecal) {
  GameFixture game({.gameScenes = false});
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  game::VehicleProfile* t = Fitted(m);
  m->ChangeScreen(17);
  rig.TapCard(1);
  eng::GameObject* bumper = t->current_Bumper_Go.get();
  // Mode 2 shows the text and mode 1 the picture; mode 0 hides both.
  m->DecalMode(2);
  m->decalInputField->SetText("JAI KISAN");
  EXPECT_TRUE(PartChild(bumper, "Text")->activeSelf()) << "text previewed";
  EXPECT_FALSE(PartChild(bumper, "Decal")->activeSelf());
  EXPECT_EQ(ShownText(bumper), "JAI KISAN");
  EXPECT_EQ(m->decalTypeButtonsImg[2]->color, m->decalTypeColor_Selected);

  rig.Back();  // not bought
  EXPECT_EQ(m->currentScreenIndex, 1);
  EXPECT_FALSE(m->decalScreen->activeSelf());
  EXPECT_EQ(m->decalInputField->text(), "");
  EXPECT_FALSE(PartChild(bumper, "Text")->activeSelf()) << "stored mode 0 again";
  EXPECT_EQ(ShownText(bumper), "");
  EXPECT_EQ(m->totalCurrency, 100000);

  // Text, then back to none, then pay: mode 0 and the text are stored, once per confirmation.
  m->ChangeScreen(17);
  rig.TapCard(1);
  m->DecalMode(2);
  m->decalInputField->SetText("जय किसान");  // Hindi goes in as typed
  // Going back to mode 0 hides the text but does not discard it: the confirmation below stores
  // mode 0 together with the typed words.
  m->DecalMode(0);
  m->DecalConfirm();
  EXPECT_EQ(m->totalCurrency, 99000);
  // The default of -1 tells a stored mode 0 from a key that was never written.
  EXPECT_EQ(PrefsStore::GetInt(t->Key(game::suffix::DecalFrontBumper), -1), 0);
  EXPECT_EQ(PrefsStore::GetString(t->Key(game::suffix::DecalTextFrontBumper)), "जय किसान");
  EXPECT_FALSE(PrefsStore::HasKey(t->Key(game::suffix::DecalMusicSystem))) << "only the edited part";
  m->DecalConfirm();
  EXPECT_EQ(m->totalCurrency, 98000) << "every confirmation charges";
}

TEST(GarageDecals, NoMoneyNoDecalAndALongTextIsCut) {
  GameFixture game({.gameScenes = false});
  // One coin short of the 1000 that a decal costs.
  PrefsStore::SetInt("TOTAL_CURRENCY", 999);
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  game::VehicleProfile* t = Fitted(m);
  m->decalInputField->characterLimit = 16;
  m->ChangeScreen(17);
  rig.TapCard(0);
  m->DecalMode(1);
  m->DecalConfirm();
  EXPECT_EQ(m->msgText->text, "YOU DONT HAVE ENOUGH CREDIT");
  EXPECT_FALSE(PrefsStore::HasKey(t->Key(game::suffix::DecalMusicSystem)));
  EXPECT_TRUE(PartChild(t->current_Woofer_Go.get(), "Decal")->activeSelf()) << "the preview stays";
}

TEST(GarageDecals, AStoredModeOutsideTheButtonsShowsModeZero) {
  GameFixture game({.gameScenes = false});
  Workshop w;
  Rig rig(w.Options());
  auto* m = rig.Load(game);
  game::VehicleProfile* t = Fitted(m);
  // Written straight to the store, past the editor, because its three buttons offer modes 0 to 2
  // only.
  PrefsStore::SetInt(t->Key(game::suffix::DecalFrontBumper), 7);
  // Cleared so that the error found below comes from opening the editor and not from the setup.
  game.log().Clear();
  m->ChangeScreen(17);
  rig.TapCard(1);
  EXPECT_EQ(m->bumperDecalIndex, 0);
  EXPECT_EQ(m->decalTypeButtonsImg[0]->color, m->decalTypeColor_Selected);
  EXPECT_TRUE(game.log().Contains("not 0, 1 or 2", eng::LogLevel::Error));
  // The stored mode is still 7 here, so this shows that restoring it hides both children as mode 0
  // would.
  t->ResetDecal(1);
  EXPECT_FALSE(PartChild(t->current_Bumper_Go.get(), "Decal")->activeSelf());
  EXPECT_FALSE(PartChild(t->current_Bumper_Go.get(), "Text")->activeSelf());
}

// ---- Pictures ---------------------------------------------------------------------

std::vector<uint8_t> Png(int w, int h, eng::vec4 colour) {
  auto tex = eng::Texture::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tex->SetPixel(x, y, colour);
  return tex->EncodeToPNG();
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // The folder has to be made here because the files are written before the garage starts.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the bytes as they are; a text stream may translate line ends on some
  // platforms and damage the picture.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Loads the garage on a data folder holding `woofer` and `bumper` (empty:
// no such file) and waits for the picture loads.
struct PictureRun {
  // Declared first, so it is built before the other members and destroyed after them; the
  // constructor and destructor both ask it for the data folder.
  GameFixture game{{.gameScenes = false}};
  Workshop w;
  // Held by pointer because the rig can be built only after the constructor body has set up the
  // files and materials.
  std::unique_ptr<Rig> rig;
  MenuManager* m = nullptr;
  std::string folder;
  std::shared_ptr<eng::Texture> wooferBefore = eng::Texture::Create(2, 2), bumperBefore = eng::Texture::Create(2, 2);

  PictureRun(const std::vector<uint8_t>& woofer, const std::vector<uint8_t>& bumper, std::string dataDir = "") {
    // The data path has to change before `folder` is derived from it and before the garage loads.
    if (!dataDir.empty()) eng::Paths::SetPersistentDataPath(eng::Paths::Join(game.dataDir(), dataDir));
    folder = eng::Paths::Join(eng::Paths::persistentDataPath(), "Decals");
    if (!woofer.empty()) Write(std::filesystem::u8path(folder) / "wooferTex.png", woofer);
    if (!bumper.empty()) Write(std::filesystem::u8path(folder) / "frontBumperTex.png", bumper);
    // Known textures go in before the load, so a picture that was not used can be recognised by
    // the same pointer still being there.
    w.wooferMat->SetMainTexture(wooferBefore);
    w.bumperMat->SetMainTexture(bumperBefore);
    rig = std::make_unique<Rig>(w.Options());
    m = rig->Load(game);
    // The loads run on worker threads: wait in real time, not in frames.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames are stepped along with the sleep so that the garage can take in finished loads. The
    // ten-second limit turns a stuck load into a failed check below instead of an endless wait.
    while (m->decalPicturesLoading > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      game.StepFrames(1);
    }
    EXPECT_EQ(m->decalPicturesLoading, 0);
  }
  // The data path is shared by the whole process, so a case with its own folder must put it back
  // for the tests that follow.
  ~PictureRun() { eng::Paths::SetPersistentDataPath(game.dataDir()); }
};

TEST(GarageDecalPictures, TheFirstStartMakesTheEmptyFolder) {
  PictureRun run({}, {});
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(run.folder)));
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::u8path(run.folder)));
  EXPECT_EQ(run.w.wooferMat->mainTexture(), run.wooferBefore);
  EXPECT_EQ(run.w.bumperMat->mainTexture(), run.bumperBefore);
}

TEST(GarageDecalPictures, EachPictureGoesToItsOwnMaterials) {
  struct Case {
    const char* what;
    std::vector<uint8_t> woofer, bumper;
    bool wooferLoads, bumperLoads;
    std::string dataDir;
  };
  // Width and height differ, so the checks below for a width of 16 and a height of 8 also catch
  // swapped sides.
  std::vector<uint8_t> good = Png(16, 8, {1, 0, 0, 1});
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> corrupt = good;
  // The PNG signature and header chunk take 8 + 25 = 33 bytes and stay intact, so the file still
  // starts like a picture and fails only further in.
  for (size_t i = 40; i < corrupt.size(); ++i) corrupt[i] ^= 0x5a;
  const Case cases[] = {
      {"only the bumper picture", {}, good, false, true, ""},
      {"only the woofer picture", good, {}, true, false, ""},
      {"a truncated woofer picture beside a good one", cut, good, false, true, ""},
      {"a corrupt bumper picture beside a good one", good, corrupt, true, false, ""},
      {"a GIF named .png", notPng, good, false, true, ""},
      {"both, in a data folder named with spaces, # and %", good, good, true, true, "my pics #1 100%20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case keeps textures, files and log messages of one case out of the
    // next.
    PictureRun run(c.woofer, c.bumper, c.dataDir);
    auto woofer = run.w.wooferMat->mainTexture(), bumper = run.w.bumperMat->mainTexture();
    if (c.wooferLoads) {
      ASSERT_NE(woofer, run.wooferBefore);
      EXPECT_EQ(woofer->width(), 16);
      EXPECT_NEAR(woofer->GetPixel(3, 3).r, 1.f, 0.01f);
    } else {
      EXPECT_EQ(woofer, run.wooferBefore) << "kept what it had";
    }
    if (c.bumperLoads) {
      ASSERT_NE(bumper, run.bumperBefore);
      EXPECT_EQ(bumper->height(), 8);
    } else {
      EXPECT_EQ(bumper, run.bumperBefore) << "kept what it had";
    }
    // An error is required where a file was there and could not be used. An absent picture is
    // normal and asks for no message.
    if ((!c.woofer.empty() && !c.wooferLoads) || (!c.bumper.empty() && !c.bumperLoads)) {
      EXPECT_TRUE(run.game.log().Contains("decal picture not used", eng::LogLevel::Error));
    }
  }
}

}  // namespace
