/*
 * Finds the two station panels and their buttons, and turns a request to press one into a tap
 * through UI automation. Find fills the references, the showing queries read them afresh on each
 * call, and Tap joins both with a frame counter shared by the two panels. Until Find has met a
 * panel, its queries answer false and taps on its buttons are refused.
 */
#include "game/bot/bot_panels.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_automation.h"
#include "game/core/ui/gas_price_ui.h"
#include "game/core/zones/free_call_truck_ui.h"

namespace PebblewickGames::Game::Bot {

namespace {
// Frames between two taps: the press and the lift each take one.
constexpr long long kFramesPerTap = 4;

// The first object of that name below `from` (the panels' layouts nest their buttons).
Engine::GameObject* FindBelow(const Engine::Transform& from, std::string_view name) {
    // Depth first: a child's whole subtree is searched before its next sibling, so a deeply nested
    // match in an earlier branch wins over a shallow one in a later branch.
    for (Engine::Transform* child : from.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (Engine::GameObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void BotPanels::Find() {
    // Buttons are looked up only in the call that finds their panel; while the panel reference
    // holds, later calls skip the search.
    if (!_price) {
        _price = Engine::FindObjectOfType<Core::GasPriceUI>(true);
        if (Core::GasPriceUI* panel = _price.Get()) {
            _priceIncrease = FindBelow(panel->transform(), "IncreaseButton");
            _priceDecrease = FindBelow(panel->transform(), "DecreaseButton");
            _priceClose = FindBelow(panel->transform(), "CloseButton");
        }
    }
    if (!_freeCall) {
        _freeCall = Engine::FindObjectOfType<Core::FreeCallTruckUI>(true);
        if (Core::FreeCallTruckUI* panel = _freeCall.Get()) _freeCallClose = FindBelow(panel->transform(), "CloseButton");
    }
}

bool BotPanels::PriceShowing() const {
    const Core::GasPriceUI* panel = _price.Get();
    return panel && panel->IsShowing();
}

bool BotPanels::FreeCallShowing() const {
    const Core::FreeCallTruckUI* panel = _freeCall.Get();
    return panel && panel->IsShowing();
}

bool BotPanels::FreeCallRewardReady() const {
    const Core::FreeCallTruckUI* panel = _freeCall.Get();
    const Engine::Button* button = panel ? panel->RewardButton() : nullptr;
    return button && button->interactable && button->gameObject().activeInHierarchy();
}

bool BotPanels::CanTap() const { return Engine::Time::frameCount() >= _nextTapFrame; }

Engine::GameObject* BotPanels::ButtonObject(PanelButton button) const {
    switch (button) {
        case PanelButton::PriceIncrease: return _priceIncrease.Get();
        case PanelButton::PriceDecrease: return _priceDecrease.Get();
        case PanelButton::PriceClose: return _priceClose.Get();
        // The panel itself hands out this button, so it is asked for each time and not kept by
        // Find.
        case PanelButton::FreeCallReward: {
            const Core::FreeCallTruckUI* panel = _freeCall.Get();
            const Engine::Button* reward = panel ? panel->RewardButton() : nullptr;
            return reward ? &reward->gameObject() : nullptr;
        }
        case PanelButton::FreeCallClose: return _freeCallClose.Get();
    }
    return nullptr;
}

bool BotPanels::Tap(PanelButton button) {
    // A new price panel button must be added here, or Tap would test the free-truck panel for it.
    const bool price = button == PanelButton::PriceIncrease || button == PanelButton::PriceDecrease ||
                       button == PanelButton::PriceClose;
    if (!CanTap() || !(price ? PriceShowing() : FreeCallShowing())) return false;
    Engine::GameObject* object = ButtonObject(button);
    if (!object || !object->activeInHierarchy() || !Engine::UiAutomation::Tap(*object)) return false;
    // Only a tap that went through starts the wait: one at frame 100 blocks 101 to 103 and allows
    // 104. A refused tap may be retried at once.
    _nextTapFrame = Engine::Time::frameCount() + kFramesPerTap;
    return true;
}

}  // namespace PebblewickGames::Game::Bot
