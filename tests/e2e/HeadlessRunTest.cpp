#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"
#include "support/TempDir.h"

TEST(HeadlessRun, BootsTheStartSceneAndTwoSeededRunsWriteIdenticalTraces) {
    const auto a = e2e::RunGame("det_a", "--frames 600 --dt 0.02 --seed 42");
    const auto b = e2e::RunGame("det_b", "--frames 600 --dt 0.02 --seed 42");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_NE(e2e::Find(a, "scene", {{"event", "loaded"}, {"index", 0}}), nullptr) << a.trace;
    EXPECT_FALSE(a.trace.empty());
    EXPECT_EQ(a.trace, b.trace);
    ASSERT_FALSE(a.lines.empty());
    EXPECT_EQ(a.lines.back()["frame"], 600);
}

TEST(HeadlessRun, BadOptionsAndScriptsAreRefusedWithAClearMessage) {
    struct Case {
        std::string args;
        std::string message;
    };
    const testing_support::TempDir dir("badscript");
    dir.Write("bad.json", R"({"steps": [{"t": 1, "key": "Banana"}]})");
    const Case cases[] = {
        {"--frames many", "--frames needs a whole number"},
        {"--dt 0", "--dt needs a step"},
        {"--bogus", "unknown option --bogus"},
        {"--input /nonexistent/script.json", "cannot be read"},
        {"--input " + (dir / "bad.json").string(), "step 0: unknown key \"Banana\""},
        {"--scene 42", "no scene with build index 42"},
    };
    for (const auto& c : cases) {
        const auto r = e2e::RunGame("bad", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}
