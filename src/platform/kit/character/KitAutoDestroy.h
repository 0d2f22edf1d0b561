#pragma once
// Removes its object once it is far from the reference (the object tagged "Player" when empty), checked
// every CheckInterval seconds, or after a lifetime.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class FieldList;

class KitAutoDestroy : public Component {
public:
    bool DestroyWhenFar = true;
    float DestroyDistance = 150;
    float CheckInterval = 1;
    float Lifetime = 0;  // seconds; 0: no limit
    Ref<Transform> reference;

    void Update() override;
    static void Fields(FieldList<KitAutoDestroy>& f);

private:
    float timer_ = 0;
    float age_ = 0;
    bool destroying_ = false;
};

}  // namespace platform
