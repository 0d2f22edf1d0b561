#pragma once
// The game's one currency. Every earning and spending goes through here: the balance is kept in memory,
// saved under "Cash" after every change, and announced through two static events that outlive the scene
// (their listeners remove themselves when disabled).
#include <cstdint>
#include <functional>

#include "frame/singletons/SceneSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"
#include "platform/data/Fields.h"

namespace game {

class Currency : public SceneSingleton<Currency> {
public:
    // What a buyer does once the price has been taken and saved (deliver the goods).
    using CurrencyCallBack = std::function<void()>;

    static void Fields(platform::FieldList<Currency>& f);

    std::int32_t currentCash = 0;  // 0 until loaded

    // The new balance, after every change and once after loading.
    static inline platform::Event<std::int32_t> OnCashUpdate;
    // A spending request the balance does not cover.
    static inline platform::Event<> OnNoCash;

    void Start() override;

    void AddCash(std::int32_t cash);
    void RemoveCash(std::int32_t cash, const CurrencyCallBack& callback = {});
    void NoCash();
    // The stored balance when one exists (and remembered), otherwise the one in memory.
    std::int32_t GetCash();

private:
    platform::Sequence LoadCash();
    void Save();
    void PlayCashSound();
};

}  // namespace game
