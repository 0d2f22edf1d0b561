/*
 * Feeds short JSON scripts to the parser, checking in one test how steps reach the input state
 * over several ticks and in the other what the parse errors say. Input is reached through static
 * calls, so the first test resets it at both ends.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using namespace platform;

TEST(InputScriptTest, StepsAreAppliedInTimeOrderAndHeldAcrossFrames) {
    Engine engine;
    engine.Service<InputService>();
    Input::Reset();
    std::string error;
    // The release of W is listed before its press, so the checks hold only if steps run by time
    // and not by position.
    auto script = app::InputScript::Parse(R"({"steps": [
        {"t": 0.05, "key": "W", "down": false},
        {"t": 0.0, "key": "W", "down": true},
        {"t": 0.0, "axis": "Horizontal", "value": -0.5},
        {"t": 0.1, "quit": true}]})",
                                          error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(script->Apply(0.0));
    engine.Tick(0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    // No step falls between 0 and 0.02, so W must stay held while its key-down edge passes.
    ASSERT_TRUE(script->Apply(0.02));
    engine.Tick(0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    // 0.06 is past the release at 0.05.
    ASSERT_TRUE(script->Apply(0.06));
    engine.Tick(0.02f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // The quit step is due, which Apply reports by returning false.
    EXPECT_FALSE(script->Apply(0.1));
    Input::Reset();  // the held axis is not left to the next test
}

TEST(InputScriptTest, MalformedScriptsNameTheProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "malformed JSON"},
        {R"({"nosteps": []})", "expected {\"steps\""},
        {R"({"steps": [{"key": "W"}]})", "step 0: needs a time"},
        {R"({"steps": [{"t": 1, "axis": "Horizontal"}]})", "needs \"axis\" and a numeric \"value\""},
        {R"({"steps": [{"t": 1, "pointer": [1]}]})", "\"pointer\" must be [x, y]"},
        {R"({"steps": [{"t": 1}]})", "needs one of key, axis, pointer, press, quit"},
    };
    for (auto [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(app::InputScript::Parse(text, error)) << text;
        // Matched as a part of the error, so the wording around it may change.
        EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
    }
}
