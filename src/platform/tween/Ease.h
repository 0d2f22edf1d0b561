#pragma once
// Ease curves of the tween library (the Penner set) and loop kinds, by name for data files.
#include <utility>

namespace platform {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

// How a tween with several loops plays each loop: from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

// Eased progress for progress t in [0, 1] (clamped). Exactly 0 at 0 and 1 at 1; Back and Elastic
// leave [0, 1] in between.
float EaseValue(Ease ease, float t);

template <class E>
struct EnumInfo;

template <>
struct EnumInfo<Ease> {
    static constexpr const char* name = "Ease";
    static constexpr std::pair<Ease, const char*> entries[] = {
        {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
        {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
        {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
        {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
        {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
        {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
        {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
        {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
        {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
        {Ease::InOutBounce, "InOutBounce"},
    };
};

template <>
struct EnumInfo<LoopType> {
    static constexpr const char* name = "LoopType";
    static constexpr std::pair<LoopType, const char*> entries[] = {
        {LoopType::Restart, "Restart"},
        {LoopType::Yoyo, "Yoyo"},
    };
};

}  // namespace platform
