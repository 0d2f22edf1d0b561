// The wanted level: kills turn into stars on the rising threshold, each star sends what it sends, the
// deaths that are no crime, the escape reset in the frame after the last police car has gone, and the
// developer's reset key.
#include <gtest/gtest.h>

#include "platform/core/DeveloperOverlay.h"
#include "platform/kit/ai/KitZombieAI.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "police/PoliceFixture.h"
#include "police/WantedLevelUI.h"

using namespace platform;
using police_test::PoliceWorld;

namespace {

class WantedLevelTest : public PoliceWorld {};

}  // namespace

TEST_F(WantedLevelTest, StarsComeAtTheFirstThirdSixthNinthAndTwelfthKillAndStopAtFive) {
    std::vector<int> raised;
    manager->GetWantedStarSystem()->OnAddWantedStar.Add(
        [&](game::WantedStarSystem*, game::OnAddWantedStarEventArgs a) { raised.push_back(a.WantedStar); });
    const int starsAfterKill[] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5};
    for (std::size_t k = 0; k < std::size(starsAfterKill); ++k) {
        manager->CrimeCommitedAdded(1);
        EXPECT_EQ(Stars(), starsAfterKill[k]) << "after kill " << k + 1;
    }
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3, 4, 5}));  // no sixth star, no event past the fifth
    EXPECT_TRUE(manager->IsPoliceActive());
    EXPECT_EQ(manager->CrimeRate, 16);
}

TEST_F(WantedLevelTest, EachStarSendsItsCarsAndOfficers) {
    struct Case {
        int kills;
        std::size_t cars;
        int officers;
    };
    // Star 1: one car; star 2 (kill 3): three officers and two cars more; star 3 (kill 6): three cars
    // and three officers more; stars 4 and 5 send nothing.
    const Case cases[] = {{1, 1, 0}, {3, 3, 3}, {6, 6, 6}, {12, 6, 6}};
    int done = 0;
    for (const Case& c : cases) {
        Kill(c.kills - done);
        done = c.kills;
        Run(1.5f);
        EXPECT_EQ(cars->policeCars.size(), c.cars) << c.kills << " kills";
        EXPECT_EQ(Officers(), c.officers) << c.kills << " kills";
        EXPECT_FALSE(cars->HasEscapedChase());
    }
    EXPECT_EQ(cars->maxPoliceRespawnRange, 10);  // 2 x the fifth star
}

TEST_F(WantedLevelTest, DeathsPayAndCountAsTheCharacterWas) {
    int npcDeaths = 0;
    const ListenerToken token = KitCharacter::OnNpcDead.Add([&] { ++npcDeaths; });
    struct Case {
        const char* who;
        int crime, cash, npcDeaths;
    };
    const Case cases[] = {
        {"player", 0, 0, 0}, {"zombie", 0, 0, 0}, {"officer", 1, 200, 0}, {"person", 1, 100, 1}};
    for (const Case& c : cases) {
        manager->CrimeRate = 0;
        manager->minCrimeRate = 100;  // no star, so nobody is sent
        const int cashBefore = currency->currentCash;
        npcDeaths = 0;
        const std::string who = c.who;
        if (who == "player") {
            player->GetComponent<KitCharacter>()->KillCharacter();
        } else if (who == "zombie") {
            KitCharacter* z = Person("Zombie", {20, 0.05f, 20});
            z->gameObject()->AddComponent<KitZombieAI>();
            z->KillCharacter();
        } else if (who == "officer") {
            officers->spawnPolice({20, 0.05f, 20})->character()->KillCharacter();
        } else {
            Person("Passer-by", {20, 0.05f, 20})->KillCharacter();
        }
        EXPECT_EQ(manager->CrimeRate, c.crime) << c.who;
        EXPECT_EQ(currency->currentCash - cashBefore, c.cash) << c.who;
        EXPECT_EQ(npcDeaths, c.npcDeaths) << c.who;
    }
    KitCharacter::OnNpcDead.Remove(token);
}

TEST_F(WantedLevelTest, TheFrameAfterTheLastCarIsGoneEverythingResetsAndThePanelShows) {
    // The HUD's star row and panel.
    GameObject* hud = GameObject::Create("HUD");
    auto* ui = hud->AddComponent<game::WantedLevelUI>();
    ui->starImage = std::make_shared<Sprite>();
    ui->outLineStarImage = std::make_shared<Sprite>();
    for (int i = 0; i < 5; ++i) ui->_starsUI.emplace_back(GameObject::Create("Star")->AddComponent<Image>());
    GameObject* panel = GameObject::Create("Escaped");
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;
    ui->escapedUI = group;
    Steps(3);

    Kill(3);  // two stars: cars and officers
    Run(1.5f);
    ASSERT_EQ(Stars(), 2);
    EXPECT_EQ(ui->_starsUI[1]->sprite, ui->starImage);
    EXPECT_EQ(ui->_starsUI[2]->sprite, ui->outLineStarImage);
    ASSERT_EQ(cars->policeCars.size(), 3u);
    cars->maxPoliceRespawnRange = -1;  // the catch-ups are spent

    // The player is suddenly far off: the cars are lost this frame, the wanted level ends the next.
    drive->transform()->SetPosition({600, 0.05f, 600});
    Steps(1);
    EXPECT_TRUE(cars->policeCars.empty());
    EXPECT_EQ(Stars(), 2);
    EXPECT_FALSE(cars->HasEscapedChase());
    Steps(1);
    EXPECT_TRUE(cars->HasEscapedChase());
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(Officers(), 0);
    EXPECT_EQ(manager->CrimeRate, 0);
    EXPECT_EQ(manager->minCrimeRate, 0);
    EXPECT_FALSE(manager->IsPoliceActive());
    EXPECT_FALSE(manager->shouldPlayFunction);
    EXPECT_EQ(ui->_starsUI[0]->sprite, ui->outLineStarImage);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    Run(ui->hideEscapedAfter + 0.1f);
    EXPECT_EQ(group->alpha, 0);

    // The next kill starts again at one star.
    Kill(1);
    EXPECT_EQ(Stars(), 1);
}

TEST_F(WantedLevelTest, WithNoFreeSpawnPointThePlayerEscapesAtOnce) {
    for (const Vec3& p : ring) {
        GameObject* wall = GameObject::Create("Block");
        wall->transform()->SetPosition(p + Vec3(0, 1, 0));
        wall->AddComponent<BoxCollider>()->size = {12, 4, 12};
    }
    int resets = 0;
    manager->GetWantedStarSystem()->OnResetWantedStar.Add([&](game::WantedStarSystem*) { ++resets; });
    Kill(1);
    EXPECT_EQ(Stars(), 1);
    EXPECT_TRUE(cars->policeCars.empty());
    Steps(1);
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(resets, 1);
}

TEST_F(WantedLevelTest, TheResetKeyWorksOnlyWhileTheDeveloperOverlayIsOpen) {
    Kill(1);
    for (bool open : {false, true}) {
        DeveloperOverlay::SetOpen(open);
        Input::QueueKey(KeyCode::I, true);
        Steps(1);
        Input::QueueKey(KeyCode::I, false);
        Steps(1);
        EXPECT_EQ(Stars(), open ? 0 : 1) << (open ? "open" : "closed");
    }
    DeveloperOverlay::SetOpen(false);
}
