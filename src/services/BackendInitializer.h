#pragma once
// Makes sure the backend SDK can run and creates its default app object.
#include "platform/core/Component.h"

namespace game {

class BackendInitializer : public platform::Component {
public:
    void Start() override;
};

}  // namespace game
