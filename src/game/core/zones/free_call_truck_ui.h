#pragma once
// The panel that offers a free tanker truck for a rewarded ad (opened when the player stands on
// the paid call pad without money). Its button asks the tank zone for the free call and closes the
// panel; it can be pressed only while an ad can be shown, and shows a loading icon otherwise.
#include "engine/core/object.h"
#include "game/core/ui/base_station_ui.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class GasTankZone;

class FreeCallTruckUI : public BaseStationUI, public Utils::EventListener<SdkManagerRewardAdAvailabilityEvent> {
public:
    using BaseStationUI::ShowUI;
    virtual void ShowUI(bool status, GasTankZone* gasTankZone);
    GasTankZone* Zone() const { return _gasTankZone.Get(); }
    Engine::Button* RewardButton() const { return _rewardButton.Get(); }
    // Wired to the reward button.
    virtual void OnRewardButtonClicked();

    void OnPWEvent(SdkManagerRewardAdAvailabilityEvent e) override;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnShown() override;
    void OnClosed() override;

private:
    void RefreshRewardButton();

    Engine::Ref<Engine::Button> _rewardButton;
    Engine::Ref<Engine::GameObject> _rewardButtonIcon;
    Engine::Ref<Engine::GameObject> _rewardButtonLoadingIcon;
    Engine::Ref<GasTankZone> _gasTankZone;
    bool _canShowRewarded = false;
};

}  // namespace PebblewickGames::Game::Core
