/*
 * Binds the picture's data fields and works out the colour it is drawn with.
 */
#include "platform/ui/Image.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Sprite.h"

namespace platform {

void Image::Fields(FieldList<Image>& f) {
    f("sprite", &Image::sprite);
    f("color", &Image::color);
    f("imageType", &Image::imageType);
    f("fillMethod", &Image::fillMethod);
    f("fillAmount", &Image::fillAmount);
    f("fillOrigin", &Image::fillOrigin);
    f("fillClockwise", &Image::fillClockwise);
    f("preserveAspect", &Image::preserveAspect);
    f("raycastTarget", &Image::raycastTarget);
    f("uvRect", &Image::uvRect);
}
CD_COMPONENT(Image);

// The product includes alpha, so a colour alpha of 0.8 under a tint alpha of 0.5 draws at 0.4,
// while the stored color stays unchanged.
Color Image::drawColor() const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
}

}  // namespace platform
