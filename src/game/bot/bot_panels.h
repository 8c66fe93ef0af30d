#pragma once
// The station panels the scripted player meets, found once and kept by checked reference: the
// fuel price panel and the free-truck offer. It presses their buttons through the real touch path,
// one tap at a time (a tap shows over the next two frames).
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}

namespace PebblewickGames::Game::Core {
class FreeCallTruckUI;
class GasPriceUI;
}  // namespace PebblewickGames::Game::Core

namespace PebblewickGames::Game::Bot {

enum class PanelButton : int { PriceIncrease, PriceDecrease, PriceClose, FreeCallReward, FreeCallClose };

class BotPanels {
public:
    // Looks for what is still missing (the panels come with the level).
    void Find();
    Core::GasPriceUI* Price() const { return _price.Get(); }
    Core::FreeCallTruckUI* FreeCall() const { return _freeCall.Get(); }
    bool PriceShowing() const;
    bool FreeCallShowing() const;
    // The free-truck button can be pressed (an ad can be shown now).
    bool FreeCallRewardReady() const;
    // Whether a tap may go now: the last one has shown.
    bool CanTap() const;
    // Taps the button when it is there, a tap may go and its panel is open.
    bool Tap(PanelButton button);

private:
    Engine::GameObject* ButtonObject(PanelButton button) const;

    Engine::Ref<Core::GasPriceUI> _price;
    Engine::Ref<Engine::GameObject> _priceIncrease;
    Engine::Ref<Engine::GameObject> _priceDecrease;
    Engine::Ref<Engine::GameObject> _priceClose;
    Engine::Ref<Core::FreeCallTruckUI> _freeCall;
    Engine::Ref<Engine::GameObject> _freeCallClose;
    long long _nextTapFrame = 0;
};

}  // namespace PebblewickGames::Game::Bot
