// The profile screen through the real menu scene: the first opening stores "You", a chosen flag is
// stored and shown, and the name is stored while it is typed.
#include "engine/ui/InputField.h"
#include "game/menus/FlagsList.h"
#include "game/menus/ProfileSelectionScreen.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// These tests open the profile screen from the menu's button and compare what it stores with what
// the screen and that button show. The flag and the name take different routes to the menu: a
// chosen flag is stored at once but reaches the button on save, while a typed name reaches both at
// once. OpenProfile runs a frame after the click so the screen has started before a test looks at
// it. The lookups dereference what they find, so the scene must be loaded first.
class ProfileTest : public MenuSceneTest {
 protected:
  void OpenProfile() {
    Click("profileBtn");
    Frames(1);
  }
  static SpritePtr FlagOf(std::string_view object) { return Find(object)->GetComponent<Image>()->sprite; }
  static SpritePtr Flag(int k) {
    // The checked access throws for an index outside the list; a negative one turns into a huge
    // size and throws as well.
    return FlagsList::Shared()->countryFlags.at(static_cast<size_t>(k)).flagSprite;
  }
  static InputField& Field() { return *Find("ProfilePanel/NameInput")->GetComponent<InputField>(); }
};

TEST_F(ProfileTest, TheFlagsListHasAtLeast24NamedFlags) {
  auto flags = FlagsList::Shared();
  ASSERT_GE(flags->countryFlags.size(), 24u);
  EXPECT_EQ(flags->GetAllFlagsSprite().size(), flags->countryFlags.size());
  for (const auto& f : flags->countryFlags) {
    EXPECT_FALSE(f.name.empty());
    ASSERT_TRUE(f.flagSprite);
    EXPECT_FALSE(f.flagSprite->placeholder) << f.name;
  }
  // The lookup returns a pointer to the list's own entry, and null on either side of the range:
  // for -1 and for an index equal to the size.
  EXPECT_EQ(flags->GetSingleFlag(0), &flags->countryFlags[0]);
  EXPECT_EQ(flags->GetSingleFlag(-1), nullptr);
  EXPECT_EQ(flags->GetSingleFlag(static_cast<int>(flags->countryFlags.size())), nullptr);
  EXPECT_EQ(DataAssets::Get<FlagsList>("__FlagsList"), flags);
}

TEST_F(ProfileTest, FirstOpening_StoresYouAndShowsFlagZero) {
  LoadMenu();
  // The default is written only over an empty name, so the store must start empty for this test to
  // mean anything.
  ASSERT_EQ(Str(GC::UserNameKey), "");
  OpenProfile();
  EXPECT_EQ(TextOf("ProfilePanel/NameInput/placeHolderTxt"), "You");
  EXPECT_EQ(Str(GC::UserNameKey), "You");
  EXPECT_EQ(FlagOf("userFlagBtn"), Flag(0));
  EXPECT_TRUE(LogHas("Saved Flag Index : 0"));
  EXPECT_TRUE(LogHas("Saved Name : You"));
}

TEST_F(ProfileTest, AStoredNameShowsAsThePlaceholder) {
  GC::SetStringKeyValue(GC::UserNameKey, "Ace");
  LoadMenu();
  OpenProfile();
  EXPECT_EQ(TextOf("ProfilePanel/NameInput/placeHolderTxt"), "Ace");
  EXPECT_EQ(Str(GC::UserNameKey), "Ace");
}

TEST_F(ProfileTest, ChoosingFlagFive_StoredShownAndOnTheProfileButtonAfterSave) {
  LoadMenu();
  OpenProfile();
  Click("userFlagBtn");
  EXPECT_TRUE(Active("flagsPanel"));
  Click("flagsPanel/Flag_5");
  EXPECT_EQ(Int(GC::UserFlagKey), 5);
  EXPECT_EQ(FlagOf("userFlagBtn"), Flag(5));
  EXPECT_FALSE(Active("flagsPanel"));
  // Between the choice and the save, the stored flag and the menu's button differ on purpose.
  EXPECT_NE(FlagOf("profileBtn"), Flag(5)) << "the menu's button changes on save";
  Click("SaveBtn");
  EXPECT_FALSE(Active("ProfilePanel"));
  EXPECT_EQ(FlagOf("profileBtn"), Flag(5));
  EXPECT_EQ(TextOf("profileBtn/NameTxt"), "You");
}

TEST_F(ProfileTest, AFlagOutsideTheListIsNotStoredAndThePanelCloses) {
  SetInt(GC::UserFlagKey, 3);
  LoadMenu();
  OpenProfile();
  Click("userFlagBtn");
  // Calls the handler directly with an index past the end; this relies on the list holding fewer
  // than 1000 flags. The stored 3 must survive.
  Find("ProfilePanel")->GetComponent<ProfileSelectionScreen>()->OnFlagBtnClick(999);
  EXPECT_EQ(Int(GC::UserFlagKey), 3);
  EXPECT_FALSE(Active("flagsPanel"));
}

TEST_F(ProfileTest, TypingStoresTheNameAndUpdatesTheProfileButtonAtOnce) {
  LoadMenu();
  OpenProfile();
  // The field itself is empty, since "You" is only its placeholder, so the result is "Ace" and not
  // "YouAce".
  Field().Append("Ace");
  EXPECT_EQ(Str(GC::UserNameKey), "Ace");
  EXPECT_EQ(TextOf("profileBtn/NameTxt"), "Ace") << "before the save button";
  Field().Append(" Driver");
  EXPECT_EQ(Str(GC::UserNameKey), "Ace Driver");
  EXPECT_TRUE(LogHas("Changing Name : Ace Driver"));
  Click("SaveBtn");
  EXPECT_EQ(TextOf("profileBtn/NameTxt"), "Ace Driver");
}

TEST_F(ProfileTest, TheNameKeepsAtMostSixteenPrintableCharacters) {
  LoadMenu();
  OpenProfile();
  // The two control characters are dropped first. "Zoë" and the space then count as 4, leaving
  // room for the 12 letters A to L. The limit counts characters and not bytes: ë takes two bytes
  // in UTF-8, so 17 bytes are kept. The space also ends the hex escape, which would otherwise
  // swallow the letters after it.
  Field().Append("Zoë\x01\x1b ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(Str(GC::UserNameKey), "Zoë ABCDEFGHIJKL");
}

TEST_F(ProfileTest, AnEmptiedNameStaysEmptyUntilTheNextOpening) {
  GC::SetStringKeyValue(GC::UserNameKey, "Ace");
  LoadMenu();
  OpenProfile();
  // The old name is only the placeholder, so a letter is typed and deleted to make the field
  // report an empty text.
  Field().Append("X");
  Field().Backspace();
  EXPECT_EQ(Str(GC::UserNameKey), "");
  Click("SaveBtn");
  EXPECT_EQ(TextOf("profileBtn/NameTxt"), "");
  // Saving leaves the name empty; it is the next opening that fills in the default again.
  OpenProfile();
  EXPECT_EQ(Str(GC::UserNameKey), "You");
}

TEST_F(ProfileTest, ReopeningDoesNotStackListeners) {
  LoadMenu();
  for (int i = 0; i < 3; ++i) {
    OpenProfile();
    Click("SaveBtn");
  }
  // This is the fourth opening, so adding a listener on each one without removing the old would
  // give 4.
  OpenProfile();
  EXPECT_EQ(Find("SaveBtn")->GetComponent<Button>()->onClick.listenerCount(), 1u);
  EXPECT_EQ(Find("userFlagBtn")->GetComponent<Button>()->onClick.listenerCount(), 1u);
}

TEST_F(ProfileTest, EscapeClosesTheFlagListThenTheScreen) {
  LoadMenu();
  OpenProfile();
  Click("userFlagBtn");
  // The first Escape belongs to the flag list alone; the screen beneath must wait for the second.
  Escape();
  EXPECT_FALSE(Active("flagsPanel"));
  EXPECT_TRUE(Active("ProfilePanel"));
  Escape();
  EXPECT_FALSE(Active("ProfilePanel"));
}

}  // namespace
}  // namespace rb::game::test
