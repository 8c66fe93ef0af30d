#pragma once
// The base of every station panel (price, upgrades, hiring, offers). A panel shows or hides its
// container and says so on the bus; while one is shown the player stands still (the player keeps
// the last panel state it heard). A tutorial coming up closes an open panel.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class CanvasGroup;
}

namespace PebblewickGames::Game::Core {

class BaseStationUI : public Engine::Behaviour, public Utils::EventListener<TutorialShownEvent> {
public:
    bool IsShowing() const { return _isShowing; }

    virtual void ShowUI(bool status);
    virtual void OnCloseButtonClicked() { ShowUI(false); }
    void OnPWEvent(TutorialShownEvent e) override;

    // Seconds of real time the panel has been open (0 while closed).
    float SecondsOpen() const;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnShown();
    virtual void OnClosed();

    std::string _viewName;
    Engine::Ref<Engine::CanvasGroup> _container;
    float _lastOpenedTime = 0;

private:
    bool _isShowing = false;
};

}  // namespace PebblewickGames::Game::Core
