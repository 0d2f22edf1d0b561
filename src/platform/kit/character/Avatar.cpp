/*
 * Lists the avatar's name and root bone as data fields.
 */
#include "platform/kit/character/Avatar.h"

namespace platform {

void Avatar::Fields(FieldList<Avatar>& f) {
    f("name", &Avatar::name);
    f("rootBone", &Avatar::rootBone);
}

}  // namespace platform
