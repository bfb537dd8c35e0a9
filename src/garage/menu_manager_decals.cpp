// The decal editor over the decal menu (screen 17): mode buttons, the text
// field and the purchase control for the music system (type 0) and the
// front bumper (type 1); and the player's decal pictures, loaded from the
// data folder's "Decals" when the menu starts.

#include <filesystem>
#include <string>

#include "garage/garage_workshop_texts.h"
#include "garage/menu_manager.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/render/texture_request.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "vehicle/vehicle_profile.h"

namespace game {
namespace {

constexpr int kDecalModes = 3;  // none, picture, text

std::filesystem::path FsPath(const std::string& utf8) { return std::filesystem::u8path(utf8); }

}  // namespace

// ---- The editor ----------------------------------------------------------------

void MenuManager::OpenDecalEditor(int index) {
  decalType = index;
  if (decalScreen) decalScreen->SetActive(true);
  if (customizeSceen) customizeSceen->SetActive(false);
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  wooferDecalIndex = t->DecalIndex(0);
  bumperDecalIndex = t->DecalIndex(1);
  wooferDecalText = t->DecalText(0);
  bumperDecalText = t->DecalText(1);
  int* mode = decalType == 1 ? &bumperDecalIndex : decalType == 0 ? &wooferDecalIndex : nullptr;
  if (!mode) return;
  if (*mode < 0 || *mode >= kDecalModes) {
    // A damaged store: the tractor shows no decal for it, and so does the editor.
    eng::Log::Error("garage: stored decal mode " + std::to_string(*mode) + " of " + t->vehicleName +
                    " is not 0, 1 or 2; the editor shows mode 0");
    *mode = 0;
  }
  DecalTypeButtonImgSwitch(*mode);
  // Filling the field raises its change event, which previews the same text.
  if (decalInputField) decalInputField->SetText(decalType == 1 ? bumperDecalText : wooferDecalText);
  if (decalFolderText) {
    const bool fitted = decalType == 1 ? t->bumperIndex > 0 : t->wooferIndex > 0;
    const texts::Label& missing = decalType == 1 ? texts::kDecalNeedsBumper : texts::kDecalNeedsWoofer;
    decalFolderText->text = (fitted ? std::string() : Localize(missing.key, missing.english)) +
                            Localize(texts::kDecalFolder.key, texts::kDecalFolder.english) +
                            eng::Paths::Join(eng::Paths::persistentDataPath(), "Decals");
    if (LocalizationManager* lm = LocalizationManager::Instance()) decalFolderText->font = lm->GetlocalizedFont();
  }
}

void MenuManager::DecalMode(int value) {
  VehicleProfile* t = CurrentVehicle();
  if (decalType == 1) {
    bumperDecalIndex = value;
    if (t) t->PreviewFrontBumperDecal(value);
  } else if (decalType == 0) {
    wooferDecalIndex = value;
    if (t) t->PreviewWooferDecal(value);
  }
  DecalTypeButtonImgSwitch(value);
}

void MenuManager::DecalTypeButtonImgSwitch(int index) {
  if (decalTypeButtonsImg.empty()) return;
  for (auto& img : decalTypeButtonsImg)
    if (img) img->color = decalTypeColor_UnSelected;
  if (index >= 0 && index < static_cast<int>(decalTypeButtonsImg.size()) && decalTypeButtonsImg[index])
    decalTypeButtonsImg[index]->color = decalTypeColor_Selected;
}

void MenuManager::DecalTextOnChange(const std::string& value) {
  VehicleProfile* t = CurrentVehicle();
  if (decalType == 1) {
    bumperDecalText = value;
    if (t) t->PreviewFrontBumperDecalText(value);
  } else if (decalType == 0) {
    wooferDecalText = value;
    if (t) t->PreviewWooferDecalText(value);
  }
}

void MenuManager::DecalConfirm() {
  VehicleProfile* t = CurrentVehicle();
  if (!t) return;
  const int type = decalType;
  const int mode = type == 1 ? bumperDecalIndex : wooferDecalIndex;
  const std::string text = type == 1 ? bumperDecalText : wooferDecalText;
  // Every confirmation charges the decal price; only the edited part is stored.
  PayAndStore(decalCost, [&] {
    if (type == 0 || type == 1) t->ConfirmDecal(type, mode, text);
  });
}

// ---- Pictures ----------------------------------------------------------------------

void MenuManager::CreateDecalTextures() {
  const std::string folder = eng::Paths::Join(eng::Paths::persistentDataPath(), "Decals");
  std::error_code ec;
  if (!std::filesystem::is_directory(FsPath(folder), ec)) {
    // First start: make the folder the player puts pictures in; nothing to load yet.
    if (!eng::Paths::EnsureDirectory(folder)) eng::Log::Error("garage: could not create the decal folder " + folder);
    return;
  }
  const std::string woofer = eng::Paths::Join(folder, "wooferTex.png");
  const std::string bumper = eng::Paths::Join(folder, "frontBumperTex.png");
  if (std::filesystem::is_regular_file(FsPath(woofer), ec)) StartRoutine(GetWooferTex(woofer));
  if (std::filesystem::is_regular_file(FsPath(bumper), ec)) StartRoutine(GetFrontBumperTex(bumper));
}

namespace {

// Loads one picture off the main thread; null (with the reason logged) when
// it cannot be used, so the materials keep what they had.
eng::Routine LoadDecalPicture(std::string path, std::shared_ptr<eng::Texture>* out) {
  auto request = eng::TextureRequest::GetTexture(path);
  co_await request->SendWebRequest();
  *out = request->texture();
  if (!*out) eng::Log::Error("garage: decal picture not used: " + request->error());
}

void ApplyPicture(const std::shared_ptr<eng::Texture>& texture, std::initializer_list<eng::Material*> materials,
                  const std::string& path) {
  texture->wrapMode = eng::TextureWrapMode::Clamp;
  for (eng::Material* m : materials)
    if (m) m->SetMainTexture(texture);
  eng::Log::Info("garage: decal picture " + path + " (" + std::to_string(texture->width()) + " x " +
                 std::to_string(texture->height()) + ") applied");
}

}  // namespace

eng::Routine MenuManager::GetWooferTex(std::string path) {
  ++decalPicturesLoading;
  std::shared_ptr<eng::Texture> texture;
  co_await LoadDecalPicture(path, &texture);
  --decalPicturesLoading;
  if (texture) ApplyPicture(texture, {wooferDuoMat.get(), wooferQuadMat.get(), wooferHexaMat.get()}, path);
}

eng::Routine MenuManager::GetFrontBumperTex(std::string path) {
  ++decalPicturesLoading;
  std::shared_ptr<eng::Texture> texture;
  co_await LoadDecalPicture(path, &texture);
  --decalPicturesLoading;
  if (texture) ApplyPicture(texture, {frontBumperMat.get()}, path);
}

}  // namespace game
