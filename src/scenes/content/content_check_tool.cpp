/*
 * Checks the game's content by using it: it loads the folder in a headless runtime, builds each
 * tractor, puts the listed parts on it and turns logged errors into content problems.
 * RunContentCheck is the entry; it sets up temporary preferences and the engine, then runs the
 * instance, sound and localization checks, which all report into the same content library. Build
 * settings are judged apart from that. The outcome is printed and returned as 0 or 1. The instance
 * check relies on clearing the log capture before each step, so that an error is blamed on the
 * step that caused it.
 */
#include "scenes/content/content_check_tool.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "gameflow/build_settings.h"
#include "localization/localization_check.h"
#include "platform/app/app_options.h"
#include "platform/app/host.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefs_store.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/content/game_content.h"
#include "vehicle/vehicle_profile.h"
#include "vehicle/wheel_spinner.h"

namespace game {

using eng::content::ContentLibrary;

namespace {

// Steps the current runtime by a fixed 1/60 s, so results do not depend on how fast the machine
// runs; a Runtime must exist before this is called.
void Frames(int n) {
  for (int i = 0; i < n; ++i) eng::Runtime::Current().Frame(1.f / 60.f);
}

// Every slot of the profile with its list, previewed item by item.
struct Slot {
  // Used only in messages, to tell which list of the profile the failing item belongs to.
  const char* field;
  // May give null when a tractor has no such list; the slot is then skipped for that tractor.
  std::function<const VehicleModificationProfile*(VehicleProfile&)> list;
  // Takes an index into the list, or -1 to go back to the stored choice.
  std::function<void(VehicleProfile&, int)> preview;
};

// Built once on first use and shared by all tractors, which works because the lambdas capture
// nothing and receive the profile as an argument. Where a preview takes a second argument it is 0,
// except for the silencer, which gets the number of silencer roots.
const std::vector<Slot>& Slots() {
  static const std::vector<Slot> slots = {
      {"bumperProfile", [](VehicleProfile& p) { return p.bumperProfile.get(); },
       [](VehicleProfile& p, int i) { p.PreviewBumper(i); }},
      {"bumperAccessoriesList", [](VehicleProfile& p) { return p.bumperAccessoriesList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewBumperAccessory(i, 0); }},
      {"bumperAccessoriesFlagsList", [](VehicleProfile& p) { return p.bumperAccessoriesFlagsList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewBumperFlag(i, 0); }},
      {"bumperChainsList", [](VehicleProfile& p) { return p.bumperChainsList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewBumperChains(i); }},
      {"roofProfile", [](VehicleProfile& p) { return p.roofProfile.get(); },
       [](VehicleProfile& p, int i) { p.PreviewRoof(i); }},
      {"wooferProfile", [](VehicleProfile& p) { return p.wooferProfile.get(); },
       [](VehicleProfile& p, int i) { p.PreviewWoofer(i); }},
      {"steeringProfile", [](VehicleProfile& p) { return p.steeringProfile.get(); },
       [](VehicleProfile& p, int i) { p.PreviewSteering(i); }},
      {"silencerProfile", [](VehicleProfile& p) { return p.silencerProfile.get(); },
       [](VehicleProfile& p, int i) { p.PreviewSilencer(i, static_cast<int>(p.silencerRoot.size())); }},
      {"silencerAccessoriesList", [](VehicleProfile& p) { return p.silencerAccessoriesList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewSilencerAccessory(i, 0); }},
      {"mudguardRodList", [](VehicleProfile& p) { return p.mudguardRodList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewMudguardRod(i); }},
      {"frontIndicatorLightList", [](VehicleProfile& p) { return p.frontIndicatorLightList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewFrontIndicatorLight(i); }},
      {"rearIndicatorLightList", [](VehicleProfile& p) { return p.rearIndicatorLightList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewRearIndicatorLight(i); }},
      {"tireList", [](VehicleProfile& p) { return p.tireList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewTire(i, 0); }},
      {"rimList", [](VehicleProfile& p) { return p.rimList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewRim(i, 0); }},
      {"wheelSpinnerList", [](VehicleProfile& p) { return p.wheelSpinnerList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewSpinner(i, 0); }},
      {"wheelLedList", [](VehicleProfile& p) { return p.wheelLedList.get(); },
       [](VehicleProfile& p, int i) { p.PreviewWheelLed(i, 0); }},
  };
  return slots;
}

// The sound recipes and mixers the game loads from the content folder,
// whether or not any list uses them: a recipe broken today is a sound
// missing the day someone picks it.
void CheckSoundFiles(const std::string& contentFolder, ContentLibrary& report) {
  eng::LogCapture quiet;
  // The rescan comes first so that problems() describes the files as they are now.
  eng::SoundLibrary::Rescan();
  for (const std::string& problem : eng::SoundLibrary::problems()) {
    // "file.json: name: what" -> file sounds/file.json, the rest as the message.
    const size_t colon = problem.find(": ");
    // For example "horn.json: low: bad pitch" is cut at the first ": " into file
    // "sounds/horn.json" and message "low: bad pitch". A text without that mark, or one starting
    // with "/", has no relative file name in front and is reported whole under "sounds".
    if (colon == std::string::npos || problem.compare(0, 1, "/") == 0)
      report.AddError("sounds", "", problem);
    else
      report.AddError("sounds/" + problem.substr(0, colon), "", problem.substr(colon + 2));
  }
  namespace fs = std::filesystem;
  // With an error code the folder test does not throw; a folder that cannot be examined counts as
  // missing.
  std::error_code ec;
  const fs::path mixers = fs::path(contentFolder) / "sounds" / "mixers";
  if (!fs::is_directory(mixers, ec)) {
    report.AddError("sounds/mixers/mainAudioMixer.json", "", "there is no mixers folder with the main mixer");
    return;
  }
  for (const auto& e : fs::directory_iterator(mixers, ec)) {
    if (e.path().extension() != ".json") continue;
    std::string error;
    if (!eng::AudioMixer::LoadFile(e.path().string(), error)) {
      const std::string file = "sounds/mixers/" + e.path().filename().string();
      // The file is already given to AddError, so a leading "path: " is dropped from the message;
      // the 2 covers the colon and the space. When the path is not at the very start, the message
      // is kept as it is.
      const size_t at = error.find(e.path().string() + ": ");
      report.AddError(file, "", at == 0 ? error.substr(e.path().string().size() + 2) : error);
    }
  }
}

}  // namespace

// Needs a current Runtime with the engine systems installed, since it instantiates templates and
// runs frames. Without a vehicle list it returns at once, and the driver is not checked either.
void CheckContentInstances(const GameContent& content, ContentLibrary& report) {
  auto list = content.vehicleList();
  if (!list) return;
  ContentLibrary& lib = content.library();
  eng::LogCapture log;
  for (size_t t = 0; t < list->vehicleTemplates.size(); ++t) {
    const auto& tpl = list->vehicleTemplates[t];
    std::string file = lib.FileOf("templates", tpl->name());
    std::string path = "/templates/" + tpl->name();
    auto problem = [&](const std::string& m) { report.AddErrorOnce(file, path, m); };
    // Drops what the previous tractor logged, so the error lines read after start-up belong to
    // this one.
    log.Clear();
    eng::GameObject* tractor = eng::Instantiate(*tpl, {0, 0, 0}, eng::quat(1, 0, 0, 0));
    Frames(3);  // creation, then the start-up sequence with the default parts
    auto* p = tractor ? tractor->GetComponent<VehicleProfile>() : nullptr;
    if (!p) {
      problem("building it gave no VehicleProfile");
      if (tractor) eng::Destroy(tractor);
      continue;
    }
    if (!p->carController) problem("its VehicleProfile found no VehicleController on the tractor");
    // The loop goes over pointers to the four slots, so `*slot` is the reference itself and can be
    // tested for being unset before its object is used.
    for (auto* slot : {&p->tempTireFL, &p->tempTireFR, &p->tempTireRL, &p->tempTireRR})
      if (!*slot)
        problem("a wheel slot is missing: the controller has no wheel model for it");
      else if (!(*slot)->gameObject()->GetComponents<eng::MeshRenderer>().empty())
        problem("a wheel model still draws its placeholder after start-up");
    // Looks at one tyre per axle, front left and rear right, not at all four.
    if (!p->current_Tire_FL_Go || !p->current_Tire_RR_Go) problem("no tyres were placed at start-up");
    if (!p->realtime_headlight) problem("realtime_headlight is not a light");
    if (!p->tractorRoot || !p->wheelFLOffset || !p->wheelFROffset)
      problem("the wheelie pose transforms were not found");
    for (const auto& line : log.lines())
      if (line.level == eng::LogLevel::Error) problem("building and starting it logged: " + line.text);

    // Every part of every list once on this tractor, then the stored choice back.
    for (const Slot& slot : Slots()) {
      const VehicleModificationProfile* items = slot.list(*p);
      if (!items) continue;
      for (size_t i = 0; i < items->items.size(); ++i) {
        // Cleared for each item so an error names the item that caused it. No frame runs between
        // previews, so only what the preview call itself logs is counted here.
        log.Clear();
        slot.preview(*p, static_cast<int>(i));
        for (const auto& line : log.lines())
          if (line.level == eng::LogLevel::Error)
            problem(std::string("placing item ") + std::to_string(i) + " of its " + slot.field +
                    " logged: " + line.text);
      }
      slot.preview(*p, -1);
    }
    log.Clear();
    // The slots have been asked to return to their stored choices by now; these frames catch
    // errors that show up only when the tractor runs after all the changes.
    Frames(2);
    for (const auto& line : log.lines())
      if (line.level == eng::LogLevel::Error) problem("running with every part logged: " + line.text);
    eng::Destroy(tractor);
    Frames(1);
  }
  // The driver on his own.
  if (auto driver = content.driverTemplate()) {
    // Keeps the last tractor's lines from being reported against the driver.
    log.Clear();
    eng::GameObject* d = eng::Instantiate(*driver);
    Frames(2);
    for (const auto& line : log.lines())
      if (line.level == eng::LogLevel::Error)
        report.AddErrorOnce(lib.FileOf("templates", "Driver"), "/templates/Driver", "building it logged: " + line.text);
    if (d) eng::Destroy(d);
  }
}

// Returns 0 when both the content and the build settings are good, otherwise 1, however many
// problems there are.
int RunContentCheck(const std::string& contentFolder) {
  auto start = std::chrono::steady_clock::now();
  // The check runs on preferences held in memory, so placing parts cannot touch the player's
  // saves. The former backend is kept to be put back at the end.
  auto previousPrefs = eng::PrefsStore::Use(std::make_unique<eng::MemoryPrefsBackend>());
  int code = 0;
  {
    // The inner block ends the lives of content, host and runtime, in that order, before the
    // former preferences return; anything they store while shutting down still goes to the memory
    // backend.
    eng::Runtime runtime;
    eng::AppOptions options;
    options.headless = true;
    auto host = eng::InstallEngineSystems(runtime, options);
    GameContent content;
    content.Load(contentFolder);
    // Instances are built only from content that loaded without problems. The sound and
    // localization checks run in either case, so one run can report their problems too.
    if (content.ok()) CheckContentInstances(content, content.library());
    CheckSoundFiles(contentFolder, content.library());
    for (const LocalizationProblem& p : CheckLocalizationTables(contentFolder))
      content.library().AddError(p.file, p.pointer, p.message);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    eng::content::ContentErrors settingsErrors;
    // Settings problems go into their own list and do not stop the content report below, so one
    // run can print both.
    const bool settingsOk = BuildSettings::Load(contentFolder, settingsErrors).has_value();
    if (!settingsOk) {
      std::fprintf(stderr, "%s", settingsErrors.ToString().c_str());
      std::fprintf(stderr, "the build settings have %zu problem(s)\n", settingsErrors.size());
      code = 1;
    } else {
      std::printf("build settings OK: %s\n", BuildSettings::kFileName);
    }
    // Asked only now, after the checks above have added their findings to the library.
    if (content.ok()) {
      auto list = content.vehicleList();
      std::printf("content OK: %zu tractors, %zu item lists, %zu templates, %zu materials (%.0f ms)\n",
                  list ? list->vehicleTemplates.size() : 0, content.library().Names("itemLists").size(),
                  content.library().Names("templates").size(), content.library().Names("materials").size(), ms);
    } else {
      std::fprintf(stderr, "%s", content.errors().ToString().c_str());
      std::fprintf(stderr, "content has %zu problem(s)\n", content.errors().size());
      if (const int unlisted = content.library().unlistedMissingNames())
        std::fprintf(stderr,
                     "(%d lookups of names not found are not listed: a file that does not parse may declare them; "
                     "fix it first)\n",
                     unlisted);
      code = 1;
    }
  }
  // Must stay after the block, once nothing built by the check is left alive.
  eng::PrefsStore::Use(std::move(previousPrefs));
  return code;
}

}  // namespace game
