#pragma once
// A picture (or a plain coloured rectangle without a sprite) in a UI tree. It catches the pointer by
// default, so a full-screen image blocks whatever lies under it.
#include <memory>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/Fields.h"

namespace platform {

class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumInfo<ImageType> {
    static constexpr const char* name = "ImageType";
    static constexpr std::pair<ImageType, const char*> entries[] = {{ImageType::Simple, "Simple"},
                                                                    {ImageType::Filled, "Filled"}};
};
template <>
struct EnumInfo<FillMethod> {
    static constexpr const char* name = "FillMethod";
    static constexpr std::pair<FillMethod, const char*> entries[] = {{FillMethod::Horizontal, "Horizontal"},
                                                                     {FillMethod::Vertical, "Vertical"},
                                                                     {FillMethod::Radial360, "Radial360"}};
};

class Image : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    // The data key is "imageType": "type" names the component in scene files.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Share shown when filled, 0..1 (values outside are clamped when drawn).
    float fillAmount = 1;
    // Where filling starts: 0 left or bottom (radial: bottom), then clockwise round the sides.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool raycastTarget = true;
    // The part of the sprite shown: left, top, width and height as fractions of the picture (a map's window).
    Vec4 uvRect{0, 0, 1, 1};

    // Multiplied into color by a button or other control showing its state; not designer data.
    Color stateTint;

    // color × stateTint.
    Color drawColor() const;

    static void Fields(FieldList<Image>& f);
};

}  // namespace platform
