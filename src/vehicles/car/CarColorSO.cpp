/*
 * Binds the colour list to its data field, "colors".
 */
#include "vehicles/car/CarColorSO.h"

namespace game {

void CarColorSO::Fields(platform::FieldList<CarColorSO>& f) {
    f("colors", &CarColorSO::colors);
}

}  // namespace game
