#pragma once
// Confetti drawn in the interface: a burst of small coloured pieces thrown up from the centre of the
// object's rectangle, falling, turning and fading out. The pieces are plain images kept as hidden children
// of the object and reused from burst to burst.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class FieldList;
class RectTransform;
class Image;

class UiConfetti : public Component {
public:
    int count = 60;             // pieces per burst
    std::vector<Color> colors;  // each piece takes one in turn; empty: white
    Vec2 pieceSize{14, 8};      // canvas units
    float speed = 650;          // canvas units per second at the start
    float spreadAngle = 65;     // degrees either side of straight up
    float gravity = 900;        // canvas units per second squared, downwards
    float lifetime = 2.2f;      // seconds
    float spin = 540;           // degrees per second at most

    void Play();
    // Removes every piece at once.
    void Stop();
    bool isPlaying() const { return live_ > 0; }
    int liveCount() const { return live_; }

    void Update() override;
    void OnDisable() override;
    static void Fields(FieldList<UiConfetti>& f);

private:
    struct Piece {
        Ref<RectTransform> rect;
        Ref<Image> image;
        Vec2 position{0}, velocity{0};
        float angle = 0, angularSpeed = 0, age = 0;
        bool alive = false;
    };
    Piece& PieceAt(std::size_t i);
    float Random01();

    std::vector<Piece> pieces_;
    int live_ = 0;
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace platform
