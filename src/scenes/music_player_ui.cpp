/*
 * Lays out a fixed-size panel with the song's name and three buttons, then creates the player that
 * drives it. References run both ways: the player holds the panel, label and icon it updates, and
 * the buttons hold the player they call.
 */
#include "scenes/music_player_ui.h"

#include "music/sound_player.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprites.h"

namespace game {
namespace b = eng::ui::build;
using b::Anchor;

b::Node BuildMusicPlayerControls(b::Node parent, SoundPlayer** out) {
  b::Node panel = b::Panel(parent, "MusicPlayer", eng::vec4(0.08f, 0.1f, 0.14f, 0.72f)).Size(520, 96);
  b::Icon(panel, "Note", "music", eng::vec4(1, 0.85f, 0.35f, 1)).At(Anchor::Left, {22, 0}).Size(40, 40);
  b::Node name = b::Label(panel, "SongName", "", b::Style::Small().Bold().NoWrap()).Fill(74, 8, 230, 8);
  if (auto* t = name.text()) t->alignment = eng::TextAnchor::MiddleLeft;
  // The three buttons sit 74 units apart and are 68 wide, which leaves a gap of 6.
  b::Node prev = b::IconButton(panel, "MusicPrev", "chevronLeft").At(Anchor::Right, {-160, 0}).Size(68, 68);
  b::Node play = b::IconButton(panel, "MusicPlay", "play").At(Anchor::Right, {-86, 0}).Size(68, 68);
  b::Node next = b::IconButton(panel, "MusicNext", "chevronRight").At(Anchor::Right, {-12, 0}).Size(68, 68);

  // The player lives on the panel's parent, so hiding the panel (no songs)
  // does not stop it.
  eng::GameObject* host = eng::GameObject::Create("SoundPlayer");
  // Kept inactive until its fields are filled, so the player does not come alive with an empty
  // label or missing sprites.
  host->SetActive(false);
  auto* player = host->AddComponent<SoundPlayer>();
  player->musicPlayerRoot = panel.go;
  player->playSprite = eng::ui::UiSprites::Get().Icon("play");
  player->pauseSprite = eng::ui::UiSprites::Get().Icon("pause");
  player->playImage = play.Child("Face").Child("Icon").image();
  player->songNameText = name.text();
  // The handlers capture a checked reference, not the raw pointer, so a click after the player is
  // gone does nothing.
  eng::Ref<SoundPlayer> target = player;
  prev.OnClick([target] {
    if (target) target->Prev();
  });
  play.OnClick([target] {
    if (target) target->Play();
  });
  next.OnClick([target] {
    if (target) target->Next();
  });
  host->SetActive(true);
  if (out) *out = player;
  return panel;
}

}  // namespace game
