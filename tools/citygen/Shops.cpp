/*
 * Builds the scene JSON for a weapon shop, a bus for sale, a clothes shop with a wardrobe, their
 * UI canvas and the player's wearable outfit. Two tables, Weapons() and ClothesTabs(), feed both
 * the objects in the city and the panels that sell them, so a new row shows up on both sides. The
 * two sides are joined by path strings wrapped in Ref, which means that an object's name and the
 * paths that spell it must change together. AddShops needs the named sites to be in the builder
 * before it runs, while DressPlayer, AddShops and ShopsCanvas can run in any order.
 */
#include "Shops.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "SceneRef.h"

namespace citygen {

namespace {

// Looks a site up by exact name with a linear scan; if two sites share a name, the first one
// recorded wins.
V3 SiteAt(const CityBuilder& b, const std::string& name) {
    for (const SiteRecord& s : b.sites)
        if (s.name == name) return s.position;
    // Stopping the generator here keeps a shop with a missing site from being built at some
    // default position.
    throw std::runtime_error("citygen: no site " + name);
}

// Emission is written only when at least one channel is above zero, so the default black leaves
// the key out of the material altogether.
Json Renderer(const char* shape, Rgb c, Rgb emission = {}) {
    Json mat = {{"color", Color(c)}};
    if (emission.r > 0 || emission.g > 0 || emission.b > 0) mat["emission"] = Color(emission);
    return {{"type", "MeshRenderer"}, {"primitive", shape}, {"material", mat}};
}

// One primitive as a scene object, placed in its parent's space. A zero rotation is left out, so a
// piece carries that key only when it is really turned.
Json Part(const std::string& name, const char* shape, V3 at, V3 scale, Rgb c, V3 rotation = {}) {
    Json o = {{"name", name}, {"position", Vec(at)}};
    if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) o["rotation"] = Vec(rotation);
    o["scale"] = Vec(scale);
    o["components"] = Json::array({Renderer(shape, c)});
    return o;
}

// ----- the weapons -----

struct Weapon {
    const char* name;  // the object's and the shop's name
    // May differ from the shop's name: the row sold as "P226" carries the item name "Pistol".
    // WeaponComponent writes this one as ItemName, while object names and paths are made from the
    // name above.
    const char* item;  // the item name of the player's own weapon of this kind
    const char* type;
    // Copied key by key into the component by WeaponComponent. "Type" in here is a separate key
    // from the component's own lower-case "type".
    Json settings;  // the weapon component's own fields
    int price;
    Rgb colour;
    // Also decides how WeaponModel places the model: a "Box" is pushed forward, other shapes stay
    // centred.
    const char* shape;
    V3 size;
};

// The order of the rows matters: a weapon's position in this list is its Index in the
// PurchaseSetup data, its place along the counter and its place in the row of cards. The list is
// built on the first call and shared after that, so callers may hold the reference.
const std::vector<Weapon>& Weapons() {
    static const std::vector<Weapon> list = {
        {"Baseball Bat",
         "Baseball Bat",
         "KitMeleeWeapon",
         {{"Damage", 35}},
         0,
         {0.6f, 0.4f, 0.2f},
         "Cylinder",
         {0.06f, 0.4f, 0.06f}},
        {"P226",
         "Pistol",
         "KitWeapon",
         {{"Type", "Pistol"}, {"Damage", 25}, {"Range", 80}, {"FireRate", 3}},
         200,
         {0.12f, 0.12f, 0.14f},
         "Box",
         {0.05f, 0.12f, 0.22f}},
        {"Assault Rifle",
         "Assault Rifle",
         "KitWeapon",
         {{"Type", "Rifle"}, {"Damage", 18}, {"Range", 150}, {"FireRate", 8}, {"Spread", 1.5}},
         500,
         {0.2f, 0.22f, 0.18f},
         "Box",
         {0.06f, 0.14f, 0.75f}},
        {"M82",
         "M82",
         "KitWeapon",
         {{"Type", "Pistol"}, {"Damage", 150}, {"Range", 300}, {"FireRate", 0.6}, {"HitForce", 200}},
         1000,
         {0.08f, 0.08f, 0.08f},
         "Box",
         {0.08f, 0.14f, 1.15f}},
        {"Grenade",
         "Grenade",
         "KitGrenade",
         {{"ItemQuantity", 3}},
         150,
         {0.25f, 0.35f, 0.15f},
         "Sphere",
         {0.13f, 0.13f, 0.13f}},
    };
    return list;
}

// The weapon's component: the same type and name in the hand and on the counter, so a picked item
// matches its slot in the inventory.
Json WeaponComponent(const Weapon& w, const std::string& path) {
    // The settings are copied in after these two keys, so a setting named "type" or "ItemName"
    // would replace the value set here.
    Json c = {{"type", w.type}, {"ItemName", w.item}};
    for (const auto& [k, v] : w.settings.items()) c[k] = v;
    // Firearms alone get a sound source and clips. The source refers to the object at path, so
    // that object has to carry an AudioSource; WeaponShop adds one under the same KitWeapon test.
    if (std::string(w.type) == "KitWeapon") {
        c["source"] = Ref(path);
        c["ShootClip"] = {{"asset", "audio/gunshot.wav"}};
        c["ImpactClip"] = {{"asset", "audio/bullet_impact.wav"}};
    }
    return c;
}

// A box is moved forward by a third of its length so that most of it lies ahead of the grip: the
// M82, 1.15 long, is centred at about 0.38 and reaches from -0.19 to 0.96.
Json WeaponModel(const Weapon& w) {
    // Long guns lie along the hand's forward axis; the bat is held upright.
    return Part("Model", w.shape, {0, 0, std::string(w.shape) == "Box" ? w.size.z / 3 : 0}, w.size, w.colour);
}

// ----- the outfit -----

constexpr V3 kBodyAt{0, 0.75f, 0}, kBodyScale{0.55f, 0.75f, 0.55f};
// The centre of the head in the player's space, as kBodyAt is for the body. BodyPart and HeadPart
// undo these offsets and scales, so they must equal the position and scale of the objects handed
// to DressPlayer, or the pieces land in the wrong place.
constexpr V3 kHeadAt{0, 1.63f, 0};
// A single number because the head is scaled alike on its three axes; HeadPart relies on that.
constexpr float kHeadScale = 0.3f;

// A piece placed in the player's own space (metres from its feet), written in the body's or the head's
// local space so that it follows the figure's pose (seated, the body is squashed and the pieces with it).
Json BodyPart(const std::string& name, const char* shape, V3 at, V3 size, Rgb c, V3 rotation = {}) {
    // Subtracts the body's centre, then divides by its scale axis by axis. The belt at height 0.74
    // becomes (0.74 - 0.75) / 0.75 = -0.013, and its width of 0.62 becomes 0.62 / 0.55 = 1.127,
    // which the body's scale turns back into 0.62.
    const V3 local{(at.x - kBodyAt.x) / kBodyScale.x, (at.y - kBodyAt.y) / kBodyScale.y,
                   (at.z - kBodyAt.z) / kBodyScale.z};
    // The size is divided along the body's axes before the rotation applies. As the body's scale
    // is uneven, a turned piece would come out with the wrong proportions; the body pieces built
    // here leave the rotation at zero.
    return Part(name, shape, local, {size.x / kBodyScale.x, size.y / kBodyScale.y, size.z / kBodyScale.z}, c,
                rotation);
}
// The same conversion for the head, with one factor for the three axes. The cap's peak, 0.08 above
// the head's centre and 0.17 in front of it, gets the local position (0, 0.267, 0.567), and its
// width of 0.24 becomes 0.8.
Json HeadPart(const std::string& name, const char* shape, V3 at, V3 size, Rgb c, V3 rotation = {}) {
    const V3 local = (at - kHeadAt) * (1 / kHeadScale);
    return Part(name, shape, local, size * (1 / kHeadScale), c, rotation);
}

// One article of clothing for sale. DressPlayer turns it into an object under the player, and
// ClothesShop turns it into an entry of the manager's list that points at that object.
struct Item {
    // Shown as the name and, through ItemObjectName, used as the object's name, so it must be
    // unique within its tab.
    std::string name;
    std::string eventName;
    // Zero for the first shirt, trousers and shoes, which are the ones worn at the start.
    int price;
    Json parts;  // the pieces, in the body's or head's space
};

// One category of clothing. Its order in ClothesTabs() sets the place of its button, and the order
// of its items sets the indices that worn refers to.
struct Tab {
    const char* field;  // ClothesManager's field
    // Names the group under Outfit and the tab's button, so it is part of the paths built in
    // OutfitPath and ClothesShop. It can differ from field, as with "shoes" and "Shoes".
    const char* name;
    const char* label;
    // Selects the parent in both DressPlayer and OutfitPath. It must agree with how the items were
    // made: HeadPart pieces for true, BodyPart pieces for false.
    bool onHead;
    bool canBeNone;
    // Index of the item active when the scene loads, or -1 for nothing worn. The manager receives
    // the same number as its current index, so both start from the same state.
    int worn;
    const char* camera;
    std::vector<Item> items;
};

// Shirts: the torso and the shoulders over the top of the body.
Item Shirt(const std::string& name, int price, Rgb c, Rgb trim) {
    Json p = Json::array();
    // At 0.6 across, the torso is wider than the body's 0.55, so the cloth encloses the figure
    // instead of sinking into it.
    p.push_back(BodyPart("Torso", "Cylinder", {0, 1.0f, 0}, {0.6f, 0.27f, 0.6f}, c));
    p.push_back(BodyPart("Shoulders", "Sphere", {0, 1.24f, 0}, {0.6f, 0.5f, 0.6f}, c));
    p.push_back(BodyPart("Collar", "Cylinder", {0, 1.46f, 0}, {0.24f, 0.03f, 0.24f}, trim));
    // The name is passed twice, so EventName and Name are the same text for a shirt; the other
    // item builders do this too.
    return {name, name, price, p};
}

Item Trousers(const std::string& name, int price, Rgb c, Rgb belt) {
    Json p = Json::array();
    p.push_back(BodyPart("Legs", "Cylinder", {0, 0.48f, 0}, {0.6f, 0.28f, 0.6f}, c));
    p.push_back(BodyPart("Belt", "Cylinder", {0, 0.74f, 0}, {0.62f, 0.03f, 0.62f}, belt));
    p.push_back(BodyPart("Seam", "Box", {0, 0.46f, 0.29f}, {0.03f, 0.4f, 0.03f}, belt));
    return {name, name, price, p};
}

Item Shoes(const std::string& name, int price, Rgb c, float height, Rgb sole) {
    Json p = Json::array();
    // Mirrors a piece across the figure by flipping the sign of x; the other left and right pairs
    // are made the same way.
    for (int s : {-1, 1}) {
        const std::string side = s < 0 ? "Left" : "Right";
        // Adding half the height keeps the bottom of the shoe at 0.02 however tall it is. Boots of
        // 0.27 are centred at 0.155 and end at 0.29.
        p.push_back(BodyPart(side + "Shoe", "Box", {0.11f * s, height / 2 + 0.02f, 0.08f},
                             {0.15f, height, 0.34f}, c));
        // The sole spans 0 to 0.03, so it overlaps the bottom of the shoe by 0.01 and leaves no
        // gap between them.
        p.push_back(BodyPart(side + "Sole", "Box", {0.11f * s, 0.015f, 0.08f}, {0.16f, 0.03f, 0.35f}, sole));
    }
    return {name, name, price, p};
}

// Hats share no common shape, so the caller passes the finished pieces. Each hat here has at least
// two; a braced list with a single piece might arrive as the bare object instead of an array, the
// difference Ui guards against.
Item Hat(const std::string& name, int price, Json parts) {
    return {name, name, price, std::move(parts)};
}

Item Glasses(const std::string& name, int price, Rgb lens, Rgb frame, V3 lensSize, bool joined) {
    Json p = Json::array();
    // Despite its name, z is a height: the y of the head's centre. front is the forward offset,
    // half of the head's 0.3, which puts the lenses on the surface of the face.
    const float z = 1.63f, front = 0.15f;
    if (joined) {
        p.push_back(HeadPart("Lens", "Box", {0, z + 0.02f, front}, {0.26f, lensSize.y, 0.03f}, lens));
    } else {
        for (int s : {-1, 1})
            p.push_back(HeadPart(s < 0 ? "LeftLens" : "RightLens", "Box", {0.065f * s, z + 0.02f, front},
                                 lensSize, lens));
        p.push_back(HeadPart("Bridge", "Box", {0, z + 0.03f, front}, {0.05f, 0.015f, 0.02f}, frame));
    }
    // The arms are centred at 0.158 and are 0.015 thick, so their inner side at 0.1505 just clears
    // the head's half width of 0.15. Along z they run from -0.03 to 0.15, where they meet the
    // lenses.
    for (int s : {-1, 1})
        p.push_back(HeadPart(s < 0 ? "LeftArm" : "RightArm", "Box", {0.158f * s, z + 0.03f, 0.06f},
                             {0.015f, 0.015f, 0.18f}, frame));
    return {name, name, price, p};
}

// Size is the width of the glove; its height is a tenth more and the cuff a tenth less, so one
// number scales the whole pair.
Item Gloves(const std::string& name, int price, Rgb c, float size, Rgb cuff) {
    Json p = Json::array();
    for (int s : {-1, 1}) {
        const std::string side = s < 0 ? "Left" : "Right";
        // The centre is the same as that of the hands added in DressPlayer, and the smallest size,
        // 0.15, exceeds the hand's 0.12 by 0.13. Moving or enlarging the hands means changing this
        // as well.
        p.push_back(
            BodyPart(side + "Glove", "Sphere", {0.25f * s, 0.8f, 0.1f}, {size, size * 1.1f, size}, c));
        p.push_back(BodyPart(side + "Cuff", "Cylinder", {0.25f * s, 0.88f, 0.1f},
                             {size * 0.9f, 0.03f, size * 0.9f}, cuff));
    }
    return {name, name, price, p};
}

// Built once, on the first call, and shared by the player's outfit, the panel and the manager's
// data. Because these read the same table, the indices, names and paths they write agree.
const std::vector<Tab>& ClothesTabs() {
    static const std::vector<Tab> tabs = [] {
        const Rgb black{0.08f, 0.08f, 0.09f}, white{0.92f, 0.92f, 0.9f}, brown{0.4f, 0.25f, 0.12f};
        std::vector<Tab> t;
        t.push_back({"Shirts",
                     "Shirts",
                     "SHIRTS",
                     false,
                     false,
                     0,
                     "Middle",
                     {Shirt("Orange Tee", 0, {0.85f, 0.35f, 0.2f}, {0.6f, 0.22f, 0.1f}),
                      Shirt("Red Tee", 120, {0.8f, 0.1f, 0.12f}, white),
                      Shirt("Blue Polo", 180, {0.15f, 0.3f, 0.8f}, white),
                      Shirt("Green Hoodie", 250, {0.15f, 0.55f, 0.25f}, {0.1f, 0.35f, 0.15f}),
                      Shirt("Black Jacket", 400, black, {0.6f, 0.6f, 0.6f}),
                      Shirt("White Shirt", 150, white, {0.2f, 0.2f, 0.6f})}});
        t.push_back({"Pants",
                     "Pants",
                     "PANTS",
                     false,
                     false,
                     0,
                     "Botton",
                     {Trousers("Blue Jeans", 0, {0.18f, 0.25f, 0.5f}, brown),
                      Trousers("Black Trousers", 150, black, {0.5f, 0.5f, 0.5f}),
                      Trousers("Khaki Chinos", 180, {0.72f, 0.62f, 0.42f}, brown),
                      Trousers("Grey Joggers", 120, {0.5f, 0.5f, 0.52f}, white),
                      Trousers("Red Track Pants", 200, {0.75f, 0.12f, 0.12f}, white)}});
        t.push_back({"shoes",
                     "Shoes",
                     "SHOES",
                     false,
                     false,
                     0,
                     "Feet",
                     {Shoes("White Sneakers", 0, white, 0.17f, {0.6f, 0.6f, 0.6f}),
                      Shoes("Black Boots", 220, black, 0.27f, {0.3f, 0.2f, 0.1f}),
                      Shoes("Red Trainers", 160, {0.85f, 0.12f, 0.1f}, 0.17f, white),
                      Shoes("Blue Runners", 140, {0.15f, 0.35f, 0.85f}, 0.17f, white),
                      Shoes("Brown Loafers", 180, brown, 0.15f, black)}});
        // The height of the head's centre, not of its top; the head ends 0.15 above this, which is
        // why brims and crowns add offsets of about that size.
        const float top = 1.63f;
        // Hats, glasses and gloves can be taken off, so these tabs set canBeNone and start at -1.
        // Shirts, trousers and shoes do neither and begin with item 0.
        t.push_back(
            {"Head",
             "Head",
             "HATS",
             true,
             true,
             -1,
             "Top",
             {Hat("Red Cap", 100,
                  {HeadPart("Crown", "Sphere", {0, top + 0.07f, 0}, {0.31f, 0.2f, 0.31f}, {0.8f, 0.1f, 0.1f}),
                   HeadPart("Peak", "Box", {0, top + 0.08f, 0.17f}, {0.24f, 0.02f, 0.14f},
                            {0.8f, 0.1f, 0.1f})}),
              Hat("Top Hat", 300,
                  {HeadPart("Brim", "Cylinder", {0, top + 0.12f, 0}, {0.42f, 0.01f, 0.42f}, black),
                   HeadPart("Crown", "Cylinder", {0, top + 0.26f, 0}, {0.26f, 0.14f, 0.26f}, black),
                   HeadPart("Band", "Cylinder", {0, top + 0.15f, 0}, {0.265f, 0.02f, 0.265f},
                            {0.7f, 0.1f, 0.1f})}),
              Hat("Cowboy Hat", 250,
                  {HeadPart("Brim", "Cylinder", {0, top + 0.1f, 0}, {0.56f, 0.012f, 0.56f}, brown),
                   HeadPart("Crown", "Cylinder", {0, top + 0.2f, 0}, {0.26f, 0.1f, 0.26f}, brown)}),
              Hat("Green Beanie", 80,
                  {HeadPart("Beanie", "Sphere", {0, top + 0.06f, 0}, {0.32f, 0.25f, 0.32f},
                            {0.15f, 0.55f, 0.25f}),
                   HeadPart("Bobble", "Sphere", {0, top + 0.2f, 0}, {0.07f, 0.07f, 0.07f}, white)}),
              Hat("Yellow Helmet", 200,
                  {HeadPart("Shell", "Sphere", {0, top + 0.05f, 0}, {0.34f, 0.28f, 0.34f},
                            {0.95f, 0.8f, 0.1f}),
                   HeadPart("Rim", "Cylinder", {0, top + 0.03f, 0}, {0.38f, 0.01f, 0.38f},
                            {0.95f, 0.8f, 0.1f})})}});
        t.push_back({"EyeWear",
                     "EyeWear",
                     "GLASSES",
                     true,
                     true,
                     -1,
                     "Top",
                     {Glasses("Sunglasses", 90, black, black, {0.09f, 0.05f, 0.03f}, false),
                      Glasses("Reading Glasses", 60, {0.75f, 0.85f, 0.95f}, {0.5f, 0.3f, 0.1f},
                              {0.08f, 0.045f, 0.02f}, false),
                      Glasses("Ski Goggles", 150, {0.95f, 0.55f, 0.1f}, black, {}, true),
                      Glasses("Blue Shades", 110, {0.1f, 0.3f, 0.9f}, white, {0.1f, 0.05f, 0.03f}, false)}});
        t.push_back({"Gloves",
                     "Gloves",
                     "GLOVES",
                     false,
                     true,
                     -1,
                     "Hand",
                     {Gloves("Black Gloves", 70, black, 0.15f, black),
                      Gloves("Leather Gloves", 120, brown, 0.15f, {0.25f, 0.15f, 0.08f}),
                      Gloves("Boxing Gloves", 220, {0.85f, 0.1f, 0.1f}, 0.24f, white),
                      Gloves("White Gloves", 90, white, 0.15f, white),
                      Gloves("Green Mittens", 60, {0.15f, 0.6f, 0.25f}, 0.17f, white)}});
        return t;
    }();
    return tabs;
}

// Replaces spaces by underscores, so "Red Cap" becomes "Red_Cap". Object names and the paths to
// them both go through here, which keeps them equal. Weapons use it too, wrapped in a temporary
// Item, since only the name is read.
std::string ItemObjectName(const Item& item) {
    std::string n;
    for (char c : item.name) n += c == ' ' ? '_' : c;
    return n;
}

// Spells the tree that DressPlayer builds: a red cap is at "Player/Head/Outfit/Head/Red_Cap" once
// the item's name is added. This holds only if the objects given to DressPlayer are called Body
// and Head and sit directly under Player.
std::string OutfitPath(const Tab& tab) {
    return std::string(tab.onHead ? "Player/Head/Outfit/" : "Player/Body/Outfit/") + tab.name;
}

// ----- UI pieces -----

Json Rect(V3 anchorMin, V3 anchorMax, V3 pos, V3 size, V3 pivot = {0.5f, 0.5f, 0}) {
    // Only x and y of the vectors are used. Where the two anchors differ, the size is added to the
    // stretched span, so a negative value is a margin: -40 makes the element 40 shorter than its
    // parent.
    Json r = {{"type", "RectTransform"},
              {"anchorMin", {anchorMin.x, anchorMin.y}},
              {"anchorMax", {anchorMax.x, anchorMax.y}},
              {"anchoredPosition", {pos.x, pos.y}},
              {"sizeDelta", {size.x, size.y}}};
    if (pivot.x != 0.5f || pivot.y != 0.5f) r["pivot"] = {pivot.x, pivot.y};
    return r;
}
Json Centered(V3 pos, V3 size) {
    return Rect({0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}
// Anchored to the four corners with no extra size, so it takes the parent's whole rectangle.
Json Fill() {
    return Rect({0, 0}, {1, 1}, {}, {});
}
// Pictures that are mere decoration pass false for raycast, so they do not take the pointer from
// the buttons they lie on.
Json Img(const std::string& sprite, Rgb c = {1, 1, 1}, float alpha = 1, bool raycast = true) {
    Json i = {{"type", "Image"}, {"sprite", {{"asset", "ui/" + sprite}}}, {"color", Color(c, alpha)}};
    if (!raycast) i["raycastTarget"] = false;
    return i;
}
Json Label(const std::string& text, float size, Rgb c = {1, 1, 1}, const char* align = "MiddleCenter") {
    return {{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", Color(c)}, {"alignment", align}};
}
Json Ui(const std::string& name, Json components, Json children = Json::array(), bool active = true) {
    // A one-element braced list arrives as an array with one compiler and as the element with another.
    if (components.is_object()) components = Json::array({std::move(components)});
    if (children.is_object()) children = Json::array({std::move(children)});
    Json o = {{"name", name}};
    if (!active) o["active"] = false;
    o["components"] = std::move(components);
    // empty() is true for null as well as for an empty array, so callers may pass {} and the key
    // is left out.
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}
Json TextObject(const std::string& name, Json rect, const std::string& text, float size, Rgb c = {1, 1, 1},
                bool active = true) {
    return Ui(name, {std::move(rect), Label(text, size, c)}, Json::array(), active);
}
// The caption is a child called "Text"; ClothesShop refers to it by that name for the buy button,
// so it cannot be renamed here alone.
Json ButtonObject(const std::string& name, Json rect, const std::string& text, float size,
                  const std::string& sprite = "button_normal.png", bool active = true) {
    return Ui(name, {std::move(rect), Img(sprite), {{"type", "Button"}}},
              {TextObject("Text", Fill(), text, size)}, active);
}

const Rgb kGold{1, 0.85f, 0.2f}, kLockRed{0.9f, 0.25f, 0.2f}, kOwnedGreen{0.35f, 0.9f, 0.4f};

// The weapon shop's panel: [0] the buy screen of one item, at the top of the screen, [1] the list of items
// along the bottom. Neither covers the other (the list is drawn over the buy screen), and neither covers
// the whole screen.
Json WeaponShopPanel() {
    const auto& weapons = Weapons();
    // Any type other than the melee and grenade ones falls through to "FIREARM", so a new kind of
    // weapon needs its own case.
    auto kind = [](const Weapon& w) {
        const std::string t = w.type;
        return t == "KitMeleeWeapon" ? "MELEE" : t == "KitGrenade" ? "THROWN" : "FIREARM";
    };
    Json pictures = Json::array();
    for (const Weapon& w : weapons) {
        // One picture for each weapon, all hidden at first. The "_Picture" suffix is repeated in
        // the paths WeaponShop writes, as is the name in front of it.
        pictures.push_back(Ui(ItemObjectName({w.name, "", 0, {}}) + "_Picture",
                              {Centered({0, 50}, {440, 90}), Img("white.png", w.colour, 1, false)},
                              {TextObject("Kind", Fill(), kind(w), 34, {0.95f, 0.95f, 0.95f})}, false));
    }
    // The window hangs from the top edge and covers 15 to 385 units below it. Purchased and
    // InsufficientCoins share one spot and both start hidden, so they are meant to be shown one at
    // a time.
    Json buyWindow =
        Ui("Window", {Rect({0.5f, 1}, {0.5f, 1}, {0, -200}, {700, 370}), Img("window.png")},
           Json::array(
               {Ui("Pictures", {Fill()}, pictures),
                TextObject("ItemName", Centered({0, 140}, {600, 56}), "", 44),
                Ui("Price", {Centered({0, -22}, {300, 56})},
                   {Ui("Coin", {Centered({-110, 0}, {48, 48}), Img("money_icon.png", {1, 1, 1}, 1, false)}),
                    TextObject("Amount", Centered({30, 0}, {220, 56}), "", 38, kGold)}),
                TextObject("Purchased", Centered({0, -75}, {400, 44}), "OWNED", 32, kOwnedGreen, false),
                TextObject("InsufficientCoins", Centered({0, -75}, {600, 44}), "Not enough coins", 32,
                           kLockRed, false),
                ButtonObject("Buy", Centered({-115, -135}, {200, 64}), "BUY", 32),
                ButtonObject("Back", Centered({115, -135}, {200, 64}), "BACK", 32, "button_decline.png")}));
    Json buyScreen = Ui("BuyScreen", {Fill()}, {buyWindow}, false);

    Json cards = Json::array();
    const float cardW = 170, gap = 12;
    // Centres the row for any number of cards. Five cards at a step of 182 start at -364 and end
    // at 364. The row is then 898 wide in a window of 1150; six would take 1080, but seven would
    // need 1262 and stick out.
    const float startX = -(cardW + gap) * (static_cast<float>(weapons.size()) - 1) / 2;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const Weapon& w = weapons[i];
        // Locked and Unlocked lie on the same spot, with Locked showing at first, even for the bat
        // with its price of 0. WeaponShop refers to the card and to both labels by path.
        cards.push_back(
            Ui(ItemObjectName({w.name, "", 0, {}}),
               {Centered({startX + static_cast<float>(i) * (cardW + gap), -22}, {cardW, 210}),
                Img("panel.png"),
                {{"type", "Button"}}},
               {Ui("Swatch", {Centered({0, 55}, {130, 60}), Img("white.png", w.colour, 1, false)}),
                TextObject("Name", Centered({0, 2}, {160, 40}), w.name, 26),
                TextObject("Price", Centered({0, -34}, {160, 34}), std::to_string(w.price), 26, kGold),
                TextObject("Locked", Centered({0, -70}, {160, 30}), "LOCKED", 22, kLockRed),
                TextObject("Unlocked", Centered({0, -70}, {160, 30}), "OWNED", 22, kOwnedGreen, false)}));
    }
    // This window stands on the bottom edge and covers 20 to 330 units above it. With the buy
    // window ending 385 below the top, the two stay apart as long as the canvas is at least 715
    // units high.
    Json list =
        Ui("List", {Fill()},
           {Ui("Window", {Rect({0.5f, 0}, {0.5f, 0}, {0, 175}, {1150, 310}), Img("window.png")},
               {TextObject("Title", Centered({-120, 122}, {600, 50}), "WEAPON SHOP", 40, kGold),
                Ui("Items", {Fill()}, cards),
                ButtonObject("Close", Centered({470, 122}, {170, 52}), "CLOSE", 28, "button_decline.png")})},
           false);
    // Open while it is active: it holds the pointer and the back key, which steps back from the buy screen
    // to the list and from the list out of the shop.
    Json modal = {{"type", "ModalPanel"},
                  {"closeButtons", Json::array({Ref("ShopsUI/WeaponShop/BuyScreen/Window/Back"),
                                                Ref("ShopsUI/WeaponShop/List/Window/Close")})}};
    return Ui("WeaponShop", {Fill(), modal}, {buyScreen, list}, false);
}

// The clothes shop's panel on the right of the screen: the tabs, the slot grid, buy and close; the slot
// and no-item templates are kept hidden under it.
Json ClothesPanel() {
    Json tabs = Json::array();
    const auto& ct = ClothesTabs();
    for (std::size_t t = 0; t < ct.size(); ++t) {
        // Six tabs run from -225 to 225, each 86 wide with a gap of 4, inside a row of 560. A
        // seventh would be centred at 315, beyond the row's edge at 280, so the step would have to
        // shrink.
        const float x = -225 + 90 * static_cast<float>(t);
        tabs.push_back(
            Ui(ct[t].name, {Centered({x, 0}, {86, 64}), Img("button_normal.png"), {{"type", "Button"}}},
               {TextObject("Text", Fill(), ct[t].label, 17),
                Ui("Border", {Centered({0, -36}, {80, 6}), Img("white.png", kGold, 1, false)}, {}, false)}));
    }
    // The template is anchored and pivoted at its top left corner, so a slot's position counts
    // from the corner of the grid. The component's Refs name the template itself or its children,
    // and must follow any renaming. MoneyText and moneyText differ only in case: the first is the
    // amount's text, the second the whole price group.
    Json slot =
        Ui("Slot",
           {Rect({0, 1}, {0, 1}, {}, {126, 126}, {0, 1}),
            Img("panel.png", {0.55f, 0.55f, 0.6f}),
            {{"type", "Button"}},
            {{"type", "ClothSlot"},
             {"slot", Ref("ShopsUI/Clothes/Templates/Slot")},
             // An owned item's slot is green, as the shop's buttons are; the dark slot is for sale.
             {"slotBar", {{"asset", "ui/button_normal.png"}}},
             {"slotColor", Color({0.8f, 0.8f, 0.8f})},
             {"clothsText", Ref("ShopsUI/Clothes/Templates/Slot/Name")},
             {"button", Ref("ShopsUI/Clothes/Templates/Slot")},
             {"MoneyText", Ref("ShopsUI/Clothes/Templates/Slot/Price/Amount")},
             {"moneyText", Ref("ShopsUI/Clothes/Templates/Slot/Price")},
             {"Border", Ref("ShopsUI/Clothes/Templates/Slot/Border")}}},
           {Ui("Border", {Fill(), Img("ui_frame.png", kGold, 1, false)}, {}, false),
            TextObject("Name", Centered({0, 18}, {118, 60}), "", 20),
            Ui("Price", {Centered({0, -38}, {110, 30})},
               {Ui("Coin", {Centered({-38, 0}, {26, 26}), Img("money_icon.png", {1, 1, 1}, 1, false)}),
                TextObject("Amount", Centered({12, 0}, {80, 30}), "", 20, kGold)})},
           false);
    Json noneSlot = Ui("None",
                       {Rect({0, 1}, {0, 1}, {}, {126, 126}, {0, 1}),
                        Img("panel.png", {0.4f, 0.4f, 0.45f}),
                        {{"type", "Button"}},
                        {{"type", "ClothSlot"},
                         {"slot", Ref("ShopsUI/Clothes/Templates/None")},
                         {"Border", Ref("ShopsUI/Clothes/Templates/None/Border")}}},
                       {Ui("Border", {Fill(), Img("ui_frame.png", kGold, 1, false)}, {}, false),
                        TextObject("Name", Centered({0, 0}, {118, 60}), "NONE", 24)},
                       false);
    // The window keeps to the right edge with a margin of 10, and is 40 shorter than the screen.
    // The Slots area is 580 - 54 = 526 wide and starts 27 from the left, so the grid has equal
    // margins on both sides.
    Json window = Ui("Window", {Rect({1, 0}, {1, 1}, {-300, 0}, {580, -40}), Img("window.png")},
                     {TextObject("Title", Rect({0, 1}, {1, 1}, {0, -40}, {0, 60}), "CLOTHES", 40, kGold),
                      Ui("Tabs", {Rect({0.5f, 1}, {0.5f, 1}, {0, -110}, {560, 70})}, tabs),
                      Ui("Slots", {Rect({0, 1}, {1, 1}, {27, -155}, {-54, 400}, {0, 1})}),
                      ButtonObject("Buy", Rect({0.5f, 0}, {0.5f, 0}, {-120, 60}, {210, 72}), "BUY", 34,
                                   "button_normal.png", false),
                      ButtonObject("Close", Rect({0.5f, 0}, {0.5f, 0}, {120, 60}, {210, 72}), "CLOSE", 34,
                                   "button_decline.png")});
    // Unlike the weapon panel, this object stays active and is hidden by its CanvasGroup, with
    // alpha 0 and input switched off. The Templates object is active too; it is the two templates
    // in it that are inactive.
    return Ui(
        "Clothes",
        {Fill(),
         {{"type", "CanvasGroup"}, {"alpha", 0}, {"interactable", false}, {"blocksRaycasts", false}},
         {{"type", "ModalPanel"}, {"closeButtons", Json::array({Ref("ShopsUI/Clothes/Window/Close")})}}},
        {window, Ui("Templates", {Fill()}, {slot, noneSlot})});
}

}  // namespace

// ----- the player -----

void DressPlayer(Json& body, Json& head) {
    // Children already on the body and head are kept and the new ones appended, so this must run
    // once for a player: a second call would add another set of limbs, eyes and outfits.
    const Rgb skin{0.95f, 0.78f, 0.62f};
    Json& bodyChildren = body["children"];
    if (!bodyChildren.is_array()) bodyChildren = Json::array();
    // Arms and hands, so that sleeves and gloves have something to cover.
    for (int s : {-1, 1}) {
        const std::string side = s < 0 ? "Left" : "Right";
        bodyChildren.push_back(
            BodyPart(side + "Arm", "Capsule", {0.265f * s, 1.0f, 0.03f}, {0.1f, 0.2f, 0.1f}, skin));
        bodyChildren.push_back(
            BodyPart(side + "Hand", "Sphere", {0.25f * s, 0.8f, 0.1f}, {0.12f, 0.13f, 0.12f}, skin));
    }
    // Eyes, so that the figure on the stand faces the shop's camera.
    Json& headChildren0 = head["children"];
    if (!headChildren0.is_array()) headChildren0 = Json::array();
    // The eyes reach z 0.16, slightly beyond the head's 0.15, so they show on its surface while
    // most of each stays inside.
    for (int s : {-1, 1})
        headChildren0.push_back(HeadPart(s < 0 ? "LeftEye" : "RightEye", "Sphere",
                                         {0.055f * s, 1.65f, 0.145f}, {0.045f, 0.05f, 0.03f},
                                         {0.1f, 0.08f, 0.06f}));
    // The body and the head each get an object called Outfit, and the tabs are divided between
    // them by onHead, because hats and glasses must follow the head's pose.
    Json bodyOutfit = {{"name", "Outfit"}, {"children", Json::array()}};
    Json headOutfit = {{"name", "Outfit"}, {"children", Json::array()}};
    for (const Tab& tab : ClothesTabs()) {
        Json group = {{"name", tab.name}, {"children", Json::array()}};
        // The default outfit is worn as the scene loads; the shop puts on the saved one when it starts.
        for (std::size_t i = 0; i < tab.items.size(); ++i) {
            const Item& item = tab.items[i];
            // Every item is put in the scene, worn or not, since ClothesShop writes a Ref to each
            // of them. Only the item at index worn is active; -1 matches no index, so such a tab
            // starts with everything hidden.
            group["children"].push_back({{"name", ItemObjectName(item)},
                                         {"active", static_cast<int>(i) == tab.worn},
                                         {"children", item.parts}});
        }
        (tab.onHead ? headOutfit : bodyOutfit)["children"].push_back(std::move(group));
    }
    bodyChildren.push_back(std::move(bodyOutfit));
    Json& headChildren = head["children"];
    if (!headChildren.is_array()) headChildren = Json::array();
    headChildren.push_back(std::move(headOutfit));
}

// Changes the type of each KitInventory component in place, so its other fields stay as they were.
// Components of other types, or with no type, are left alone.
void UsePlayerInventory(Json& player) {
    for (Json& c : player["components"])
        if (c.value("type", "") == "KitInventory") {
            c["type"] = "PlayerInventory";
            c["HoldTimeToPickUp"] = 0.4;
        }
}

// ----- the city's shops -----

namespace {

void WeaponShop(CityBuilder& b, Group& shops) {
    const V3 door = SiteAt(b, "WeaponShopEntrance");
    Group shop = b.MakeGroup("WeaponShop", door);
    // Written out in full because Refs are paths from the scene's root; it holds only while the
    // groups City, Shops and WeaponShop are nested in that order.
    const std::string path = "City/Shops/WeaponShop";
    // A counter along the shop front, the weapons on it, each under a lock until bought.
    const float counterX = door.x - 1.6f, top = door.y + 1.0f;
    b.Solid(shop, "Counter", Shape::Box, {counterX, door.y + 0.5f, door.z}, {0.8f, 1.0f, 8.4f},
            {0.45f, 0.3f, 0.18f}, Solidity::Box, MapKind::Scenery);
    Json items = Json::array();
    const auto& weapons = Weapons();
    Json display = {{"name", "Display"}, {"children", Json::array()}};
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        const Weapon& w = weapons[i];
        // Five weapons stand at offsets from -3.4 to 2.04 along a counter that reaches 4.2 to each
        // side. A sixth would stand at 3.4, but a seventh at 4.76 would be past its end.
        const float z = door.z - 3.4f + 1.36f * static_cast<float>(i);
        const std::string name = ItemObjectName({w.name, "", 0, {}});
        Json comps = Json::array({WeaponComponent(w, path + "/Display/" + name),
                                  {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.6}}});
        // The AudioSource goes in front of the weapon component whose source field refers to this
        // same object.
        if (std::string(w.type) == "KitWeapon") comps.insert(comps.begin(), Json{{"type", "AudioSource"}});
        Json lock = {{"name", "Lock"},
                     {"position", Vec({0, 0.45f, 0})},
                     {"children",
                      {Part("Body", "Box", {0, 0, 0}, {0.26f, 0.22f, 0.1f}, {0.85f, 0.7f, 0.15f}),
                       Part("Shackle", "Cylinder", {0, 0.16f, 0}, {0.16f, 0.08f, 0.04f}, {0.6f, 0.6f, 0.62f},
                            {90, 0, 0})}}};
        // counterX, top and z are city coordinates, while the display hangs under the shop's group
        // at the door, so the door's position is subtracted. The first weapon ends up at (-1.6,
        // 1.12, -3.4).
        display["children"].push_back({{"name", name},
                                       {"position", Vec(V3{counterX, top + 0.12f, z} - door)},
                                       {"rotation", Vec({0, 90, 0})},
                                       {"components", comps},
                                       {"children", {WeaponModel(w), lock}}});
        // The card made for this weapon in WeaponShopPanel; the two match because both take the
        // name from ItemObjectName.
        const std::string card = "ShopsUI/WeaponShop/List/Window/Items/" + name;
        // Ties together what belongs to one weapon: the lock and the model on the counter, the big
        // picture, and the card with its two labels. Index must stay the position in Weapons().
        items.push_back(
            {{"Name", w.name},
             {"Index", static_cast<int>(i)},
             {"Price", w.price},
             {"LockImage", Ref(path + "/Display/" + name + "/Lock")},
             {"ItemUIImage", Ref("ShopsUI/WeaponShop/BuyScreen/Window/Pictures/" + name + "_Picture")},
             {"ItemLockUIImage", Ref(card + "/Locked")},
             {"ItemUnlockUIImage", Ref(card + "/Unlocked")},
             {"ItemButton", Ref(card)},
             {"Item", Ref(path + "/Display/" + name)}});
    }
    shop.json["children"].push_back(std::move(display));
    const std::string buy = "ShopsUI/WeaponShop/BuyScreen/Window";
    // Assigns the whole component list, so anything set on the group earlier would be lost.
    shop.json["components"] = {{{"type", "PurchaseSetup"},
                                {"Items", items},
                                {"Inventory", Ref("Player")},
                                {"PurchaseScreenBg", Ref("ShopsUI/WeaponShop/BuyScreen")},
                                {"ItemName", Ref(buy + "/ItemName")},
                                {"ItemPrice", Ref(buy + "/Price/Amount")},
                                {"PurchaseTransformHandler", Ref("ShopsUI/WeaponShop")},
                                {"PurchasePointButton", Ref("ShopsUI/ShopButton")},
                                {"InsufficientCoinsText", Ref(buy + "/InsufficientCoins")},
                                {"CloseButton", Ref("ShopsUI/WeaponShop/List/Window/Close")},
                                {"PurchasedText", Ref(buy + "/Purchased")},
                                {"BuyButton", Ref(buy + "/Buy")},
                                {"CloseScreenButton", Ref(buy + "/Back")}}};
    // The pavement in front of the counter.
    shop.json["children"].push_back(
        {{"name", "Zone"},
         {"position", Vec({0.2f, 1, 0})},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec({3.6f, 2, 9})}},
           {{"type", "PurchaseZone"},
            {"PurchaseTransformAnchor", Ref("ShopsUI/WeaponShop")},
            {"PurchasePointButton", Ref("ShopsUI/ShopButton")}}}}});
    CityBuilder::Add(shops, std::move(shop));
}

void BusForSale(CityBuilder& b, Group& shops) {
    const V3 at = SiteAt(b, "VehicleUnlockPoint");
    Group sale = b.MakeGroup("BusForSale", at);
    // The for-sale sign: a post and a lit board; it goes once the bus is bought.
    b.Solid(sale, "Post", Shape::Cylinder, {at.x, at.y + 1.2f, at.z}, {0.12f, 1.2f, 0.12f},
            {0.5f, 0.5f, 0.52f}, Solidity::Box, MapKind::Scenery);
    b.Solid(sale, "Board", Shape::Box, {at.x, at.y + 2.6f, at.z}, {0.12f, 0.9f, 1.8f}, {0.2f, 0.75f, 0.3f},
            Solidity::Box, MapKind::Scenery, 0, {0.1f, 0.45f, 0.15f});
    // Centred 0.08 out from the post's axis, beyond the board's face at 0.06, so that the disc
    // shows in front of the board.
    b.Solid(sale, "Coin", Shape::Cylinder, {at.x + 0.08f, at.y + 2.6f, at.z}, {0.55f, 0.03f, 0.55f},
            {1, 0.8f, 0.15f}, Solidity::Box, MapKind::Scenery, 0, {0.55f, 0.4f, 0.05f});
    // Turns the disc on edge so that its flat side faces along x like the board. back() is the
    // coin only because it was the last thing added, so nothing may be inserted between the two
    // statements.
    sale.json["children"].back()["rotation"] = Vec({0, 0, 90});
    // The trigger is 2 high and centred 1 above the site, so it starts at ground level. The
    // vehicleArea path has to exist in the finished scene, since the bus is not created here.
    sale.json["children"].push_back(
        {{"name", "UnlockPoint"},
         {"position", Vec({0, 1, 0})},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec({4, 2, 4})}},
           {{"type", "UnlockVehicle"},
            {"AnyVehicle", true},
            {"VehicleName", "Bus"},
            {"DisplayName", "Bus"},
            {"Cash", 1000},
            {"vehicleArea", Ref("City/Vehicles/Bus/VehicleArea")}}}}});
    CityBuilder::Add(shops, std::move(sale));
}

// A door with a stand inside its zone: the offer comes at the door, and the player stands on the stand
// while the shop is open. The camera poses sit round the stand (the manager moves them to the stand of
// the door that opened it).
void ClothesDoor(CityBuilder& b, Group& shops, const std::string& name, V3 at, bool wardrobe, Rgb colour) {
    // The name becomes part of the playerPosition path below, so each door needs a different one
    // under Shops.
    Group door = b.MakeGroup(name, at);
    // The entrance: an arch over the zone, hidden while the shop is open.
    Json entrance = {{"name", "Entrance"}, {"children", Json::array()}};
    for (int s : {-1, 1}) {
        entrance["children"].push_back(Part(s < 0 ? "LeftPillar" : "RightPillar", "Box",
                                            {-0.2f, 1.4f, 1.9f * s}, {0.2f, 2.8f, 0.2f}, colour));
    }
    // The lintel is 4 long, which matches the outer sides of the pillars at 2.0 each way, and its
    // underside at 2.75 overlaps their tops at 2.8.
    entrance["children"].push_back(Part("Lintel", "Box", {-0.2f, 2.9f, 0}, {0.2f, 0.3f, 4}, colour));
    // Solid like any street furniture; the way in is between the pillars.
    for (Json& part : entrance["children"]) part["components"].push_back({{"type", "BoxCollider"}});
    // Added after the loop above so that it does not get a solid collider as well. Being a child
    // of the entrance, it disappears with the arch. Its 3.6 along z fills the opening exactly, as
    // the pillars' inner sides are at 1.8 each way.
    entrance["children"].push_back(
        {{"name", "Trigger"},
         {"position", Vec({0, 1, 0})},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec({3.4f, 2, 3.6f})}},
           {{"type", "ClothesTrigger"},
            {"clothesManager", Ref("City/Shops/ClothesManager")},
            {"playerPosition", Ref("City/Shops/" + name + "/Stand/PlayerPosition")},
            {"isWareDrobe", wardrobe}}}}});
    door.json["children"].push_back(std::move(entrance));
    // A low step the character stands on (the pavement's top is above the ground it walks on).
    Json pedestal = Part("Pedestal", "Cylinder", {0, 0.02f, 0}, {1.1f, 0.02f, 1.1f}, {0.9f, 0.85f, 0.8f});
    // The collider's size is in the pedestal's own scaled units: 2 high times 0.02 gives a step of
    // 0.04, and the player's position at 0.06 is just above it.
    pedestal["components"].push_back({{"type", "BoxCollider"}, {"size", Vec({1, 2, 1})}});
    // The -117 follows from where ClothesShop puts the cameras: at (-d, -0.5d) from the stand, a
    // direction of atan2(-1, -0.5), about -116.6 degrees. If that 0.5 changes, this angle must
    // change too.
    door.json["children"].push_back({{"name", "Stand"},
                                     {"position", Vec({0.3f, 0, 0})},
                                     {"children",
                                      {pedestal,
                                       // Turned to the camera poses, which stand off to the figure's right.
                                       {{"name", "PlayerPosition"},
                                        {"position", Vec({0, 0.06f, 0})},
                                        {"rotation", Vec({0, -117, 0})}}}}});
    CityBuilder::Add(shops, std::move(door));
}

void ClothesShop(CityBuilder& b, Group& shops) {
    // Both doors refer to the one ClothesManager and differ in the wardrobe flag. The manager is
    // added after them, which is fine because a Ref is only a path.
    ClothesDoor(b, shops, "ClothesShop", SiteAt(b, "ClothesShopEntrance"), false, {1, 0.6f, 0.85f});
    ClothesDoor(b, shops, "Wardrobe", SiteAt(b, "Wardrobe"), true, {0.6f, 0.45f, 0.3f});
    // Camera poses round the stand (the character faces -x): in front of it, a little to its left so
    // that the figure shows beside the shop's panel on the right of the screen.
    struct Pose {
        const char* name;
        float height, distance, pitch;
    };
    // Each name is used twice, for the pose's object and as the manager's key that refers to it.
    const Pose poses[] = {{"TopCamera", 1.68f, 1.25f, 4},
                          {"MiddleCamera", 1.15f, 2.2f, 4},
                          {"BottomCamera", 0.8f, 2.1f, 12},
                          {"FeetCamera", 0.55f, 1.5f, 18},
                          {"HandCamera", 1.0f, 1.5f, 12}};
    Json rig = {{"name", "CameraPoses"}, {"children", Json::array()}};
    for (const Pose& p : poses) {
        // The sideways shift is half the distance, so the figure sits at the same angle off the
        // centre of the view in each pose. TopCamera, at distance 1.25, stands at (-1.25, 1.68,
        // -0.625) and looks straight along x.
        rig["children"].push_back({{"name", p.name},
                                   {"position", Vec({-p.distance, p.height, -0.5f * p.distance})},
                                   {"rotation", Vec({p.pitch, 90, 0})}});
    }
    std::vector<std::string> names;
    Json manager = {{"type", "ClothesManager"}};
    for (const Pose& p : poses)
        manager[p.name] = Ref(std::string("City/Shops/ClothesManager/CameraPoses/") + p.name);
    for (const Tab& tab : ClothesTabs()) {
        Json clothes = Json::array();
        for (const Item& item : tab.items) {
            // The order must stay that of the table, because currentActivateClothIndex counts in
            // it. The cloth path leads to the object DressPlayer made for the same item.
            clothes.push_back({{"EventName", item.eventName},
                               {"Name", item.name},
                               {"price", item.price},
                               {"cloth", Ref(OutfitPath(tab) + "/" + ItemObjectName(item))}});
        }
        const std::string button = std::string("ShopsUI/Clothes/Window/Tabs/") + tab.name;
        // The key is the tab's field, while Name and the paths use its name.
        manager[tab.field] = {{"Name", tab.name},
                              {"canBeNone", tab.canBeNone},
                              {"currentActivateClothIndex", tab.worn},
                              {"Clothes", clothes},
                              {"CameraPositon", tab.camera},
                              {"clothButton", Ref(button)},
                              {"Border", Ref(button + "/Border")}};
    }
    manager["ClothesUI"] = Ref("ShopsUI/Clothes");
    manager["CloseButton"] = Ref("ShopsUI/Clothes/Window/Close");
    manager["NoneButton"] = Ref("ShopsUI/Clothes/Templates/None");
    manager["Controls"] = Ref("HUD/Controls");
    manager["SlotsParent"] = Ref("ShopsUI/Clothes/Window/Slots");
    manager["Slot"] = Ref("ShopsUI/Clothes/Templates/Slot");
    manager["BuyButton"] = Ref("ShopsUI/Clothes/Window/Buy");
    manager["buyButtonText"] = Ref("ShopsUI/Clothes/Window/Buy/Text");
    manager["UIComponents"] = Json::array({Ref("ShopsUI/ShopButton")});
    manager["CameraController"] = Ref("CameraObject");
    manager["shaker"] = Ref("CameraObject");
    manager["cameraTarget"] = Ref("CameraObject/MainCamera");
    manager["cameraRig"] = Ref("City/Shops/ClothesManager/CameraPoses");
    // Four columns at a step of 132 with slots of 126 take 3 * 132 + 126 = 522, which fits the 526
    // of the Slots area; the gap between slots is 6. A change to any of these numbers affects the
    // others.
    manager["slotColumns"] = 4;
    manager["slotSpacing"] = {132, 132};
    shops.json["children"].push_back(
        {{"name", "ClothesManager"}, {"components", {manager}}, {"children", {rig}}});
}

}  // namespace

// Needs the sites WeaponShopEntrance, VehicleUnlockPoint, ClothesShopEntrance and Wardrobe in the
// builder, or SiteAt throws. The Refs written here begin with "City/Shops", so the group passed in
// has to be called City and stand at the scene's root. Nothing is added to it until the three
// shops are complete.
void AddShops(CityBuilder& b, Group& city) {
    Group shops = b.MakeGroup("Shops", {});
    WeaponShop(b, shops);
    BusForSale(b, shops);
    ClothesShop(b, shops);
    CityBuilder::Add(city, std::move(shops));
}

// The result must be placed at the scene's root under this name, as the UI paths begin with
// "ShopsUI". ShopButton is shared: the weapon shop's zone and its PurchaseSetup refer to it, and
// so does the clothes manager.
Json ShopsCanvas() {
    Json shopButton =
        Ui("ShopButton",
           {Rect({0, 0.5f}, {0, 0.5f}, {115, 60}, {180, 80}), Img("button_normal.png"), {{"type", "Button"}}},
           {Ui("Coin", {Centered({-50, 0}, {46, 46}), Img("money_icon.png", {1, 1, 1}, 1, false)}),
            TextObject("Text", Centered({22, 0}, {110, 60}), "SHOP", 34)},
           false);
    // Later children are drawn over earlier ones, so the two panels cover the shop button when
    // they are open.
    return {{"name", "ShopsUI"},
            {"components", {{{"type", "Canvas"}, {"sortingOrder", 30}}, Rect({0, 0}, {1, 1}, {}, {})}},
            {"children", {shopButton, WeaponShopPanel(), ClothesPanel()}}};
}

}  // namespace citygen
