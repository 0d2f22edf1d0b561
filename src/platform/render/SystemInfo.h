#pragma once
// What the device tells about itself. The graphics memory is asked of the GL driver when the renderer
// starts; without a renderer (headless runs) or from a driver that does not tell, it is 0.
namespace platform {

class SystemInfo {
public:
    // Megabytes of graphics memory, 0 when unknown.
    static int graphicsMemorySize();
    // Needs a current GL context: asks the driver (NVX or ATI memory queries, or Mesa's renderer query
    // under GLX) and remembers the answer.
    static void QueryGraphicsMemory();
    // Tests stand in a device.
    static void SetGraphicsMemorySize(int megabytes);
};

}  // namespace platform
