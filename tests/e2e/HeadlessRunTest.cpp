/*
 * Starts the game binary through RunGame and judges it from outside, by its exit status, its trace
 * and its captured output. Two tests repeat a seeded run and compare the traces as whole text,
 * once with an address that refuses connections and once with a live local backend. The other two
 * feed it bad options or input scripts, where a refusal must exit with 2 and a mere misspelling
 * must still exit with 0.
 */
#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"
#include "e2e/LocalBackend.h"
#include "support/TempDir.h"

TEST(HeadlessRun, BootsTheStartSceneAndTwoSeededRunsWriteIdenticalTraces) {
    // One address is picked for both runs; left to itself, RunGame would pick a port per run and
    // the command lines could differ.
    const std::string args = "--frames 600 --dt 0.02 --seed 42 --backend " + e2e::RefusedAddress();
    const auto a = e2e::RunGame("det_a", args);
    const auto b = e2e::RunGame("det_b", args);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_NE(e2e::Find(a, "scene", {{"event", "loaded"}, {"index", 0}}), nullptr) << a.trace;
    EXPECT_FALSE(a.trace.empty());
    EXPECT_EQ(a.trace, b.trace);
    // Has to be an ASSERT: back() on an empty vector is undefined.
    ASSERT_FALSE(a.lines.empty());
    EXPECT_EQ(a.lines.back()["frame"], 600);
}

// With the backend answering, the remote configuration, promotion, analytics and messaging all run, and
// nothing measured by the wall clock may reach the trace.
TEST(HeadlessRun, SeededRunsAgainstALiveBackendWriteIdenticalTraces) {
    // Must outlive both runs, as its destructor stops the server.
    e2e::LocalBackend backend;
    const std::string args = "--frames 400 --dt 0.02 --seed 7 --backend " + backend.Url();
    const auto a = e2e::RunGame("live_a", args);
    const auto b = e2e::RunGame("live_b", args);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    // Shows that the backend was really reached; two runs that both failed to connect could also
    // write equal traces.
    EXPECT_NE(a.trace.find("Remote data loaded and ready for use"), std::string::npos) << a.trace;
    EXPECT_NE(e2e::Find(a, "http", {{"result", "success"}}), nullptr);
    EXPECT_EQ(a.trace, b.trace);
}

TEST(HeadlessRun, BadOptionsAndScriptsAreRefusedWithAClearMessage) {
    struct Case {
        std::string args;
        std::string message;
    };
    // Holds the script files until the loop below has run the binary on them.
    const testing_support::TempDir dir("badscript");
    const auto script = [&](const std::string& name, const std::string& text) {
        return "--input " + dir.Write(name, text).string();
    };
    // 1e300 fits in a double, so those cases test the range checks, while 1e999 is too large for
    // one and fails as a number.
    const Case cases[] = {
        {"--frames many", "--frames needs a whole number"},
        {"--dt 0", "--dt needs a step"},
        {"--dt nan", "--dt needs a step"},
        {"--dt inf", "--dt needs a step"},
        {"--dt 1e-400", "--dt needs a step"},
        {"--seconds nan", "--seconds needs a number of seconds"},
        {"--seconds inf", "--seconds needs a number of seconds"},
        {"--seconds 1e300", "--seconds needs a number of seconds"},
        {"--backend ftp://x", "--backend needs an http:// or https:// address"},
        {"--bogus", "unknown option --bogus"},
        {"--input /nonexistent/script.json", "cannot be read"},
        {script("bad.json", R"({"steps": [{"t": 1, "key": "Banana"}]})"), "step 0: unknown key \"Banana\""},
        {script("huge.json", R"({"steps": [{"t": 1e999, "quit": true}]})"), "number out of range"},
        {script("deep.json", R"({"steps": [{"t": 1, "press": )" + std::string(100000, '[') + "]}"),
         "nested deeper than 64 levels"},
        {script("axis.json", R"({"steps": [{"t": 1, "axis": "Vertical", "value": 1e300}]})"),
         "\"value\" must be between -1 and 1"},
        {script("late.json", R"({"steps": [{"t": 1e300, "quit": true}]})"), "needs a time \"t\""},
        {"--scene 42", "no scene file has build index 42"},
    };
    for (const auto& c : cases) {
        // RunGame adds no address when the arguments already hold --backend, so the ftp case
        // arrives unchanged.
        const auto r = e2e::RunGame("bad", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

// Misspelt keys do not stop a run, but each one is named.
TEST(HeadlessRun, UnknownScriptKeysAreNamedInWarnings) {
    const testing_support::TempDir dir("typo_script");
    // Steps count from 0, so "donw" is reported for step 0 and "at" for step 1.
    dir.Write("typo.json", R"({"stepz": 1, "steps": [{"t": 0.1, "key": "W", "donw": true},
        {"t": 0.2, "quit": true, "at": 3}]})");
    const auto r = e2e::RunGame("typo", "--seconds 1 --dt 0.02 --input " + (dir / "typo.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* named :
         {"unknown keys 'stepz'", "step 0: unknown keys 'donw'", "step 1: unknown keys 'at'"})
        EXPECT_NE(r.output.find(named), std::string::npos) << named << "\n" << r.output;
}
