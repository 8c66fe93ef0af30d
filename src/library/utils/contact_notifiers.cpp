/*
 * Passes physics contacts on to callback lists. In TriggerNotifier each contact goes through
 * Relays first, which joins the one-shot state with the layer mask.
 */
#include "library/utils/contact_notifiers.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "library/utils/scene_object_extension.h"

namespace PebblewickGames::Library::Utils {

bool TriggerNotifier::Relays(Engine::Collider& other) const {
    return !Spent() && PWUtils::Contains(TriggerLayer, other.gameObject().layer());
}

void TriggerNotifier::OnTriggerEnter(Engine::Collider& other) {
    if (!Relays(other)) return;
    OnEnterEvent.Invoke(&other);
    // Set after the callbacks, so Spent() still reads false while they run unless one of them
    // calls OnTrigger. It is set without TriggerOnce too, so switching that on later finds the
    // notifier already spent.
    _triggeredBefore = true;
}

void TriggerNotifier::OnTriggerStay(Engine::Collider& other) {
    if (Relays(other)) OnStayEvent.Invoke(&other);
}

void TriggerNotifier::OnTriggerExit(Engine::Collider& other) {
    if (Relays(other)) OnExitEvent.Invoke(&other);
}

void TriggerNotifier::Fields(Engine::FieldVisitor& v) {
    v("TriggerLayer", TriggerLayer);
    v("TriggerOnce", TriggerOnce);
    v("OnEnterEvent", OnEnterEvent);
    v("OnStayEvent", OnStayEvent);
    v("OnExitEvent", OnExitEvent);
    v("_triggeredBefore", _triggeredBefore);
}

void TriggerNotifier::Methods(Engine::MethodVisitor& m) { m("OnTrigger", [this] { OnTrigger(); }); }

void CollisionNotifier::Fields(Engine::FieldVisitor& v) {
    v("OnEnterEvent", OnEnterEvent);
    v("OnExitEvent", OnExitEvent);
}

}  // namespace PebblewickGames::Library::Utils
