/*
 * Holds the cash balance and keeps the save store in step with it. At the start the stored balance
 * is loaded and announced to listeners. AddCash and RemoveCash then change the balance and save it
 * before they raise OnCashUpdate, so a listener that reads the store finds the new amount.
 */
#include "economy/Currency.h"

#include <algorithm>
#include <limits>

#include "frame/audio/AudioManager.h"
#include "frame/singletons/SaveConst.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/storage/SaveStore.h"

namespace game {

using platform::Log;
using platform::SaveStore;

CD_COMPONENT(Currency);

void Currency::Fields(platform::FieldList<Currency>& f) {
    f("currentCash", &Currency::currentCash);
}

void Currency::Start() {
    StartSequence(LoadCash());
}

// The short wait lets HUD listeners that subscribe before their own first frame get the starting balance.
platform::Sequence Currency::LoadCash() {
    currentCash = GetCash();
    co_await platform::WaitForSeconds{0.1};
    OnCashUpdate.Invoke(currentCash);
}

std::int32_t Currency::GetCash() {
    SaveStore& store = SaveStore::Get();
    // A stored balance replaces currentCash; without one, the component's own value stays as the
    // starting cash.
    if (store.KeyExists(SaveConst::Cash)) currentCash = store.Load(SaveConst::Cash, currentCash);
    return currentCash;
}

void Currency::Save() {
    SaveStore::Get().Save(SaveConst::Cash, currentCash);
}

void Currency::PlayCashSound() {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->PlayCashSound();
    } else {
        Log::Warning("Currency: no AudioManager for the cash sound");
    }
}

void Currency::AddCash(std::int32_t cash) {
    // Wrapping past the largest balance would turn it negative; it stops at the top instead.
    const std::int64_t sum = std::int64_t{currentCash} + cash;
    if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min()) {
        Log::Warning("Currency: balance {} + {} is out of range and was capped", currentCash, cash);
    }
    // Near the top, 2147483000 + 1000 is 2147484000 in 64 bits and is stored as 2147483647.
    currentCash = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    PlayCashSound();
    Save();
    OnCashUpdate.Invoke(currentCash);
}

// The callback runs last, after the payment is saved and announced. With 100 in hand and a price
// of 150, only OnNoCash is raised and the balance stays as it was.
void Currency::RemoveCash(std::int32_t cash, const CurrencyCallBack& callback) {
    if (currentCash < cash) {
        NoCash();
        return;
    }
    if (currentCash <= 0) return;
    currentCash -= cash;
    Save();
    OnCashUpdate.Invoke(currentCash);
    PlayCashSound();
    if (callback) callback();
}

void Currency::NoCash() {
    OnNoCash.Invoke();
}

}  // namespace game
