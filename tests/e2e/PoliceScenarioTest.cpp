// The police in the whole game: run a pedestrian over on the motorbike by the start, get one star and a
// police car after you; then either ride off until the police lose you and the wanted level ends, or sit
// still until the police car has parked beside you for ten seconds and you are arrested.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace {

using nlohmann::json;

// Log lines whose message contains the text, in order.
std::vector<const json*> Logs(const e2e::Run& r, const std::string& text) {
    std::vector<const json*> out;
    for (const auto& l : r.lines)
        if (l.value("kind", "") == "log" && l.value("message", "").find(text) != std::string::npos)
            out.push_back(&l);
    return out;
}

double T(const json* line) {
    return line ? (*line)["t"].get<double>() : -1;
}

std::vector<const json*> Census(const e2e::Run& r) {
    std::vector<const json*> out;
    for (const auto& l : r.lines)
        if (l.value("kind", "") == "police" && l.value("event", "") == "census") out.push_back(&l);
    return out;
}

// The nearest any police car came to the player in the census lines.
double NearestCar(const std::vector<const json*>& census) {
    double nearest = 1e9;
    for (const json* c : census)
        for (const auto& car : (*c)["cars"]) nearest = std::min(nearest, car[2].get<double>());
    return nearest;
}

// The kill, the star and the police car that the first seconds of both scripts bring.
void ExpectTheCrime(const e2e::Run& r) {
    const auto kills = Logs(r, "is killed at");
    ASSERT_FALSE(kills.empty()) << r.trace;
    EXPECT_NE((*kills[0])["message"].get<std::string>().find("Pedestrian"), std::string::npos);
    const auto stars = Logs(r, "Wanted level: 1 star");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(T(stars[0]), T(kills[0]));
    const auto cars = Logs(r, "Police car 1 at");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(T(cars[0]), T(kills[0]));
    EXPECT_EQ(Logs(r, "Wanted level: 2 stars").size(), 0u);
    EXPECT_EQ(e2e::Find(r, "log", {{"level", "error"}}), nullptr) << r.trace;
}

}  // namespace

TEST(PoliceScenario, RunSomeoneOverThenRideOffUntilThePoliceLoseYou) {
    const auto r = e2e::RunGame("police_escape", "--seconds 70 --dt 0.02 --seed 3 --input " +
                                                     e2e::TestPath("e2e/police_escape.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectTheCrime(r);
    const double crime = T(Logs(r, "Wanted level: 1 star")[0]);

    // The car came after the player: close behind at first, then put back near three times (2n + 1 for
    // one star) as the player got away, and lost at last.
    const auto census = Census(r);
    ASSERT_FALSE(census.empty());
    EXPECT_LT(NearestCar(census), 30);
    EXPECT_EQ(Logs(r, "caught up").size(), 3u);
    const auto lost = Logs(r, "lost the player");
    ASSERT_EQ(lost.size(), 1u) << r.trace;
    EXPECT_GT(T(lost[0]), crime + 15);

    // The frame after the last car went, the wanted level ends and the escaped panel shows.
    const auto escaped = Logs(r, "The player escaped the police");
    const auto reset = Logs(r, "Wanted level reset");
    const auto panel = Logs(r, "The escaped panel shows");
    ASSERT_EQ(escaped.size(), 1u);
    ASSERT_EQ(reset.size(), 1u);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ((*escaped[0])["frame"].get<int>(), (*lost[0])["frame"].get<int>() + 1);
    EXPECT_EQ((*reset[0])["frame"], (*escaped[0])["frame"]);
    EXPECT_EQ((*panel[0])["frame"], (*escaped[0])["frame"]);
    // No police left and no stars after it.
    for (const json* c : census) {
        if (T(c) > T(reset[0])) ADD_FAILURE() << "police still about at " << T(c) << ": " << c->dump();
    }
    EXPECT_EQ(Logs(r, "arrested").size(), 0u);
}

TEST(PoliceScenario, SitStillNextToThePoliceUntilTheArrestScreen) {
    const auto r = e2e::RunGame("police_arrest", "--seconds 50 --dt 0.02 --seed 3 --input " +
                                                     e2e::TestPath("e2e/police_arrest.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectTheCrime(r);

    // The car drives up, stops beside the player and lets its crew out.
    const auto crew = Logs(r, "lets its crew out");
    ASSERT_EQ(crew.size(), 1u) << r.trace;
    EXPECT_GE(Logs(r, "Police officer").size(), 2u);
    double inRange = -1;
    for (const json* c : Census(r)) {
        for (const auto& car : (*c)["cars"]) {
            if (inRange < 0 && car[2].get<double>() < 10) inRange = T(c);
        }
    }
    ASSERT_GT(inRange, 0) << "no police car came within the arrest range";

    // Ten seconds parked within range: one arrest, then the arrest screen (its failure sound).
    const auto arrested = Logs(r, "The player is arrested");
    ASSERT_EQ(arrested.size(), 1u);
    EXPECT_GE(T(arrested[0]) - inRange, 9.0);
    EXPECT_LE(T(arrested[0]) - inRange, 11.5);
    const auto* busted = e2e::Find(r, "analytics", {{"name", "Player_Busted"}});
    ASSERT_NE(busted, nullptr);
    EXPECT_EQ(T(busted), T(arrested[0]));
    const auto* failed = e2e::Find(r, "sound", {{"clip", "audio/mission_failed.wav"}});
    ASSERT_NE(failed, nullptr);
    EXPECT_NEAR(T(failed) - T(arrested[0]), 1.5, 0.1);
    EXPECT_EQ(e2e::Find(r, "analytics", {{"name", "Player_Death"}}), nullptr);
}
