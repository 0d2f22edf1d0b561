/*
 * Runs the clothes shop from loading the saved outfit to closing the panel. Start merges the saves
 * into the tabs and dresses the character; InitializeClothesManager opens the panel through the
 * shirts tab. SetClothesSlots builds a tab's slots, whose clicks lead to PreviewCloth or
 * NoneCloth, and an item that is paid for or already owned ends in OnClothPurchase, which records
 * and saves it. A preview changes which models show but not currentActivateClothIndex, so
 * WearDefaults can undo it. A tab's position in clothesTabs is its key in both saves, so the order
 * set in Awake has to stay.
 */
#include "economy/clothes/ClothesManager.h"

#include "economy/Currency.h"
#include "economy/clothes/ClothSlot.h"
#include "economy/clothes/ClothesTrigger.h"
#include "frame/popups/OptionPopUp.h"
#include "frame/singletons/DependenciesManager.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/kit/character/KitCamera.h"
#include "platform/kit/character/KitCameraShaker.h"
#include "platform/kit/character/KitCharacter.h"
#include "platform/sdk/Analytics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"

namespace game {

using namespace platform;

namespace {

// Analytics names built from designer names carry no blanks or brackets.
std::string EventPiece(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Underscores pass through, so the separators added by OutfitEventName survive:
        // "Shirts_Red Tee (2)" becomes "Shirts_RedTee2".
        if (c == ' ' || c == '[' || c == ']' || c == '(' || c == ')') continue;
        out += c;
    }
    return out;
}

// An empty reference is skipped, so an item without a model or a tab without a border does no
// harm.
void SetActive(const Ref<GameObject>& o, bool value) {
    if (GameObject* g = o.get()) g->SetActive(value);
}

// Takes the object rather than a ClothSlot because the no-item slot is held as a plain GameObject
// and may have no ClothSlot on it.
void Highlight(GameObject* slotObject, bool value) {
    if (!slotObject) return;
    if (auto* s = slotObject->GetComponent<ClothSlot>()) s->SetHighlighted(value);
}

}  // namespace

void Cloth::Fields(FieldList<Cloth>& f) {
    f("isPurchased", &Cloth::isPurchased);
    f("EventName", &Cloth::EventName);
    f("Name", &Cloth::Name);
    f("price", &Cloth::price);
    f("cloth", &Cloth::cloth);
}

void ClothesTab::Fields(FieldList<ClothesTab>& f) {
    f("Name", &ClothesTab::Name);
    f("canBeNone", &ClothesTab::canBeNone);
    f("currentActivateClothIndex", &ClothesTab::currentActivateClothIndex);
    f("Clothes", &ClothesTab::Clothes);
    f("CameraPositon", &ClothesTab::CameraPositon);
    f("clothButton", &ClothesTab::clothButton);
    f("Border", &ClothesTab::Border);
}

CD_COMPONENT(ClothesManager);

// currentClothesTrigger is declared among these members but not listed: InitializeClothesManager
// sets it at each opening.
void ClothesManager::Fields(FieldList<ClothesManager>& f) {
    f("TopCamera", &ClothesManager::TopCamera);
    f("MiddleCamera", &ClothesManager::MiddleCamera);
    f("BottomCamera", &ClothesManager::BottomCamera);
    f("FeetCamera", &ClothesManager::FeetCamera);
    f("HandCamera", &ClothesManager::HandCamera);
    f("Shirts", &ClothesManager::Shirts);
    f("Pants", &ClothesManager::Pants);
    f("shoes", &ClothesManager::shoes);
    f("Head", &ClothesManager::Head);
    f("EyeWear", &ClothesManager::EyeWear);
    f("Gloves", &ClothesManager::Gloves);
    f("ClothesUI", &ClothesManager::ClothesUI);
    f("CloseButton", &ClothesManager::CloseButton);
    f("NoneButton", &ClothesManager::NoneButton);
    f("Controls", &ClothesManager::Controls);
    f("SlotsParent", &ClothesManager::SlotsParent);
    f("Slot", &ClothesManager::Slot);
    f("BuyButton", &ClothesManager::BuyButton);
    f("buyButtonText", &ClothesManager::buyButtonText);
    f("UIComponents", &ClothesManager::UIComponents);
    f("CameraController", &ClothesManager::CameraController);
    f("shaker", &ClothesManager::shaker);
    f("cameraTarget", &ClothesManager::cameraTarget);
    f("cameraRig", &ClothesManager::cameraRig);
    f("slotColumns", &ClothesManager::slotColumns);
    f("slotSpacing", &ClothesManager::slotSpacing);
}

void ClothesManager::Awake() {
    // These point at the manager's own members, so they stay valid as long as it does. Rows of the
    // purchase grid, keys of the outfit map and the handlers in Start all follow this order: Pants
    // is 1 in each.
    clothesTabs = {&Shirts, &Pants, &shoes, &Head, &EyeWear, &Gloves};
    // One row per tab and 40 columns, all 0 for not bought. Start needs this shape in place before
    // it loads.
    purchaseClothIndexes.assign(clothesTabs.size(), std::vector<std::int32_t>(kMaxClothesPerTab, 0));
}

void ClothesManager::Start() {
    SaveStore& store = SaveStore::Get();
    selectedClothIndexes = store.Load(SaveConst::ClothesList, SaveStore::IntMap{});
    // The fresh grid doubles as the default, so a first run simply copies zeros over zeros.
    SaveStore::IntGrid grid = store.Load(SaveConst::PurchasedClothes, purchaseClothIndexes);
    // A grid of another shape (an older tab list) keeps what fits.
    for (std::size_t r = 0; r < purchaseClothIndexes.size() && r < grid.size(); ++r) {
        // Copying cell by cell instead of assigning the loaded grid keeps one row per tab, which
        // OnClothPurchase relies on when it indexes a row without a check.
        for (std::size_t c = 0; c < purchaseClothIndexes[r].size() && c < grid[r].size(); ++c)
            purchaseClothIndexes[r][c] = grid[r][c];
    }
    for (const auto& [tabIndex, worn] : selectedClothIndexes) {
        if (tabIndex < 0 || tabIndex >= static_cast<int>(clothesTabs.size())) {
            Log::Warning("ClothesManager: saved outfit names tab {}, which does not exist", tabIndex);
            continue;
        }
        ClothesTab& tab = *clothesTabs[static_cast<std::size_t>(tabIndex)];
        // -1 is a valid choice, meaning nothing worn. For a tab of three items -1 to 2 pass;
        // anything else leaves the index that came with the tab's data.
        if (worn < -1 || worn >= static_cast<int>(tab.Clothes.size())) {
            Log::Warning("ClothesManager: saved outfit names item {} of tab {}, which does not exist", worn,
                         tab.Name);
            continue;
        }
        tab.currentActivateClothIndex = worn;
    }
    for (std::size_t r = 0; r < clothesTabs.size(); ++r) {
        ClothList& clothes = clothesTabs[r]->Clothes;
        for (std::size_t i = 0; i < clothes.size(); ++i) {
            // Free items (the starting outfit) are owned from the start.
            const bool bought = i < purchaseClothIndexes[r].size() && purchaseClothIndexes[r][i] == 1;
            // This overwrites whatever isPurchased held before, so ownership comes from the saved
            // grid and the price alone. The first half is bounded because a tab built in code may
            // be longer than its row.
            clothes[i].isPurchased = bought || clothes[i].price == 0;
        }
    }
    // Has to follow the loop that restores the worn indexes, or the character would appear in the
    // data's default outfit.
    WearDefaults();
    Log::Info("ClothesManager: outfit {}", OutfitDescription());
    if (BuyButton) BuyButton->onClick.Add(this, &ClothesManager::OnBuyClick);
    if (CloseButton) CloseButton->onClick.Add(this, &ClothesManager::DeActivateClothesSection);
    using Handler = void (ClothesManager::*)();
    // Paired with clothesTabs by position, so a new tab needs its handler at the same place in
    // this list.
    const Handler handlers[] = {&ClothesManager::OnShirtsButtonClick,  &ClothesManager::OnPantsButtonClick,
                                &ClothesManager::OnShoesButtonClick,   &ClothesManager::OnHeadButtonClick,
                                &ClothesManager::OnEyeWearButtonClick, &ClothesManager::OnGlovesButtonClick};
    for (std::size_t t = 0; t < clothesTabs.size(); ++t) {
        if (Button* b = clothesTabs[t]->clothButton.get()) b->onClick.Add(this, handlers[t]);
    }
}

// Compares addresses, not names, and gives -1 for null as well, which OnClothPurchase uses as its
// null check.
int ClothesManager::TabIndex(const ClothesTab* tab) const {
    for (std::size_t t = 0; t < clothesTabs.size(); ++t) {
        if (clothesTabs[t] == tab) return static_cast<int>(t);
    }
    return -1;
}

void ClothesManager::WearDefaults() {
    for (ClothesTab* tab : clothesTabs) {
        for (std::size_t i = 0; i < tab->Clothes.size(); ++i) {
            // Hides as well as shows: with a worn index of 2 only the third model is on, and with
            // -1 no position matches, so the whole tab is off.
            SetActive(tab->Clothes[i].cloth, static_cast<int>(i) == tab->currentActivateClothIndex);
        }
    }
}

// The wardrobe flag and the rig's position must be set before the shirts tab opens:
// SetClothesSlots filters items by the flag, and OpenTab reads the camera poses' positions once,
// when it starts the glide.
void ClothesManager::InitializeClothesManager(ClothesTrigger* trigger, bool wardrobe) {
    currentClothesTrigger = trigger;
    isWareDrobe = wardrobe;
    if (cameraRig && trigger && trigger->playerPosition)
        cameraRig->SetPosition(trigger->playerPosition->position());
    OnShirtsButtonClick();
}

void ClothesManager::ActivateClothesSection() {
    open_ = true;
    // While the panel is open the tweens in OpenTab move the camera, so the controller and shaker
    // are switched off until it closes.
    if (CameraController) CameraController->SetEnabled(false);
    if (shaker) shaker->SetEnabled(false);
    // Only what was showing comes back when the shop closes (a button hidden by its own zone stays hidden).
    hiddenComponents_.clear();
    for (const auto& o : UIComponents) {
        if (o && o->activeSelf()) {
            hiddenComponents_.emplace_back(o.get());
            o->SetActive(false);
        }
    }
    if (Transform* camera = cameraTarget.get()) {
        cameraPosition_ = camera->position();
        cameraRotation_ = camera->rotation();
    }
    ui::SetVisibleAndInteractable(ClothesUI.get(), true);
    ui::SetVisibleAndInteractable(Controls.get(), false);
    // The player stands still on the stand while the shop is open.
    if (DependenciesManager* deps = DependenciesManager::instance())
        character_ = deps->mainCharacterController;
    if (KitCharacter* c = character_.get()) {
        characterInput_ = c->UseInput;
        c->UseInput = false;
    }
}

Transform* ClothesManager::CameraFor(::game::CameraPositon position) const {
    switch (position) {
        case CameraPositon::Top:
            return TopCamera.get();
        case CameraPositon::Middle:
            return MiddleCamera.get();
        case CameraPositon::Botton:
            return BottomCamera.get();
        case CameraPositon::Feet:
            return FeetCamera.get();
        case CameraPositon::Hand:
            return HandCamera.get();
    }
    // Reached for a value outside the enum. OpenTab treats it like an unassigned pose: it warns
    // and leaves the camera where it is.
    return nullptr;
}

void ClothesManager::OpenTab(ClothesTab& tab) {
    Transform* pose = CameraFor(tab.CameraPositon);
    Transform* target = cameraTarget.get();
    if (!pose || !target) {
        Log::Warning("ClothesManager: no camera pose or camera for tab {}", tab.Name);
        return;
    }
    // Both tweens share one id, so this stops a glide still running from the previous tab;
    // otherwise two glides would pull the camera to different poses. The new one starts from
    // wherever the camera has got to.
    Tweens::Kill(kCameraTweenId);
    Tweens::Move(target, pose->position(), kCameraGlideSeconds)
        .SetEase(Ease::InOutSine)
        .SetId(kCameraTweenId);
    Tweens::Rotate(target, pose->rotation(), kCameraGlideSeconds)
        .SetEase(Ease::InOutSine)
        .SetId(kCameraTweenId);
}

// Also the way in: InitializeClothesManager calls it to open the shop, which is why it runs
// ActivateClothesSection and the other tab handlers do not.
void ClothesManager::OnShirtsButtonClick() {
    ActivateClothesSection();
    OpenTab(Shirts);
    SetClothesSlots(Shirts);
}

void ClothesManager::OnPantsButtonClick() {
    SetClothesSlots(Pants);
    OpenTab(Pants);
}

void ClothesManager::OnShoesButtonClick() {
    SetClothesSlots(shoes);
    OpenTab(shoes);
}

void ClothesManager::OnHeadButtonClick() {
    SetClothesSlots(Head);
    OpenTab(Head);
}

void ClothesManager::OnEyeWearButtonClick() {
    SetClothesSlots(EyeWear);
    OpenTab(EyeWear);
}

void ClothesManager::OnGlovesButtonClick() {
    SetClothesSlots(Gloves);
    OpenTab(Gloves);
}

void ClothesManager::CloseOptionPop() {
    // Empty until OnBuyClick has made its first offer, so before that there is nothing to turn
    // off.
    if (OptionPopUp* p = optionPop.get()) p->TurnOffUI();
}

void ClothesManager::ClearSlots() {
    for (const auto& s : clothSlots) {
        if (s) Destroy(s->gameObject());
    }
    // The list is emptied at once so that the next tab's slots count from 0 again, as the
    // slotIndex bound into their clicks expects.
    clothSlots.clear();
    if (none) Destroy(none.get());
    none.Reset();
}

void ClothesManager::PlaceSlot(GameObject& slot, int position) const {
    auto* rect = slot.GetComponent<RectTransform>();
    if (!rect) return;
    // Keeps the remainder and division below from dividing by zero when slotColumns is 0 or
    // negative.
    const int columns = std::max(1, slotColumns);
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    // Counts along the row, then down; y is negative because the anchor is the parent's top left
    // corner. With 5 columns and 150 spacing, position 7 is column 2 of row 1, at (300, -150).
    rect->anchoredPosition = {static_cast<float>(position % columns) * slotSpacing.x,
                              -static_cast<float>(position / columns) * slotSpacing.y};
}

void ClothesManager::SetClothesSlots(ClothesTab& tab) {
    for (ClothesTab* t : clothesTabs) SetActive(t->Border, t == &tab);
    CloseOptionPop();
    if (BuyButton) BuyButton->gameObject()->SetActive(false);
    // Set together with clearing currentCloth, so the buy handlers do nothing until an item of
    // this tab has been tapped.
    currentClothTab = &tab;
    currentCloth = nullptr;
    ClearSlots();
    // Takes off an item that was only being previewed in the tab just left.
    WearDefaults();
    int position = 0;
    if (tab.canBeNone && NoneButton && SlotsParent) {
        GameObject* n = Instantiate(NoneButton.get(), SlotsParent.get());
        n->name = NoneButton->name;
        n->SetActive(true);
        PlaceSlot(*n, position++);
        none = n;
        if (auto* b = n->GetComponentInChildren<Button>()) {
            ClothesTab* t = &tab;
            ui::BindClick(b, this, [this, t] { NoneCloth(t); });
        }
        Highlight(n, tab.currentActivateClothIndex == -1);
    }
    if (!Slot || !SlotsParent) {
        Log::Warning("ClothesManager: no slot template or slot parent");
        return;
    }
    // Three counters run here: i is the item's place in the tab, k its place in clothSlots, and
    // position its cell in the layout, which also counts the no-item slot. In a wardrobe with that
    // slot, owning only items 0 and 3, item 3 has i = 3, k = 1 and position = 2.
    std::int32_t k = 0;
    for (std::size_t i = 0; i < tab.Clothes.size(); ++i) {
        Cloth& item = tab.Clothes[i];
        if (isWareDrobe && !item.isPurchased) continue;
        GameObject* clone = Instantiate(Slot->gameObject(), SlotsParent.get());
        // Named by position, so that each slot can be told apart (and pressed by its path).
        clone->name = Slot->gameObject()->name + "_" + std::to_string(k);
        clone->SetActive(true);
        PlaceSlot(*clone, position++);
        // Slot is itself a ClothSlot on the cloned object, so the clone has one too and needs no
        // null check.
        auto* slot = clone->GetComponent<ClothSlot>();
        if (item.isPurchased) slot->SetPurchased();
        slot->SetHighlighted(static_cast<int>(i) == tab.currentActivateClothIndex);
        slot->SetClothesText(item.Name);
        if (slot->MoneyText) slot->MoneyText->text = std::to_string(item.price);
        ClothesTab* t = &tab;
        // The click keeps this pointer into tab.Clothes, so the list must not grow, shrink or be
        // reordered while its slots exist.
        Cloth* c = &item;
        const auto index = static_cast<std::int32_t>(i);
        ui::BindClick(slot->button.get(), this, [this, t, c, index, k] { PreviewCloth(t, c, index, k); });
        clothSlots.emplace_back(slot);
        ++k;
    }
}

void ClothesManager::PreviewCloth(ClothesTab* tab, Cloth* cloth, std::int32_t index, std::int32_t slotIndex) {
    if (!tab || !cloth) return;
    // Hides the worn model too, so that two items of one tab do not show together. The other tabs
    // keep what they show.
    for (Cloth& c : tab->Clothes) SetActive(c.cloth, false);
    // An offer left open for the previous item would buy the new one, since OnPurchaseButtonClick
    // reads currentCloth when it is accepted.
    CloseOptionPop();
    currentCloth = cloth;
    // Both indexes must be stored before OnClothPurchase is called below, as it takes the item
    // from them and not from currentCloth.
    previewIndex = index;
    previewSlotIndex = slotIndex;
    SetActive(cloth->cloth, true);
    Highlight(none.get(), false);
    for (std::size_t s = 0; s < clothSlots.size(); ++s) {
        if (ClothSlot* slot = clothSlots[s].get())
            slot->SetHighlighted(static_cast<std::int32_t>(s) == slotIndex);
    }
    if (!cloth->isPurchased) {
        if (BuyButton) BuyButton->gameObject()->SetActive(true);
    } else {
        if (BuyButton) BuyButton->gameObject()->SetActive(false);
        // An owned item goes on at once, with no popup and no payment.
        OnClothPurchase();
    }
}

void ClothesManager::NoneCloth(ClothesTab* tab) {
    if (!tab) return;
    for (Cloth& c : tab->Clothes) SetActive(c.cloth, false);
    CloseOptionPop();
    const int t = TabIndex(tab);
    // Stored as -1 rather than erased, because a missing entry would bring back the data's default
    // item at the next start.
    if (t >= 0) selectedClothIndexes[t] = -1;
    Highlight(none.get(), true);
    for (const auto& s : clothSlots) {
        if (s) s->SetHighlighted(false);
    }
    tab->currentActivateClothIndex = -1;
    // With no current item OnBuyClick and OnPurchaseButtonClick return early. The item taken off
    // stays owned, as the purchase grid is not touched.
    currentCloth = nullptr;
    if (BuyButton) BuyButton->gameObject()->SetActive(false);
    SaveWorn();
}

// Only makes the offer; no cash moves until the popup's accept runs OnPurchaseButtonClick.
void ClothesManager::OnBuyClick() {
    if (!currentCloth) return;
    OptionPopUp* popUp = OptionPopUp::instance();
    if (!popUp) {
        Log::Warning("ClothesManager: no option popup to buy '{}'", currentCloth->Name);
        return;
    }
    PopInfo info;
    info.middleText = "Buy this Item";
    info.middleTextSize = 130.2f;
    info.shortDescription = currentCloth->Name;
    info.ContinueText = "       " + std::to_string(currentCloth->price);
    info.ContinueTextSize = 65;
    info.DeclineText = "Decline";
    optionPop = popUp;
    popUp->InitializePopUp(
        info, [this] { OnPurchaseButtonClick(); }, nullptr, {}, OptionButtonType::purchase, true);
}

void ClothesManager::OnPurchaseButtonClick() {
    if (!currentCloth) return;
    Currency* currency = Currency::instance();
    if (!currency) {
        Log::Warning("ClothesManager: no Currency, '{}' not bought", currentCloth->Name);
        return;
    }
    // The item is handed over in the callback, which runs once the price has been taken. When the
    // balance does not cover it, the item stays a preview and the buy button stays up.
    currency->RemoveCash(currentCloth->price, [this] { OnClothPurchase(); });
}

void ClothesManager::OnSelectButtonClick() {
    if (currentCloth) OnClothPurchase();
}

// The common end of buying an item and of tapping an owned one, so it must be harmless to repeat
// for an item already owned.
void ClothesManager::OnClothPurchase() {
    ClothesTab* tab = currentClothTab;
    const int t = TabIndex(tab);
    // A null currentClothTab gives t = -1, and that test comes first, so tab is not dereferenced.
    // previewIndex is -1 until the first preview.
    if (t < 0 || previewIndex < 0 || previewIndex >= static_cast<std::int32_t>(tab->Clothes.size())) {
        Log::Warning("ClothesManager: no previewed item to take");
        return;
    }
    Cloth& item = tab->Clothes[static_cast<std::size_t>(previewIndex)];
    item.isPurchased = true;
    tab->currentActivateClothIndex = previewIndex;
    selectedClothIndexes[t] = previewIndex;
    // Only a tab built in code can hold more items than the saved grid has columns.
    auto& row = purchaseClothIndexes[static_cast<std::size_t>(t)];
    // 1 is the value Start tests for. Free items get it too once they are put on.
    if (static_cast<std::size_t>(previewIndex) < row.size()) row[static_cast<std::size_t>(previewIndex)] = 1;
    SaveStore::Get().Save(SaveConst::PurchasedClothes, purchaseClothIndexes);
    SaveWorn();
    if (BuyButton) BuyButton->gameObject()->SetActive(false);
    // Uses the slot's index, not the item's: the two differ in a wardrobe that leaves out unowned
    // items.
    if (previewSlotIndex >= 0 && previewSlotIndex < static_cast<std::int32_t>(clothSlots.size())) {
        if (ClothSlot* slot = clothSlots[static_cast<std::size_t>(previewSlotIndex)].get())
            slot->SetPurchased();
    }
    Log::Info("ClothesManager: wearing {} '{}'", tab->Name, item.Name);
}

void ClothesManager::SaveWorn() {
    // Holds just the tabs that were loaded or changed; a tab without an entry keeps the worn index
    // from its data.
    SaveStore::Get().Save(SaveConst::ClothesList, selectedClothIndexes);
}

std::string ClothesManager::OutfitDescription() const {
    std::string text;
    for (const ClothesTab* tab : clothesTabs) {
        const int worn = tab->currentActivateClothIndex;
        // Covers both -1 and an index past the end of the list; either is written as 'none'.
        const bool has = worn >= 0 && worn < static_cast<int>(tab->Clothes.size());
        if (!text.empty()) text += ", ";
        text += tab->Name + " '" +
                (has ? tab->Clothes[static_cast<std::size_t>(worn)].Name : std::string("none")) + "'";
    }
    return text;
}

std::string ClothesManager::OutfitEventName() const {
    std::string name;
    for (const ClothesTab* tab : clothesTabs) {
        const int worn = tab->currentActivateClothIndex;
        // A bare tab adds neither a name nor an underscore: a shirt and shoes without pants give
        // two pieces joined by one underscore.
        if (worn < 0 || worn >= static_cast<int>(tab->Clothes.size())) continue;
        if (!name.empty()) name += "_";
        name += EventPiece(tab->Name + "_" + tab->Clothes[static_cast<std::size_t>(worn)].EventName);
    }
    return name;
}

void ClothesManager::DeActivateClothesSection() {
    const std::string outfit = OutfitEventName();
    // ClothName remembers the last outfit seen at closing, so closing again in the same clothes
    // logs nothing. Previews do not count, because the name is built from the worn indexes.
    if (outfit != ClothName) {
        ClothName = outfit;
        if (!outfit.empty()) Analytics::LogEvent(outfit);
    }
    if (ClothesTrigger* trigger = currentClothesTrigger.get()) {
        // Undoes ClothesTrigger::OnClick, which switched this parent off when the shop opened.
        if (Transform* parent = trigger->transform()->parent()) parent->gameObject()->SetActive(true);
        // The player may still be standing in the zone, so this keeps OnEnter from making the
        // offer again until OnExit clears it.
        trigger->OnActive = true;
    }
    CloseOptionPop();
    ui::SetVisibleAndInteractable(Controls.get(), true);
    // An item previewed but not bought comes off here and the worn one returns.
    WearDefaults();
    ClearSlots();
    currentCloth = nullptr;
    for (const auto& o : hiddenComponents_) SetActive(o, true);
    hiddenComponents_.clear();
    ui::SetVisibleAndInteractable(ClothesUI.get(), false);
    // Must come before the camera is placed below, or an unfinished glide would go on moving it.
    Tweens::Kill(kCameraTweenId);
    // The third-person camera takes over from the view it left, not from the last tab's pose.
    if (Transform* camera = cameraTarget.get(); camera && open_)
        camera->SetPositionAndRotation(cameraPosition_, cameraRotation_);
    if (CameraController) CameraController->SetEnabled(true);
    if (shaker) shaker->SetEnabled(true);
    // open_ limits this to the first close after an opening; a repeated close would force an
    // outdated input setting on the character.
    if (KitCharacter* c = character_.get(); c && open_) c->UseInput = characterInput_;
    open_ = false;
}

}  // namespace game
