// The menus' look in one place: screens with the menu background, headers, coloured buttons with
// labels, round icon buttons, dialogs (a dimmed panel, a frame, a title and a message), coin counters
// and arrow buttons. Sizes are canvas units of a canvas that expands with the screen (at least 1280x720
// units: wider on phones, taller on tablets), so anything anchored to an edge stays on screen at every
// shape. Screens put their content in the safe area, clear of the ad banner (PlaceInSafeArea).
#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace rb::game::menus {

namespace colors {
inline const Color Title{1.0f, 0.83f, 0.30f, 1};   // gold
inline const Color Body{0.93f, 0.95f, 1.0f, 1};    // near white
inline const Color Muted{0.70f, 0.76f, 0.90f, 1};  // captions
inline const Color Dim{0, 0, 0, 0.62f};            // behind dialogs
}  // namespace colors

enum class ButtonColor { Green, Blue, Red, Yellow, Grey };

SpritePtr UiSprite(const std::string& file);  // "panel.svg" -> assets/sprites/ui/panel.svg

// A canvas for menus: 1280x720 reference, expanding with the screen.
GameObject& MakeMenuCanvas(Scene& s, std::string name, int sortingOrder);
// A 16:9 picture over the whole of its parent, in proportion, a little larger than the parent so that
// its edges stay out of sight at every shape.
Image& MakeBackdrop(Scene& s, ui::Parent parent, std::string name, SpritePtr picture,
                    Color tint = Color::White());
// A full-screen screen: the background picture kept in proportion and covering any aspect.
GameObject& MakeScreen(Scene& s, ui::Parent parent, std::string name,
                       const std::string& background = "menu_bg.svg", Color tint = Color::White());
// The title bar across the top of a screen.
Text& MakeHeader(Scene& s, ui::Parent screen, const std::string& title);
Button& MakeLabelButton(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect,
                        ButtonColor color, std::string label, int fontSize = 34);
Button& MakeIconButton(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect,
                       const std::string& icon, ButtonColor color = ButtonColor::Blue);
// A coin icon and its number; returns the number's text.
Text& MakeCoinCounter(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect);
// The round back button at the upper left of a screen.
Button& MakeBackButton(Scene& s, ui::Parent screen, std::string name = "backBtn");

struct Dialog {
  GameObject* panel = nullptr;  // the dimmed full-screen panel (what is shown and hidden)
  GameObject* frame = nullptr;  // the frame: the dialog's buttons are its direct children
  Text* title = nullptr;
  Text* message = nullptr;
};
// A dialog, hidden. Close buttons placed directly in the frame close it through the main menu's
// OnAllNoButtonClick (the panel two levels above the button).
Dialog MakeDialog(Scene& s, ui::Parent parent, std::string name, const std::string& title,
                  const std::string& message, Vec2 size = {640, 400});
// The usual two buttons at the bottom of a dialog frame: a confirm on the right, a decline on the left.
Button& MakeDialogButton(Scene& s, Dialog& d, std::string name, ButtonColor color, std::string label,
                         float x);

// A dialog's two choices: the confirming button on the right, the declining one on the left.
struct DialogChoice {
  std::string name;
  ButtonColor color;
  std::string label;
};
struct DialogButtons {
  Button* yes = nullptr;
  Button* no = nullptr;
};
DialogButtons AddDialogChoices(Scene& s, Dialog& d, const DialogChoice& yes, const DialogChoice& no);

// The carousel's arrow buttons "PrevBtn" and "NextBtn", `x` left and right of the screen's middle and
// `y` above it: beside the front slide's neighbours whatever the screen's width.
void AddCarouselArrows(Scene& s, GameObject& screen, Carousel& c, float x, float y);

// The centre of cell i of n laid out in rows of at most `columns`, each row centred, the block
// centred on `centre`, cells `pitch` apart.
Vec2 GridCell(int i, int n, int columns, Vec2 pitch, Vec2 centre);

// A small animator that makes an object breathe (the call-to-action buttons).
void AddPulse(GameObject& go, float small = 0.95f, float large = 1.05f, float period = 1.4f);

}  // namespace rb::game::menus
