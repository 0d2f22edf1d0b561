#pragma once
// The clothes shop's panel: six tabs (shirts, pants, shoes, head, eyewear, gloves), each a list of items
// shown as slots; the camera glides to the tab's body part; tapping an item puts it on the character at
// once (a preview until bought); owned items are worn at once and saved. A wardrobe lists only owned
// items. The worn item per tab ("ClothesList") and the bought items ("PurchasedClothes") are saved and
// the worn set is put on again when the scene starts.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Fields.h"
#include "platform/storage/SaveStore.h"

namespace platform {
class Button;
class CanvasGroup;
class KitCamera;
class KitCameraShaker;
class KitCharacter;
class Text;
}  // namespace platform

namespace game {

class ClothSlot;
class ClothesTrigger;
class OptionPopUp;

enum class CameraPositon { Top = 0, Middle = 1, Botton = 2, Feet = 3, Hand = 4 };

struct Cloth {
    bool isPurchased = false;
    std::string EventName;
    std::string Name;
    std::int32_t price = 0;
    platform::Ref<platform::GameObject> cloth;  // the item's model on the character

    static void Fields(platform::FieldList<Cloth>& f);
};

// A tab's items; a data file with more than kMaxClothesPerTab of them does not load (the saved grid of
// bought items has that many columns).
struct ClothList : std::vector<Cloth> {
    using std::vector<Cloth>::vector;
};

struct ClothesTab {
    std::string Name;
    bool canBeNone = false;
    std::int32_t currentActivateClothIndex = -1;  // the worn item, -1 for none
    ClothList Clothes;
    ::game::CameraPositon CameraPositon = ::game::CameraPositon::Middle;
    platform::Ref<platform::Button> clothButton;
    platform::Ref<platform::GameObject> Border;

    static void Fields(platform::FieldList<ClothesTab>& f);
};

class ClothesManager : public platform::Component {
public:
    static constexpr int kMaxClothesPerTab = 40;
    static constexpr float kCameraGlideSeconds = 1;
    static constexpr const char* kCameraTweenId = "ClothesCamera";

    platform::Ref<platform::Transform> TopCamera, MiddleCamera, BottomCamera, FeetCamera, HandCamera;
    ClothesTab Shirts, Pants, shoes, Head, EyeWear, Gloves;
    platform::Ref<platform::CanvasGroup> ClothesUI;
    platform::Ref<platform::Button> CloseButton;
    platform::Ref<platform::GameObject> NoneButton;  // template of the no-item slot
    platform::Ref<platform::CanvasGroup> Controls;
    platform::Ref<platform::Transform> SlotsParent;
    platform::Ref<ClothSlot> Slot;  // template
    platform::Ref<ClothesTrigger> currentClothesTrigger;
    platform::Ref<platform::Button> BuyButton;
    platform::Ref<platform::Text> buyButtonText;
    std::vector<platform::Ref<platform::GameObject>> UIComponents;  // hidden while shopping
    platform::Ref<platform::KitCamera> CameraController;
    platform::Ref<platform::KitCameraShaker> shaker;
    platform::Ref<platform::Transform> cameraTarget;
    // The camera poses' parent, when they are laid out round a stand: moved to the stand of the door that
    // opens the shop, so that a shop and a wardrobe elsewhere share one set of poses.
    platform::Ref<platform::Transform> cameraRig;
    // Slots are laid out in rows of this many, this far apart (canvas units), from SlotsParent's top left.
    int slotColumns = 5;
    platform::Vec2 slotSpacing{150, 150};

    // Runtime.
    std::vector<ClothesTab*> clothesTabs;
    std::vector<platform::Ref<ClothSlot>> clothSlots;
    Cloth* currentCloth = nullptr;
    ClothesTab* currentClothTab = nullptr;
    platform::SaveStore::IntMap selectedClothIndexes;
    platform::SaveStore::IntGrid purchaseClothIndexes;
    platform::Ref<OptionPopUp> optionPop;
    bool isWareDrobe = false;
    std::int32_t previewIndex = -1;
    std::int32_t previewSlotIndex = -1;
    platform::Ref<platform::GameObject> none;
    std::string ClothName;

    void Awake() override;
    void Start() override;

    void InitializeClothesManager(ClothesTrigger* trigger, bool wardrobe);
    void OnShirtsButtonClick();
    void OnPantsButtonClick();
    void OnShoesButtonClick();
    void OnHeadButtonClick();
    void OnEyeWearButtonClick();
    void OnGlovesButtonClick();
    void PreviewCloth(ClothesTab* tab, Cloth* cloth, std::int32_t index, std::int32_t slotIndex);
    void NoneCloth(ClothesTab* tab);
    void OnBuyClick();
    void OnPurchaseButtonClick();
    void OnClothPurchase();
    void OnSelectButtonClick();
    void DeActivateClothesSection();

    // The position of a tab in clothesTabs, or -1.
    int TabIndex(const ClothesTab* tab) const;
    // Puts on exactly the worn item of every tab (ends any preview).
    void WearDefaults();
    // The analytics name of the worn set ("Shirts_RedTee_Pants_Jeans1"), empty when nothing is worn.
    std::string OutfitEventName() const;
    // The worn item of every tab, for the log ("Shirts 'Red Tee', Pants 'none', ...").
    std::string OutfitDescription() const;
    bool isOpen() const { return open_; }

    static void Fields(platform::FieldList<ClothesManager>& f);

private:
    void ActivateClothesSection();
    void OpenTab(ClothesTab& tab);
    void SetClothesSlots(ClothesTab& tab);
    void ClearSlots();
    void PlaceSlot(platform::GameObject& slot, int position) const;
    void CloseOptionPop();
    void SaveWorn();
    platform::Transform* CameraFor(::game::CameraPositon position) const;

    bool open_ = false;
    std::vector<platform::Ref<platform::GameObject>> hiddenComponents_;
    platform::Vec3 cameraPosition_{0};
    platform::Quat cameraRotation_{1, 0, 0, 0};
    bool characterInput_ = false;  // the character's input setting before the shop took it
    platform::Ref<platform::KitCharacter> character_;
};

}  // namespace game

template <>
struct platform::EnumInfo<game::CameraPositon> {
    static constexpr const char* name = "CameraPositon";
    static constexpr std::pair<game::CameraPositon, const char*> entries[] = {
        {game::CameraPositon::Top, "Top"},
        {game::CameraPositon::Middle, "Middle"},
        {game::CameraPositon::Botton, "Botton"},
        {game::CameraPositon::Feet, "Feet"},
        {game::CameraPositon::Hand, "Hand"}};
};

// A tab holds at most kMaxClothesPerTab items: more is an error in the data, not a silent drop.
template <>
struct platform::FieldTraits<game::ClothList> {
    using Base = std::vector<game::Cloth>;
    static void Read(const nlohmann::json& j, game::ClothList& v, ReadContext& ctx) {
        if (j.is_array() && j.size() > static_cast<std::size_t>(game::ClothesManager::kMaxClothesPerTab)) {
            throw DataError("a clothes tab holds at most " +
                            std::to_string(game::ClothesManager::kMaxClothesPerTab) + " items, got " +
                            std::to_string(j.size()));
        }
        FieldTraits<Base>::Read(j, v, ctx);
    }
    static nlohmann::json Write(const game::ClothList& v) { return FieldTraits<Base>::Write(v); }
    static void Copy(const game::ClothList& s, game::ClothList& d, CloneContext& ctx) {
        FieldTraits<Base>::Copy(s, d, ctx);
    }
};
