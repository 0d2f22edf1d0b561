// The main game at five stars: twelve of the city's pedestrians killed, then a minute of the player
// moving round town with the police after them. Police cars and officers never pass their caps: six
// cars at most (one, two and three for the first three stars) and officers refused at eight, which a
// crew or a squad already on its way may pass by itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/menus/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/kit/character/KitHealth.h"
#include "platform/physics/Rigidbody.h"
#include "police/PoliceCarSpawner.h"
#include "police/PoliceSpawner.h"
#include "police/WantedLevelManager.h"
#include "support/TempDataDir.h"
#include "traffic/PopulationManager.h"

using namespace platform;

TEST(FiveStarsScenario, CarsAndOfficersStayWithinTheirCapsForAMinute) {
    testing_support::TempDataDir data;
    Input::Reset();
    const int quality = game::Settings::GraphicsIndex;
    game::Settings::GraphicsIndex = 3;  // the most traffic and pedestrians
    Engine engine;
    ASSERT_NE(engine.LoadSceneFileNow("scenes/MainGame.json", LoadSceneMode::Single), nullptr);
    GameObject* player = engine.Find("Player");
    player->GetComponent<Rigidbody>()->isKinematic = true;
    // Round the middle of town along the centre lines at 14 m/s.
    const Vec3 corners[] = {{-90, 0.1f, -90}, {90, 0.1f, -90}, {90, 0.1f, 90}, {-90, 0.1f, 90}};
    float along = 0;
    auto move = [&] {
        along = std::fmod(along + 14 * 0.02f, 720.0f);
        const int leg = static_cast<int>(along / 180);
        const Vec3 a = corners[leg], b = corners[(leg + 1) % 4];
        player->transform()->SetPosition(a + (b - a) * ((along - 180.0f * static_cast<float>(leg)) / 180));
        engine.Tick(0.02f);
    };
    for (int i = 0; i < 50; ++i) move();

    auto* people = engine.FindObjectOfType<game::PopulationManager>();
    ASSERT_NE(people, nullptr);
    int killed = 0;
    for (const Ref<KitHealth>& h : people->Npc) {
        if (killed == 12) break;
        if (KitCharacter* c = h ? h->GetComponent<KitCharacter>() : nullptr; c && !c->IsDead) {
            c->KillCharacter();
            ++killed;
        }
    }
    ASSERT_EQ(killed, 12);
    auto* wanted = game::WantedLevelManager::instance();
    auto* officers = game::PoliceSpawner::instance();
    auto* cars = engine.FindObjectOfType<game::PoliceCarSpawner>();
    ASSERT_TRUE(wanted && officers && cars);
    EXPECT_EQ(wanted->GetWantedStarSystem()->GetCurrentWantedStar(), 5);

    std::size_t mostCars = 0;
    int mostOfficers = 0;
    for (int i = 0; i < 60 * 50; ++i) {
        move();
        mostCars = std::max(mostCars, cars->policeCars.size());
        mostOfficers = std::max(mostOfficers, officers->OfficerCount());
    }
    EXPECT_LE(mostCars, 6u);
    EXPECT_GE(mostCars, 3u) << "the chase never got going";
    // Refused at eight: only a crew of two let out at seven goes past it.
    EXPECT_LE(mostOfficers, officers->maxPoliceEntries + 2);
    EXPECT_GE(mostOfficers, 6);
    EXPECT_EQ(wanted->GetWantedStarSystem()->GetCurrentWantedStar(), 5) << "still wanted: the police kept up";
    RecordProperty("mostCars", static_cast<int>(mostCars));
    RecordProperty("mostOfficers", mostOfficers);
    game::Settings::GraphicsIndex = quality;
    Input::Reset();
}
