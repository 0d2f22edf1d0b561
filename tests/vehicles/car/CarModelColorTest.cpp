// Car paint: material i takes colour (k + i) of the list, k drawn per car from the game's seeded random
// source; the city's cars come in their model's colours, the same ones for the same seed, and a pooled car
// put back on the road is painted anew.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/car/CarColorSO.h"
#include "vehicles/car/CarModelColor.h"

using namespace platform;
using game::CarColorSO;
using game::CarModelColor;

namespace {

// Rounds each channel to 8 bits, so colours can be compared as text and kept in sets without float
// noise. A channel of 0.5 becomes 128, printed as 80. Alpha is left out, so two colours that
// differ only there compare equal.
std::string Hex(const Color& c) {
    char s[16];
    std::snprintf(s, sizeof s, "%02X%02X%02X", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                  int(c.b * 255 + 0.5f));
    return s;
}

}  // namespace

TEST(CarModelColorTest, MaterialsTakeTheListsColoursInTurnFromTheCarsDraw) {
    Engine engine;
    GameObject* car = GameObject::Create("Car");
    auto* paint = car->AddComponent<CarModelColor>();
    paint->carColor = std::make_shared<CarColorSO>();
    paint->carColor->colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject* part = GameObject::Create("Part" + std::to_string(i));
        part->transform()->SetParent(car->transform(), false);
        parts.push_back(part->AddComponent<MeshRenderer>());
        // Each part is its own entry in the list, so its index i is what picks the colour.
        paint->CarMaterials.push_back({{Ref<MeshRenderer>(parts.back())}});
    }
    // With two colours and k = 0, the parts take entries 0, 1 and 2 mod 2 = 0: red, blue, red.
    paint->Paint(0);
    EXPECT_EQ(Hex(parts[0]->material.color), "FF0000");
    EXPECT_EQ(Hex(parts[1]->material.color), "0000FF");
    EXPECT_EQ(Hex(parts[2]->material.color), "FF0000");
    // Painting again replaces the earlier colours: k = 1 starts at blue and wraps to red on the
    // second part.
    paint->Paint(1);
    EXPECT_EQ(Hex(parts[0]->material.color), "0000FF");
    EXPECT_EQ(Hex(parts[1]->material.color), "FF0000");
}

TEST(CarModelColorTest, CityCarsWakeInTheirModelsColoursReproduciblyAndRepaintWhenPutBackOnTheRoad) {
    // Paints 24 cars in a world of their own and returns the chassis colours in spawn order, so
    // two runs compare car by car.
    auto paintJob = [](std::uint64_t seed) {
        Engine engine;
        // The seed has to be set before the prefab is loaded and copied, so that the draws made
        // from there on follow it.
        Random::Seed(seed);
        GameObject* original = PrefabStore::Get().Load("prefabs/city/vehicles/Hatchback.json");
        const auto list = LoadAsset<CarColorSO>("data/colors/Hatchback.json");
        std::set<std::string> allowed;
        for (const Color& c : list->colors) allowed.insert(Hex(c));
        std::vector<std::string> out;
        for (int i = 0; i < 24; ++i) {
            GameObject* car = Instantiate(original, Vec3(static_cast<float>(i) * 5, 0, 0), Quat(1, 0, 0, 0));
            MeshRenderer* chassis = nullptr;
            MeshRenderer* door = nullptr;
            // Parts are found by name, and where several share one the last found is kept.
            for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>()) {
                if (r->gameObject()->name == "Chassis") chassis = r;
                if (r->gameObject()->name == "Panel") door = r;
            }
            EXPECT_TRUE(chassis && door);
            // An ASSERT cannot be used in a lambda that returns a value, so the null case is
            // skipped by hand before the pointers are read.
            if (!chassis || !door) continue;
            EXPECT_TRUE(allowed.count(Hex(chassis->material.color))) << Hex(chassis->material.color);
            EXPECT_EQ(Hex(door->material.color), Hex(chassis->material.color)) << "one paint for the body";
            out.push_back(Hex(chassis->material.color));
        }
        return out;
    };
    const auto a = paintJob(5), b = paintJob(5), c = paintJob(6);
    EXPECT_EQ(a, b) << "the same seed paints the same cars";
    // Both seeds are fixed, so this outcome is repeatable and not a matter of luck from run to
    // run.
    EXPECT_NE(a, c);
    EXPECT_GE(std::set<std::string>(a.begin(), a.end()).size(), 4u) << "a street of cars in several colours";

    // Taken off the road and put back on: a new paint draw.
    Engine engine;
    Random::Seed(9);
    GameObject* original = PrefabStore::Get().Load("prefabs/city/vehicles/Hatchback.json");
    GameObject* car = Instantiate(original, Vec3(0), Quat(1, 0, 0, 0));
    auto* paint = car->GetComponent<CarModelColor>();
    ASSERT_NE(paint, nullptr);
    // The set starts with the draw made when the car first woke.
    std::set<int> draws{paint->paintedFrom()};
    // Each round switches the car off and on for a new draw. A draw may repeat an earlier number,
    // so the test asks for three distinct values and not for a change every time.
    for (int i = 0; i < 12; ++i) {
        car->SetActive(false);
        car->SetActive(true);
        draws.insert(paint->paintedFrom());
    }
    EXPECT_GE(draws.size(), 3u);
}
