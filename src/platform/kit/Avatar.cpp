/*
 * Lists name and rootBone as the named fields of Avatar.
 */
#include "platform/kit/Avatar.h"

namespace platform {

void Avatar::Fields(FieldList<Avatar>& f) {
    f("name", &Avatar::name);
    f("rootBone", &Avatar::rootBone);
}

}  // namespace platform
