/*
 * Checks which camera, light or settings object the global look-ups return when several exist.
 * Make puts a component on a new object, so the order of the calls fixes which is older. The test
 * then disables, deactivates or destroys candidates and asks again without ticking the engine, so
 * each change must show at once.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

using namespace platform;

namespace {
template <class T>
T* Make(Engine& engine, const char* name, const char* tag = "Untagged") {
    GameObject* go = engine.CreateGameObject(name);
    go->tag = tag;
    return go->AddComponent<T>();
}
}  // namespace

// The renderer's look-ups keep the rule of a search over every object: the oldest running one wins,
// whatever order they were enabled in.
TEST(CameraLookupTest, OldestRunningOneWinsWhateverTheEnableOrder) {
    Engine engine;
    Camera* first = Make<Camera>(engine, "First", "MainCamera");
    Camera* second = Make<Camera>(engine, "Second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);  // enabled again after the second: still the older
    EXPECT_EQ(Camera::main(), first);
    // Deactivating the object counts like disabling the component, and it also keeps these two
    // cameras out of the depth checks below.
    first->gameObject()->SetActive(false);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* deep = Make<Camera>(engine, "Deep");
    Camera* shallow = Make<Camera>(engine, "Shallow");
    Camera* alsoShallow = Make<Camera>(engine, "Also shallow");
    deep->depth = 5;
    shallow->depth = alsoShallow->depth = -1;
    // The lowest depth wins, and the tie at -1 goes to the older camera.
    EXPECT_EQ(Camera::Current(), shallow);
    engine.DestroyImmediate(*shallow->gameObject());
    EXPECT_EQ(Camera::Current(), alsoShallow);

    Light* sun = Make<Light>(engine, "Sun");
    Light* lamp = Make<Light>(engine, "Lamp");
    sun->SetEnabled(false);
    EXPECT_EQ(Light::Sun(), lamp);
    sun->SetEnabled(true);
    EXPECT_EQ(Light::Sun(), sun);

    // Taken before any settings component exists, so the address comparison at the end shows that
    // the look-up falls back to this same object.
    const RenderSettings& defaults = RenderSettings::Active();
    auto* settings = Make<RenderSettings>(engine, "Settings");
    settings->fogEndDistance = 123;
    EXPECT_EQ(RenderSettings::Active().fogEndDistance, 123);
    settings->SetEnabled(false);
    EXPECT_EQ(&RenderSettings::Active(), &defaults);
}
