/*
 * Registers GameManager as a component; its behaviour comes wholly from PersistentSingleton.
 */
#include "frame/singletons/GameManager.h"

#include "platform/data/ComponentRegistry.h"

namespace game {

CD_COMPONENT(GameManager);

}  // namespace game
