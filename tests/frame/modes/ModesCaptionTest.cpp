// The modes list reads evenly: every mode's name fits its thumbnail's caption at the caption's own font
// size, so the label fitting never draws one of them smaller than the rest.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/render/UiRenderer.h"
#include "platform/ui/TextLayout.h"

namespace {

using nlohmann::json;

// Searches depth first, the object itself before its children, and returns the first match or
// null. The pointer leads into the given document, so it is valid only while that document is
// kept.
const json* FindNamed(const json& o, const std::string& name) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
        for (const json& c : o["children"])
            if (const json* f = FindNamed(c, name)) return f;
    return nullptr;
}

// Throws when the component is missing, so the test stops with the type and object named instead
// of reading from nothing.
const json& ComponentOf(const json& o, const std::string& type) {
    for (const json& c : o["components"])
        if (c.value("type", "") == type) return c;
    throw std::runtime_error("no " + type + " on " + o.value("name", "?"));
}

// Reads from the assets folder of the source tree. A file that cannot be opened leaves an empty
// stream, on which the parser throws.
json Load(const std::string& rel) {
    std::ifstream in(std::string(CITYDRIVE_SOURCE_DIR) + "/assets/" + rel);
    return json::parse(in);
}

}  // namespace

TEST(ModesCaption, EveryModeNameFitsItsCaptionAtTheCaptionsOwnSize) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::string fontPath = platform::UiRenderer::FontPath();
    ASSERT_FALSE(fontPath.empty());
    const json modes = Load("data/Modes.json");
    for (const char* scene : {"Title_Screen", "MainGame"}) {
        const json doc = Load(std::string("scenes/") + scene + ".json");
        // The first match among the scene's top-level objects is kept, and the rest are passed
        // over.
        const json* item = nullptr;
        for (const json& o : doc["objects"])
            if (!item) item = FindNamed(o, "ModeItem");
        ASSERT_NE(item, nullptr) << scene;
        const json* caption = FindNamed(*item, "Caption");
        ASSERT_NE(caption, nullptr) << scene;
        // The caption is stretched across the thumbnail's width, plus its own size difference.
        const json& rect = ComponentOf(*caption, "RectTransform");
        // An item 300 wide with a difference of -20 would give a box 280 wide. The height is taken
        // from the caption alone.
        const platform::Vec2 box{ComponentOf(*item, "RectTransform")["sizeDelta"][0].get<float>() +
                                     rect["sizeDelta"][0].get<float>(),
                                 rect["sizeDelta"][1].get<float>()};
        const json& text = ComponentOf(*caption, "Text");
        const int size = static_cast<int>(text["fontSize"].get<float>());
        TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        platform::ui::FontMeasure measure;
        // An opened font has one fixed size, so any other size the fitting tries is opened for
        // that call and closed again. The lambda refers to this round's font and size and must not
        // outlive them.
        measure.lineWidth = [&](std::string_view line, int px) {
            TTF_Font* f = px == size ? font : TTF_OpenFont(fontPath.c_str(), px);
            int w = 0, h = 0;
            TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h);
            if (f != font) TTF_CloseFont(f);
            return static_cast<float>(w);
        };
        // Line skip is the distance from one line to the next, which is what stacked lines take
        // up.
        measure.lineHeight = [&](int px) {
            TTF_Font* f = px == size ? font : TTF_OpenFont(fontPath.c_str(), px);
            const int skip = TTF_FontLineSkip(f);
            if (f != font) TTF_CloseFont(f);
            return static_cast<float>(skip);
        };
        for (const json& mode : modes["modesData"]) {
            const std::string name = mode["ModeName"];
            // A result equal to the starting size means nothing was shrunk. The line count is
            // checked as well, because a name broken over two lines could still fit the box at
            // full size.
            EXPECT_EQ(platform::ui::FitFontSize(name, size, 1, box, measure), size) << scene << ": " << name;
            EXPECT_EQ(platform::ui::WrapLines(name, size, box.x, measure).size(), 1u)
                << scene << ": " << name;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}
