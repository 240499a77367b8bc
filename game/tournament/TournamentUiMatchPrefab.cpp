/*
 * Writes one pairing into the entry's images and texts, skipping any component reference that is
 * unset.
 */
#include "game/tournament/TournamentUiMatchPrefab.h"

namespace rb::game {

void TournamentUiMatchPrefab::SetAttributes(const SpritePtr& flag1, const SpritePtr& flag2,
                                            const std::string& name1, const std::string& name2,
                                            const std::string& matchName) {
  // Only the Image is checked; a null flag sprite is still assigned.
  if (Image* f = P1_flag.get()) f->sprite = flag1;
  if (Image* f = P2_flag.get()) f->sprite = flag2;
  if (Text* t = P1_nameText.get()) t->text = name1;
  if (Text* t = P2_nameText.get()) t->text = name2;
  if (Text* t = matchTxt.get()) t->text = matchName;
}

}  // namespace rb::game
