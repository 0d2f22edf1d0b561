#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/sdk/Links.h"

using platform::Links;

namespace {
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
        platform::Log::ClearCaptured();
        EXPECT_EQ(Links::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(platform::Log::Contains("refused", platform::LogLevel::Warning), !c.opened) << c.url;
    }
    ASSERT_EQ(rec.opened.size(), 3u);
    EXPECT_EQ(rec.opened[0], "https://example.com/page?x=1#top");
    platform::Log::SetConsole(true);
}

TEST(Links, FoldersOpenAsFileUrlsAndOnlyWhenTheyExist) {
    Recorder rec;
    platform::Log::SetConsole(false);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "citydrive links test" / "shots&more";
    fs::create_directories(dir);
    std::ofstream(dir / "a.png") << "x";

    EXPECT_TRUE(Links::OpenFolder(dir.string()));
    ASSERT_EQ(rec.opened.size(), 1u);
    // temp_directory_path() is /tmp here, or another path without reserved bytes.
    EXPECT_EQ(rec.opened[0], "file://" + fs::canonical(fs::temp_directory_path()).string() +
                                 "/citydrive%20links%20test/shots%26more");

    EXPECT_FALSE(Links::OpenFolder((dir / "a.png").string()));    // a file, not a folder
    EXPECT_FALSE(Links::OpenFolder((dir / "missing").string()));  // not there
    EXPECT_FALSE(Links::OpenFolder("https://example.com"));       // not a path
    EXPECT_EQ(rec.opened.size(), 1u);
    fs::remove_all(dir.parent_path());
    platform::Log::SetConsole(true);
}
