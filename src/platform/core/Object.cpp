/*
 * Gives each new object its alive token and the next id.
 */
#include "platform/core/Object.h"

namespace platform {

static std::uint64_t g_nextObjectId = 1;

Object::Object() : alive_(std::make_shared<const char>(0)), id_(g_nextObjectId++) {}
Object::~Object() = default;

}  // namespace platform
