/*
 * Finds the switch on an object by trying a dynamic_cast on each component, so the first match in
 * component order wins.
 */
#include "platform/kit/vehicle/SetBoolVariable.h"

#include "platform/core/GameObject.h"

namespace platform {

SetBoolVariable* SetBoolVariable::FindOn(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (auto* s = dynamic_cast<SetBoolVariable*>(c.get())) return s;
    }
    return nullptr;
}

}  // namespace platform
