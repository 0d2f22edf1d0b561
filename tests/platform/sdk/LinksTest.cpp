/*
 * Checks which addresses and folders are passed on for opening and which are refused with a
 * warning. A recorder stands in for the system's opener, so nothing is really opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/sdk/Links.h"
#include "support/TempDir.h"

using platform::Links;

namespace {
// Installs itself as the opener for as long as it lives. The opener holds a pointer to this
// object, so the destructor must clear it before the object goes away.
struct Recorder {
    std::vector<std::string> opened;
    Recorder() {
        Links::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~Recorder() { Links::SetOpener(nullptr); }
};
}  // namespace

TEST(Links, OnlyWebAddressesAreOpened) {
    Recorder rec;
    platform::Log::SetConsole(false);
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/page?x=1#top", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"http:/example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nrm -rf", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Without this, a warning from an earlier case would count as the refusal of this one.
        platform::Log::ClearCaptured();
        EXPECT_EQ(Links::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(platform::Log::Contains("refused", platform::LogLevel::Warning), !c.opened) << c.url;
    }
    // Refused addresses must not reach the opener at all, and accepted ones arrive unchanged.
    ASSERT_EQ(rec.opened.size(), 3u);
    EXPECT_EQ(rec.opened[0], "https://example.com/page?x=1#top");
    platform::Log::SetConsole(true);
}

TEST(Links, FoldersOpenAsFileUrlsAndOnlyWhenTheyExist) {
    Recorder rec;
    platform::Log::SetConsole(false);
    namespace fs = std::filesystem;
    const testing_support::TempDir tmp("links");
    // The space and the ampersand must be escaped as %20 and %26, while the slashes between
    // folders stay. The expected address uses the canonical path, since the temporary folder may
    // be reached through a symbolic link.
    const fs::path dir = tmp.Dir("links test/shots&more");
    tmp.Write("links test/shots&more/a.png", "x");

    EXPECT_TRUE(Links::OpenFolder(dir.string()));
    ASSERT_EQ(rec.opened.size(), 1u);
    // The temporary folder's own name has no reserved bytes.
    EXPECT_EQ(rec.opened[0], "file://" + fs::canonical(tmp.path()).string() + "/links%20test/shots%26more");

    EXPECT_FALSE(Links::OpenFolder((dir / "a.png").string()));    // a file, not a folder
    EXPECT_FALSE(Links::OpenFolder((dir / "missing").string()));  // not there
    EXPECT_FALSE(Links::OpenFolder("https://example.com"));       // not a path
    EXPECT_EQ(rec.opened.size(), 1u);
    platform::Log::SetConsole(true);
}
