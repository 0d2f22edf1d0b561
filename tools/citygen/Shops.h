#pragma once
// The shops' part of the world: the weapon shop with its counter of weapons for sale, the bus for sale at
// the depot, the clothes shop and the wardrobe with their stand and camera poses, the shops' panels on a
// canvas of their own, and on the player the outfit pieces it can wear.
#include "CityBuilder.h"

namespace citygen {

// Adds "City/Shops" at the shop sites already in the records.
void AddShops(CityBuilder& b, Group& city);

// The player's side: arms, hands and every outfit piece on the figure's body and head (the pieces hidden;
// the shop puts on the worn ones).
void DressPlayer(Json& body, Json& head);
// Makes the player's inventory the game's own, which knows the shop's locked and bought items.
void UsePlayerInventory(Json& player);

// The "ShopsUI" root object: the shop button, the weapon shop's panel and the clothes shop's panel.
Json ShopsCanvas();

}  // namespace citygen
