#pragma once
// The texts and font sizes of an option dialog; a size of 0 means the dialog's default.
#include <string>

#include "platform/data/Fields.h"

namespace game {

struct PopInfo {
    std::string TopText;
    std::string middleText;
    std::string ContinueText;
    std::string DeclineText;
    std::string shortDescription;
    float topTextSize = 0;
    float middleTextSize = 0;
    float ContinueTextSize = 0;
    float DeclineTextSize = 0;
    float shortDescriptionText = 0;
};

enum class OptionButtonType { normal = 0, Ad = 1, purchase = 2 };

}  // namespace game

template <>
struct platform::EnumInfo<game::OptionButtonType> {
    static constexpr const char* name = "OptionButtonType";
    static constexpr std::pair<game::OptionButtonType, const char*> entries[] = {
        {game::OptionButtonType::normal, "normal"},
        {game::OptionButtonType::Ad, "Ad"},
        {game::OptionButtonType::purchase, "purchase"}};
};
