#pragma once
// The look every reward button shares: usable, with its video icon, while a rewarded ad can be
// shown; greyed out with a loading icon otherwise. It redraws when enabled and whenever the ads'
// availability changes.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class Button;
}

namespace PebblewickGames::Game::Core {

class RewardedButtonUI : public Engine::Behaviour, public Utils::EventListener<SdkManagerRewardAdAvailabilityEvent> {
public:
    virtual void ReDrawUI();
    // Takes the button out of use (a request is under way) until the next redraw.
    void SetClickable(bool clickable);
    bool IsClickable() const;
    Engine::Button* Button() const { return _rewardButton.Get(); }

    void OnPWEvent(SdkManagerRewardAdAvailabilityEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Button> _rewardButton;
    Engine::Ref<Engine::GameObject> _rewardButtonIcon;
    Engine::Ref<Engine::GameObject> _rewardButtonLoadingIcon;
};

}  // namespace PebblewickGames::Game::Core
