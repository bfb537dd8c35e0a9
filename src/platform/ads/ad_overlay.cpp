/*
 * Builds the test interstitial and test banners out of UI nodes and runs the interstitial's close
 * countdown. Showing an ad stores it, builds its canvas and sets the first countdown state; Tick
 * then lowers closeIn_ until the close button replaces the number. A tap on that button goes to
 * the ad itself, and HideInterstitial takes the view down. Banners work in two steps, an inactive
 * frame first and its content later, and the caller keeps the returned canvas because the overlay
 * stores no pointer to it.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>

#include "platform/ads/interstitial_ad.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_sprites.h"

namespace eng::ads {
namespace {

namespace b = ui::build;
using b::Anchor;
using b::Node;
using b::Style;

// The test ads look like the SDK's, not like the game: white cards, blue
// accents, the yellow "Test Ad" mark.
constexpr vec4 kInk{0.13f, 0.14f, 0.16f, 1.f};
constexpr vec4 kPaper{0.98f, 0.98f, 0.99f, 1.f};
constexpr vec4 kMark{1.f, 0.8f, 0.1f, 1.f};

struct Creative {
  vec4 colour;
  const char* icon;
  const char* headline;
};
constexpr Creative kCreatives[] = {
    {{0.16f, 0.45f, 0.86f, 1.f}, "star", "Your ad could be here"},
    {{0.12f, 0.62f, 0.44f, 1.f}, "tractor", "Test creative: farm supplies"},
    {{0.78f, 0.28f, 0.42f, 1.f}, "trophy", "Test creative: a new game"},
};

// Dark text on the white card: no drop shadow.
Style Ink(Style s) {
  s.shadow = false;
  return s;
}

// The hash modulo the table size keeps the index in range, and one response id gives the same
// creative each time within a run.
const Creative& CreativeFor(const std::string& responseId) {
  return kCreatives[std::hash<std::string>{}(responseId) % std::size(kCreatives)];
}

// The text scales with the given height, 56 giving a size of 30.8, but the badge itself is sized
// by the caller, who should pass the same height to both.
Node MarkBadge(Node parent, float height) {
  Node badge = b::Picture(parent, "TestAdMark", ui::UiSprites::Get().pill, kMark);
  if (auto* img = badge.image()) img->type = ui::Image::Type::Sliced;
  b::Label(badge, "Text", "Test Ad",
           Ink(Style::Small().Bold().Size(height * 0.55f).Colour(kInk).NoWrap().Align(TextAnchor::MiddleCenter)))
      .Fill();
  return badge;
}

// Sliced drawing stretches the middle of the sprite and leaves its borders alone, so one sprite
// serves cards of different sizes without distorted corners.
Node Card(Node parent, const std::string& name, vec4 colour) {
  Node card = b::Picture(parent, name, ui::UiSprites::Get().panelFlat, colour);
  if (auto* img = card.image()) img->type = ui::Image::Type::Sliced;
  return card;
}

}  // namespace

AdOverlay::~AdOverlay() = default;

bool AdOverlay::closeButtonShown() const { return closeButton_ && closeButton_->activeSelf(); }

// Needs a non-null ad, since it is dereferenced below. A view still up from an earlier ad is
// destroyed first, so two interstitial canvases never stack. The -1 in shownSeconds_ matches no
// countdown value, which forces the first number to be written even when the delay is 0.
void AdOverlay::ShowInterstitial(std::shared_ptr<InterstitialAd> ad, float closeDelaySeconds) {
  if (interstitialView_) Destroy(interstitialView_.get());
  showing_ = std::move(ad);
  closeIn_ = std::max(0.f, closeDelaySeconds);
  shownSeconds_ = -1;
  BuildInterstitial(*showing_);
  // Has to follow the build: it decides which of the two new corner objects, number or button,
  // starts out visible.
  UpdateCountdown();
}

void AdOverlay::BuildInterstitial(const InterstitialAd& ad) {
  const ResponseInfo info = ad.GetResponseInfo();
  // Chosen from the response id rather than at random, so the picture and the id printed in the
  // details line belong together.
  const Creative& creative = CreativeFor(info.responseId);

  Node canvas = b::Canvas("SimulatedInterstitial", kInterstitialOrder);
  DontDestroyOnLoad(canvas.go);
  interstitialView_ = canvas.go;
  // The dimmer takes every tap: nothing under the ad reacts while it is up.
  b::Fill(canvas, "Backdrop", vec4(0.02f, 0.02f, 0.03f, 0.94f)).Raycast(true);

  Node card = Card(canvas, "Card", kPaper).At(Anchor::Center, {0, -10}).Size(1320, 800);
  MarkBadge(card, 56).At(Anchor::TopLeft, {40, -36}).Size(190, 56);
  b::Label(card, "AdChoices", "Simulated ad network",
           Ink(Style::Small().Colour(vec4(0.45f, 0.47f, 0.5f, 1.f)).NoWrap()))
      .At(Anchor::TopLeft, {250, -36})
      .Size(600, 56);

  Node art = Card(card, "Creative", creative.colour).At(Anchor::Top, {0, -120}).Size(1240, 380);
  b::Picture(art, "Shine", ui::UiSprites::Get().gradient, vec4(1, 1, 1, 0.22f)).Fill();
  b::Icon(art, "Icon", creative.icon, vec4(1.f)).At(Anchor::Left, {150, 0}).Size(220, 220);
  b::Label(art, "Headline", creative.headline, Style::Title().Size(64).Colour(vec4(1.f)).Fit()).Fill(330, 40, 40, 40);

  // Three text rows share the card below the picture, which ends 120 + 380 = 500 units down. Of
  // the card's 800 units the title gets 800 - 200 - 530 = 70, the body 800 - 70 - 610 = 120 and
  // the details 800 - 16 - 740 = 44. Changing one inset means checking its neighbours for overlap.
  b::Label(card, "Title", "This is a test interstitial ad", Ink(Style::Heading().Colour(kInk).NoWrap().Fit()))
      .Fill(50, 200, 50, 530);
  b::Label(card, "Body",
           "No ad network was contacted and nothing about you left this device. The game's builds show this "
           "card where a real advertisement would appear.",
           Ink(Style::Body().Colour(vec4(0.3f, 0.32f, 0.36f, 1.f)).Fit()))
      .Fill(50, 70, 50, 610);
  b::Label(card, "Details",
           "Ad unit " + info.adUnitId + "  |  rated " + ToString(ad.contentRating()) + "  |  " + info.responseId,
           Ink(Style::Small().Size(22).Colour(vec4(0.55f, 0.57f, 0.6f, 1.f)).NoWrap().Fit()))
      .Fill(50, 16, 50, 740);

  // Top right of the screen: first the seconds to wait, then the close button.
  Node plate = b::Picture(canvas, "CloseCountdown", ui::UiSprites::Get().circle, vec4(0, 0, 0, 0.7f))
                   .At(Anchor::TopRight, {-50, -50})
                   .Size(96, 96);
  b::Label(plate, "Seconds", "", Style::Body().Bold().Colour(vec4(1.f)).Align(TextAnchor::MiddleCenter)).Fill();
  countdownPlate_ = plate.go;
  countdown_ = plate.text();
  // Sits on the same spot and has the same size as the countdown plate; UpdateCountdown keeps just
  // one of them active.
  Node close =
      b::IconButton(canvas, "AdCloseButton", "close", b::Kind::Secondary).At(Anchor::TopRight, {-50, -50}).Size(96, 96);
  close.OnClick([this] {
    if (showing_) {
      // The local copy also keeps the ad alive until CloseByPlayer returns, should showing_ have
      // held the last reference.
      auto closing = showing_;  // closing clears showing_
      closing->CloseByPlayer();
    }
  });
  closeButton_ = close.go;
}

// Rounds up, so 2.3 seconds left reads "3" and 0.2 still reads "1"; the number never shows 0 while
// the player has to wait. The text is only rewritten when the whole second changes, not on each
// frame.
void AdOverlay::UpdateCountdown() {
  const bool canClose = closeIn_ <= 0.f;
  if (closeButton_) closeButton_->SetActive(canClose);
  if (countdownPlate_) countdownPlate_->SetActive(!canClose);
  const int seconds = static_cast<int>(std::ceil(closeIn_));
  if (countdown_ && seconds != shownSeconds_) {
    countdown_->text = std::to_string(seconds);
    shownSeconds_ = seconds;
  }
}

// Compares by address, so a late call for an ad that has since been replaced leaves the newer one
// on screen. A second call for the same ad finds showing_ empty and does nothing.
void AdOverlay::HideInterstitial(const InterstitialAd* ad) {
  if (!showing_ || showing_.get() != ad) return;
  showing_.reset();
  if (interstitialView_) Destroy(interstitialView_.get());
  interstitialView_.reset();
}

// Stops counting once the delay has run out. The last step may take closeIn_ slightly below zero,
// which UpdateCountdown treats like zero.
void AdOverlay::Tick(float unscaledDt) {
  if (!showing_ || closeIn_ <= 0.f) return;
  closeIn_ -= unscaledDt;
  UpdateCountdown();
}

// FillBanner later finds the frame by its name "Banner" under the returned canvas, so the two
// names must stay equal.
GameObject* AdOverlay::CreateBanner(AdSize size, AdPosition position) {
  Node canvas = b::Canvas("SimulatedBanner", kBannerOrder);
  DontDestroyOnLoad(canvas.go);
  // One canvas unit is one density-independent unit: a landscape phone is
  // about 360 tall, so the banner keeps the share of the screen it has there.
  if (auto* scaler = canvas.Get<ui::CanvasScaler>()) {
    scaler->referenceResolution = {640.f, 360.f};
    // Scaling follows the height alone: on a screen 1080 pixels tall one unit is 3 pixels, and a
    // 50-unit banner is 150 pixels high at any width.
    scaler->matchWidthOrHeight = 1.f;
  }
  Node frame = b::Empty(canvas, "Banner")
                   .At(position == AdPosition::Top ? Anchor::Top : Anchor::Bottom)
                   .Size(static_cast<float>(size.width), static_cast<float>(size.height));
  frame.Active(false);  // empty until an ad fills it
  return canvas.go;
}

// Can be called again to refresh a banner: the previous "Ad" child is destroyed before the new one
// is built. The index may keep growing, as the modulo wraps it; with three creatives, 4 picks the
// second.
void AdOverlay::FillBanner(GameObject* view, const ResponseInfo& info, int creativeIndex) {
  if (!view) return;
  Node canvas(view);
  Node frame = canvas.Child("Banner");
  if (!frame) return;
  if (Node old = frame.Child("Ad")) Destroy(old.go);
  const Creative& creative = kCreatives[static_cast<size_t>(creativeIndex) % std::size(kCreatives)];
  const vec2 size = frame.rect ? frame.rect->sizeDelta() : vec2(320, 50);

  Node ad = b::Fill(frame, "Ad", kPaper).Raycast(true);
  // As wide as the banner is high, which makes a square: 50 by 50 for a standard banner, with a
  // 35-unit icon inside.
  Node stripe = b::Fill(ad, "Colour", creative.colour).At(Anchor::StretchLeft).Width(size.y);
  b::Icon(stripe, "Icon", creative.icon, vec4(1.f)).At(Anchor::Center).Size(size.y * 0.7f, size.y * 0.7f);
  MarkBadge(ad, 16).At(Anchor::TopRight, {-4, -4}).Size(52, 16);
  // In a 50-unit banner the headline keeps 50 - 21 - 4 = 25 units of height and the line below it
  // 50 - 4 - 29 = 17. Both start at 58, clear of the stripe, and the 60 on the right leaves room
  // for the badge's 52 plus its margin of 4.
  b::Label(ad, "Headline", creative.headline, Ink(Style::Small().Bold().Size(14).Colour(kInk).NoWrap().Fit()))
      .Fill(size.y + 8, size.y * 0.42f, 60, 4);
  b::Label(ad, "Line",
           "Test banner " + std::to_string(static_cast<int>(size.x)) + " x " +
               std::to_string(static_cast<int>(size.y)) + "  |  " + info.responseId,
           Ink(Style::Small().Size(11).Colour(vec4(0.4f, 0.42f, 0.46f, 1.f)).NoWrap().Fit()))
      .Fill(size.y + 8, 4, 8, size.y * 0.58f);
  frame.Active(true);
}

}  // namespace eng::ads
