/*
 * Runs UI tweens on engine ticks of 1/60 s and checks the value part way, at the end, and after
 * the target is gone.
 */
#include "UiFixture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiTweens.h"

namespace uitest {
namespace {

using UiTweensTest = UiFixture;

TEST_F(UiTweensTest, FadeMovesTheGroupAlphaAndCompletesOnTheTarget) {
    Canvas* c = MakeCanvas();
    auto* group = MakeRect("Hud", c->gameObject(), 0, 0, 100, 100)->gameObject()->AddComponent<CanvasGroup>();
    bool done = false;
    ui::Fade(group, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // 15 ticks are 0.25 s, half of the fade, so a linear run from 1 to 0 stands near 0.5.
    for (int i = 0; i < 15; ++i) engine->Tick(1.0f / 60.0f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_FALSE(done);
    // 35 ticks in all, about 0.58 s, are past the 0.5 s end.
    for (int i = 0; i < 20; ++i) engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(group->interactable) << "a fade changes only the alpha";
}

TEST_F(UiTweensTest, FillTweenClampsItsTargetAndDiesWithTheImage) {
    Canvas* c = MakeCanvas();
    Image* bar = MakeImage("Bar", c->gameObject(), 0, 0, 100, 10);
    bar->fillAmount = 0;
    ui::FillAmount(bar, 3, 0.1f);
    for (int i = 0; i < 10; ++i) engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(bar->fillAmount, 1);

    Tween t = ui::FillAmount(bar, 0, 1);
    engine->Tick(1.0f / 60.0f);
    // Destroyed in mid-tween: the tween has to end by itself and not write to the image again.
    Destroy(bar->gameObject());
    engine->Tick(1.0f / 60.0f);
    engine->Tick(1.0f / 60.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(ui::Fade(nullptr, 1, 1).IsActive());
}

}  // namespace
}  // namespace uitest
