/*
 * Keeps one consent state, read from disk on first use and written back after each successful
 * update or choice. Requests do not answer in place: they are queued with After and run from
 * InputPhase once the system's own clock reaches them. An update must succeed in this run before
 * the form can be asked for, and the form's buttons end in Choose, which stores the answer and
 * calls the waiting callback. The static classes at the end forward to the current runtime's
 * system, or answer for its absence.
 */
#include "platform/ads/consent_sdk.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/ads/ad_overlay.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"

namespace eng::ads {
namespace {

constexpr const char* kStateFile = "consent_state.json";

// Compares against ToString, so the spellings in the file and in the code cannot drift apart. The
// match is exact: "required" gives nullopt.
std::optional<ConsentStatus> StatusFromString(const std::string& s) {
  for (ConsentStatus st :
       {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::Obtained})
    if (s == ToString(st)) return st;
  return std::nullopt;
}

}  // namespace

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
    // Leaves the switch, so a value outside the enum also comes out as "Unknown".
    case ConsentStatus::Unknown:
      break;
  }
  return "Unknown";
}

ConsentSdk* ConsentSdk::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().GetSystem<ConsentSdk>() : nullptr;
}

std::string ConsentSdk::StatePath() const { return Paths::Join(Paths::persistentDataPath(), kStateFile); }

// Blank state is set before the file is opened, so every early return leaves Unknown with no
// choice, and the file is not read again. A missing file is the normal first run and is not
// logged.
ConsentSdk::State& ConsentSdk::state() {
  if (state_) return *state_;
  state_ = State{};  // not emplace(): clang cannot see State's default constructor through the optional
  std::ifstream in(StatePath());
  if (!in) return *state_;
  // With exceptions off, broken JSON gives a discarded value, which fails the is_object() test
  // below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  auto status = j.is_object() && j.value("status", nlohmann::json()).is_string()
                    ? StatusFromString(j["status"].get<std::string>())
                    : std::nullopt;
  if (!status) {
    // The choice is asked again rather than guessed.
    Log::Error("consent: " + StatePath() + " is not a consent state; the user will be asked again");
    return *state_;
  }
  state_->status = *status;
  // A choice that is missing or not a string stays empty without rejecting the status.
  if (j.contains("choice") && j["choice"].is_string()) state_->choice = j["choice"].get<std::string>();
  return *state_;
}

void ConsentSdk::Save() {
  const State& s = state();
  nlohmann::json j = {{"status", ToString(s.status)}, {"choice", s.choice}};
  // Written beside and renamed over, so a kill never leaves half a file.
  const std::string path = StatePath();
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(2) << "\n";
    // Flushed before the check, since a full disk may show only when the buffer is written out. On
    // failure the previous state file is left as it was.
    out.flush();
    if (!out) {
      Log::Error("consent: could not write " + temp);
      return;
    }
  }
  std::error_code ec;
  // The stream is closed by the end of its block before this; some platforms refuse to rename an
  // open file.
  std::filesystem::rename(temp, path, ec);
  if (ec) Log::Error("consent: could not save " + path + ": " + ec.message());
}

// Nothing runs inside this call, even with a zero or negative delay. With clock_ at 10.0 and a
// delay of 0.3, the task runs in the first InputPhase that brings clock_ to 10.3 or more.
void ConsentSdk::After(float seconds, std::function<void()> run) {
  pending_.push_back({clock_ + std::max(0.f, seconds), std::move(run)});
}

void ConsentSdk::InputPhase() {
  clock_ += Time::unscaledDeltaTime();
  if (pending_.empty()) return;
  // Due tasks are moved out before any runs, because a callback may call After and grow pending_
  // under the iterator. What it adds waits for a later frame. Tasks due in the same frame run in
  // the order they were queued, not by due time.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= clock_) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) p.run();
}

// The latency is read now, but failUpdates and the geography are read when the answer falls due. A
// failed update leaves the status and updated_ untouched.
void ConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentCallback onDone) {
  After(settings_.latencySeconds, [this, params, onDone] {
    if (settings_.failUpdates) {
      if (onDone) onDone(FormError{2, "Network error: the consent information could not be updated."});
      return;
    }
    State& s = state();
    // In the EEA an empty choice gives Required, while a stored "no consent" gives Obtained: the
    // status says that the user has answered, not what the answer was.
    if (params.tagForUnderAgeOfConsent || settings_.geography != ConsentGeography::EEA)
      s.status = ConsentStatus::NotRequired;
    else
      s.status = s.choice.empty() ? ConsentStatus::Required : ConsentStatus::Obtained;
    updated_ = true;
    Save();
    if (onDone) onDone(std::nullopt);
  });
}

ConsentStatus ConsentSdk::consentStatus() { return state().status; }

bool ConsentSdk::CanRequestAds() {
  const ConsentStatus s = state().status;
  // A refusal also counts as Obtained, so ads may still be requested; choice() tells the two
  // apart. A status saved by an earlier run counts before this run's update.
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

std::string ConsentSdk::choice() { return state().choice; }

void ConsentSdk::LoadAndShowConsentFormIfRequired(ConsentCallback onDone) {
  After(settings_.latencySeconds, [this, onDone] {
    // A status read from the file is not enough here. An update queued earlier with the same
    // latency runs first, so the two calls may be made back to back.
    if (!updated_) {
      if (onDone) onDone(FormError{1, "The consent information has not been updated yet."});
      return;
    }
    if (state().status != ConsentStatus::Required) {
      if (onDone) onDone(std::nullopt);
      return;
    }
    // From here onDone waits for a button press.
    ShowForm(onDone);
  });
}

// The callback comes last, so it sees the new status and choice and no form on screen.
void ConsentSdk::Choose(bool consent, const ConsentCallback& onDone) {
  State& s = state();
  s.choice = consent ? "consent" : "no consent";
  s.status = ConsentStatus::Obtained;
  Save();
  if (form_) Destroy(form_.get());
  form_.reset();
  if (onDone) onDone(std::nullopt);
}

void ConsentSdk::ShowForm(ConsentCallback onDone) {
  namespace b = ui::build;
  using b::Anchor;
  using b::Style;
  if (form_) Destroy(form_.get());
  b::Node canvas = b::Canvas("ConsentForm", AdOverlay::kConsentOrder);
  // The form waits for the player, so a scene change must not take it down.
  DontDestroyOnLoad(canvas.go);
  form_ = canvas.go;
  b::Fill(canvas, "Backdrop", vec4(0, 0, 0, 0.7f)).Raycast(true);
  b::Node card = b::Picture(canvas, "Card", ui::UiSprites::Get().panelFlat, vec4(0.98f, 0.98f, 0.99f, 1.f))
                     .At(Anchor::Center)
                     .Size(1200, 640);
  if (auto* img = card.image()) img->type = ui::Image::Type::Sliced;
  const vec4 ink{0.13f, 0.14f, 0.16f, 1.f};
  auto plain = [](Style st) {  // dark text on the white card: no drop shadow
    st.shadow = false;
    return st;
  };
  b::Label(card, "Title", "Your privacy choices", plain(Style::Heading().Colour(ink).NoWrap().Bold()))
      .Fill(60, 500, 60, 50);
  b::Label(card, "Body",
           "This game and its advertising partners would like to use data from this device, such as an "
           "advertising identifier, to show you personalised ads and to measure them. If you do not consent, "
           "you still see ads, but they are not chosen for you. You can change your choice later.",
           plain(Style::Body().Colour(vec4(0.3f, 0.32f, 0.36f, 1.f)).Fit()))
      .Fill(60, 190, 60, 150);
  // The button centres are 540 apart and each is 480 wide, which leaves a gap of 60 between them.
  b::Button(card, "DoNotConsentButton", "Do not consent", b::Kind::Secondary)
      .At(Anchor::Bottom, {-270, 50})
      .Size(480, 110)
      .OnClick([this, onDone] { Choose(false, onDone); });
  b::Button(card, "ConsentButton", "Consent", b::Kind::Primary)
      .At(Anchor::Bottom, {270, 50})
      .Size(480, 110)
      .OnClick([this, onDone] { Choose(true, onDone); });
}

void ConsentSdk::Reset() {
  // A blank state rather than an empty optional, so the next state() call does not read the file
  // again.
  state_ = State{};  // not emplace(): clang cannot see State's default constructor through the optional
  // The form needs a fresh update after this.
  updated_ = false;
  std::error_code ec;
  std::filesystem::remove(StatePath(), ec);
  if (form_) Destroy(form_.get());
  form_.reset();
}

void ConsentInformation::Update(const ConsentRequestParameters& params, ConsentCallback onDone) {
  // Without an SDK the callback runs at once, inside this call, instead of in a later frame.
  if (ConsentSdk* sdk = ConsentSdk::Current())
    sdk->RequestConsentInfoUpdate(params, std::move(onDone));
  else if (onDone)
    onDone(FormError{0, "The consent SDK is not available."});
}

ConsentStatus ConsentInformation::GetConsentStatus() {
  ConsentSdk* sdk = ConsentSdk::Current();
  return sdk ? sdk->consentStatus() : ConsentStatus::Unknown;
}

bool ConsentInformation::CanRequestAds() {
  ConsentSdk* sdk = ConsentSdk::Current();
  // No SDK means no permission.
  return sdk && sdk->CanRequestAds();
}

void ConsentInformation::Reset() {
  if (ConsentSdk* sdk = ConsentSdk::Current()) sdk->Reset();
}

void ConsentForm::LoadAndShowConsentFormIfRequired(ConsentCallback onDone) {
  if (ConsentSdk* sdk = ConsentSdk::Current())
    sdk->LoadAndShowConsentFormIfRequired(std::move(onDone));
  else if (onDone)
    onDone(FormError{0, "The consent SDK is not available."});
}

}  // namespace eng::ads
