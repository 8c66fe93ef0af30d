#pragma once
// A counter of one currency for screens other than the heads-up display: it shows the balance
// while enabled and punches when that currency changes.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class Text;
}

namespace PebblewickGames::Game::Core {

class CurrencyUI : public Engine::Behaviour, public Utils::EventListener<PickableItemEvent> {
public:
    void UpdateUI(bool animate);
    void OnPWEvent(PickableItemEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    ItemType _currency = ItemType::Gold;
    Engine::Ref<Engine::Text> _currencyText;

private:
    Engine::Tween _itemTweener;
};

}  // namespace PebblewickGames::Game::Core
