/*
 * Places the shown entries of a bracket stage and adjusts the decoration around them. Arrange
 * derives everything from the number of shown entries: the split into two columns, the joining
 * lines, and where the trophy and heading go. It sets visibility both on and off, so nothing has
 * to be reset between stages.
 */
#include "game/tournament/BracketLayout.h"

#include <cctype>

#include "engine/ui/RectTransform.h"
#include "game/tournament/TournamentUiMatchPrefab.h"

namespace rb::game {

namespace {

void Show(const Ref<GameObject>& obj, bool on) {
  if (GameObject* g = obj.get()) g->SetActive(on);
}

void Place(GameObject& entry, Vec2 at) {
  if (auto* rt = entry.GetComponent<RectTransform>()) rt->anchoredPosition = at;
}

int Utf8Length(const std::string& s) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
  // as one character.
  for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
  return n;
}

// Works byte by byte, which suits ASCII text. The cast to unsigned char is needed because
// std::toupper is undefined for negative values other than EOF.
std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

// Without the destroy check, entries on their way out would still take up places in the new
// layout.
std::vector<GameObject*> ShownChildren(const Transform& parent) {
  std::vector<GameObject*> out;
  for (const auto& child : parent.children())
    if (child->activeSelf() && !child->isDestroyPending()) out.push_back(child.get());
  return out;
}

void BracketLayout::Arrange() {
  const std::vector<GameObject*> entries = ShownChildren(transform());
  const size_t n = entries.size();
  // Pairs (0, 1) and (2, 3) meet in the next stage, so each side holds one such pair.
  const size_t left = n == 1 ? 1 : (n + 1) / 2;
  auto stack = [&](size_t first, size_t count, float x) {
    for (size_t i = 0; i < count; ++i) {
      // Centres the column on y = 0 with its first entry on top: two entries at a rowStep of 140
      // get 70 and -70, and a single one gets 0.
      const float y = (static_cast<float>(count) - 1) * rowStep / 2 - static_cast<float>(i) * rowStep;
      Place(*entries[first + i], {x, y});
    }
  };
  if (n == 1) {
    Place(*entries[0], {0, 0});
  } else {
    stack(0, left, -columnX);
    stack(left, n - left, columnX);
  }
  for (size_t i = 0; i < n; ++i) {
    if (Transform* mark = entries[i]->transform().Find(kPlayerMark)) mark->gameObject().SetActive(i == 0);
    if (auto* match = entries[i]->GetComponent<TournamentUiMatchPrefab>())
      for (Text* name : {match->P1_nameText.get(), match->P2_nameText.get()})
        if (name) name->fontSize = Utf8Length(name->text) > longName ? longNameFontSize : nameFontSize;
  }

  // Lines exist only for one or two entries on a side; with eight entries each side holds four and
  // no line is shown.
  Show(leftPair, n >= 2 && left == 2);
  Show(leftSingle, n >= 2 && left == 1);
  Show(rightPair, n >= 2 && n - left == 2);
  Show(rightSingle, n >= 2 && n - left == 1);
  Show(trophy, n >= 1);
  if (GameObject* t = trophy.get())
    if (auto* rt = t->GetComponent<RectTransform>())
      rt->anchoredPosition = n == 1 ? trophyUnderFinal : trophyInMiddle;
  if (Text* t = stageTxt.get()) {
    const auto* first = n > 0 ? entries[0]->GetComponent<TournamentUiMatchPrefab>() : nullptr;
    const Text* name = first ? first->matchTxt.get() : nullptr;
    t->text = name ? Upper(name->text) : std::string();
    // A lone final takes the middle: its name goes above it.
    if (auto* rt = t->GetComponent<RectTransform>())
      rt->anchoredPosition = n == 1 ? stageOverFinal : stageUnderTrophy;
  }
}

}  // namespace rb::game
