/*
 * Plays the wall sound at a fixed volume when a collision begins, whatever the other body is, and
 * stays silent without an audio manager.
 */
#include "arenas/props/WallCollisionEnter.h"

#include "frame/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

using namespace platform;

void WallCollisionEnter::Fields(FieldList<WallCollisionEnter>&) {}
CD_COMPONENT(WallCollisionEnter);

void WallCollisionEnter::OnCollisionEnter(const Collision&) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayFootballWallSound(kVolume);
}

}  // namespace game
