/*
 * Keeps no state: each handler invokes its list during the engine's own call. Listeners get a
 * const reference to the event the engine passed in, so they cannot change it through that and
 * should copy whatever they need later.
 */
#pragma once
// Forwards an element's pointer down and up to scene-wired callback lists.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/ui/pointer_events.h"

namespace PebblewickGames::Library::Control {

using TouchPointerEvent = Engine::CallbackList<const Engine::PointerEventData&>;

class TouchUIDetection : public Engine::Behaviour,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler {
public:
    TouchPointerEvent OnPointerDownEvent;
    TouchPointerEvent OnPointerUpEvent;

    void OnPointerDown(Engine::PointerEventData& e) override { OnPointerDownEvent.Invoke(e); }
    void OnPointerUp(Engine::PointerEventData& e) override { OnPointerUpEvent.Invoke(e); }
    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace PebblewickGames::Library::Control
