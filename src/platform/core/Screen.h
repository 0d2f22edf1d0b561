#pragma once
// The size of the game's view in pixels. The window sets it; headless runs keep 1280 x 720.
namespace platform {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace platform
