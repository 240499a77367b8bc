// The car templates as the battle copies them: every car has the layout the car logic relies on, the
// values of its entry in cars.json, and the parts and effects wired to its components.
#include "cars_fixture.h"
#include "engine/ui/Canvas.h"

namespace rb::game {
namespace {

class TemplatesTest : public test::CarsTest {
 protected:
  void SetUp() override {
    CarsTest::SetUp();
    BuildArena();
  }
  // The layout shared by every car.
  static void ExpectChassis(GameObject& car, const CarDriveSpec& desc, AttackerType who) {
    // Names the car in every failure below, as the same checks run for each entry of the
    // catalogue.
    SCOPED_TRACE(car.name);
    EXPECT_EQ(car.tag, "Player");
    auto* body = car.GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(body->mass, desc.mass);
    ASSERT_NE(car.GetComponent<BoxCollider2D>(), nullptr);
    EXPECT_FALSE(car.GetComponent<BoxCollider2D>()->isTrigger);

    // The body is found by position, not by name, so a child added in front of it in the template
    // would break this lookup.
    auto* bodySprite = car.transform().GetChild(0)->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(bodySprite, nullptr) << "child 0 carries the body sprite";
    EXPECT_EQ(bodySprite->sprite->path, desc.body);
    // The path alone could match while the image was missing, so the sprite must not be a
    // placeholder either.
    EXPECT_FALSE(bodySprite->sprite->placeholder);

    auto* actor = car.GetComponent<MyActorController>();
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->carSprite, bodySprite->sprite) << "taken when the car wakes";
    ASSERT_TRUE(actor->attacker);
    GameObject& bumper = actor->attacker->gameObject();
    EXPECT_EQ(bumper.tag, "FrontBumper");
    EXPECT_EQ(bumper.transform().parent(), &car.transform());
    ASSERT_NE(bumper.GetComponent<BoxCollider2D>(), nullptr);
    EXPECT_GT(bumper.transform().localPosition().x, 0) << "at the front";
    EXPECT_EQ(actor->attacker->attackerType, who);
    // The bumper carries its own link to the car's transform besides being its child, and the two
    // have to name the same car, or a hit would be credited to the wrong one.
    EXPECT_EQ(actor->attacker->ParentObj.get(), &car.transform());
    EXPECT_EQ(actor->attacker->damageAmount, desc.damageAmount);
    EXPECT_EQ(actor->attacker->force, desc.force);
    EXPECT_TRUE(actor->attacker->hitEffect);
    EXPECT_TRUE(actor->DeathParticles);

    auto* health = car.GetComponent<HealthManager>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->health, desc.health);
    // Holds for base part levels only. A fitted back bumper raises the maximum and leaves the
    // current health as it was.
    EXPECT_EQ(health->maxHealth, desc.health);
    ASSERT_TRUE(health->healthBar);
    EXPECT_EQ(health->healthBar->type, Image::Type::Filled);
    auto* canvas = health->healthBar->GetComponentInParent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::WorldSpace) << "follows the car without turning";
    EXPECT_GT(canvas->worldOffset.y, 0.4f) << "above the car";
    ASSERT_TRUE(health->damageSprite);
    EXPECT_FALSE(health->damageSprite->gameObject().activeSelf());
  }
};

TEST_F(TemplatesTest, EveryPlayerCarHasItsBodyBumperHealthPartsAndEffects) {
  const CarsCatalog& cat = CarsCatalog::Get();
  // The counts are compared first because both lists are walked with one index, and that index
  // also picks the car in the garage.
  ASSERT_EQ(playerTemplates.size(), cat.playerCars.size());
  for (size_t i = 0; i < cat.playerCars.size(); ++i) {
    const PlayerCarSpec& desc = cat.playerCars[i];
    EXPECT_EQ(playerTemplates[i]->name, desc.name) << "garage order";
    PlayerController& p = SpawnPlayer(static_cast<int>(i), {0, 0}, 0, /*release=*/false);
    ExpectChassis(p.gameObject(), desc, AttackerType::Player);
    EXPECT_EQ(p.gameObject().name, "Tester") << "named after the profile";
    EXPECT_EQ(p.speed, desc.speed);
    EXPECT_EQ(p.controllerType, ControllerType::fullControl);
    EXPECT_GT(p.FinalScale.x, p.InitialScale.x);
    for (const auto* part : {&p.backBumpers, &p.frontBumpers, &p.engines, &p.Wheels}) {
      // One entry fewer than the variants, since variant 0 is the base art and is not in the list.
      // All the entries start hidden, and a fitted level turns one of them on.
      ASSERT_EQ(part->size(), static_cast<size_t>(CarsCatalog::kMinVariants - 1));
      for (const auto& level : *part) {
        ASSERT_TRUE(level);
        EXPECT_FALSE(level->activeSelf());
        EXPECT_NE(level->GetComponent<SpriteRenderer>(), nullptr);
      }
    }
    // Shows the shift by one: the third engine entry is variant 3 of the catalogue, not variant 2.
    // Part 2 is the engine, in the order back bumper, front bumper, engine, wheels.
    EXPECT_EQ(p.engines[2]->GetComponent<SpriteRenderer>()->sprite->path, cat.parts[2].variants[3].sprite);
    for (const auto* fx : {&p.NitroEffect, &p.Shield_ATK, &p.Shield_DFNS}) {
      ASSERT_TRUE(*fx);
      EXPECT_FALSE((*fx)->activeSelf());
    }
    EXPECT_TRUE(p.HealthBUffEffect);
    Destroy(p.gameObject());
    // Lets the destroyed car go before the next one is spawned on the same spot.
    Step();
  }
}

TEST_F(TemplatesTest, EveryComputerDrivenCarHasItsOwnLookAndTheSameLayout) {
  const CarsCatalog& cat = CarsCatalog::Get();
  // The look of each car comes from the catalogue entry at its own index, so the templates must
  // match the entries in number as well as order.
  ASSERT_EQ(aiTemplates.size(), cat.aiCars.size());
  for (size_t i = 0; i < cat.aiCars.size(); ++i) {
    AI_Controller& ai = SpawnAi(static_cast<int>(i), {0, 0});
    Step();
    ExpectChassis(ai.gameObject(), cat.aiCars[i], AttackerType::AI);
    EXPECT_EQ(ai.gameObject().name, cat.aiCars[i].name);
    Destroy(ai.gameObject());
    Step();
  }
}

TEST_F(TemplatesTest, TheArtIsLayeredWheelsBodyBumpersEngineEffects) {
  PlayerController& p = SpawnPlayer(0, {0, 0}, 0, false);
  // A missing path is reported with its name and gives -1, so the lookup does not crash on a null
  // and the remaining paths are still checked.
  auto order = [&](const char* path) {
    Transform* t = p.transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject().GetComponent<SpriteRenderer>()->sortingOrder : -1;
  };
  const int wheels = order("Wheels/Wheels_0"), body = order("Body"), back = order("backBumpers/BackBumper_0"),
            front = order("attacker/frontBumpers/FrontBumper_0"), engineOrder = order("engines/Engine_0"),
            damage = order("damageSprite"), shield = order("Shield_DFNS");
  // Each layer must be strictly above the one before. With equal orders, nothing here would settle
  // which is drawn on top.
  EXPECT_LT(wheels, body);
  EXPECT_LT(body, back);
  EXPECT_LT(back, front);
  EXPECT_LT(front, engineOrder);
  EXPECT_LT(engineOrder, damage);
  EXPECT_LT(damage, shield);
  // The bumper art is drawn on the car's centre although its collider sits at the front.
  EXPECT_EQ(p.transform().Find("attacker/frontBumpers/FrontBumper_0")->position(), Vec3(0, 0, 0));
}

TEST_F(TemplatesTest, EffectsRemoveThemselvesAfterTheirLifetimes) {
  const CarEffects& fx = CarEffectTemplates(SceneManager::GetActiveScene());
  const EffectsSpec& desc = CarsCatalog::Get().effects;
  struct Case {
    Ref<GameObject> templ;
    float lifetime;
  };
  // Each effect template is paired with its own lifetime from the catalogue, so two that were
  // swapped would fail unless their times were the same.
  for (const Case& c : {Case{fx.hit, desc.hit.lifetime}, Case{fx.coinPick, desc.coinPick.lifetime},
                        Case{fx.healthBuff, desc.healthBuff.lifetime}, Case{fx.death, desc.death.lifetime}}) {
    ASSERT_TRUE(c.templ);
    // The copy is made from the template and only the copy runs out. The handle turns false when
    // it has removed itself.
    Ref<GameObject> copy = &Instantiate(*c.templ, Vec3(1, 1, 0), 0);
    Step();
    const double born = Time::time();
    // Waits up to a second beyond the lifetime, so an effect that is merely late still ends the
    // wait and then fails on the time below.
    ASSERT_TRUE(StepUntil([&] { return !copy; }, c.lifetime + 1)) << c.templ->name;
    // The clock was read one step after the copy was made, and removal falls on a step as well, so
    // the time can be slightly off the lifetime.
    EXPECT_NEAR(Time::time() - born, c.lifetime, 0.05) << c.templ->name;
  }
}

}  // namespace
}  // namespace rb::game
