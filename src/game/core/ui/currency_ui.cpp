/*
 * Shows one currency's balance as a whole number, read afresh from the progress manager at each
 * update and not summed from events. Events for other currencies are ignored.
 */
#include "game/core/ui/currency_ui.h"

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/ui/hud_texts.h"

namespace PebblewickGames::Game::Core {

using Utils::EventRegister;

void CurrencyUI::OnEnable() {
    EventRegister::EventStartListening<PickableItemEvent>(this);
    // Changes made while disabled were not heard, so the text is brought up to date here, without
    // a punch.
    UpdateUI(false);
}

void CurrencyUI::OnDisable() { EventRegister::EventStopListening<PickableItemEvent>(this); }

void CurrencyUI::OnPWEvent(PickableItemEvent e) {
    if (e.PickedItem.Type == _currency) UpdateUI(true);
}

void CurrencyUI::UpdateUI(bool animate) {
    if (!_currencyText) return;
    ProgressManager* progress = ProgressManager::Instance();
    _currencyText->text = WholeNumberText(progress ? progress->GetItemQuantity(_currency) : 0);
    // Finishes a running punch first, so quick pickups do not start from a half-scaled text and
    // build up.
    if (_itemTweener.IsActive()) _itemTweener.Complete();
    if (animate) _itemTweener = Engine::Tween::PunchScale(_currencyText->transform(), glm::vec3(0.2f), 0.4f, 10, 1);
}

void CurrencyUI::Fields(Engine::FieldVisitor& v) {
    v("_currency", _currency);
    v("_currencyText", _currencyText);
}

}  // namespace PebblewickGames::Game::Core
