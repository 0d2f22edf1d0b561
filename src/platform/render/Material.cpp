/*
 * Binds a material's base colour, shared texture and emissive colour to their field names.
 */
#include "platform/render/Material.h"

#include "platform/data/Fields.h"

namespace platform {

void Material::Fields(FieldList<Material>& f) {
    f("color", &Material::color);
    f("texture", &Material::texture);
    f("emission", &Material::emission);
}

}  // namespace platform
