/*
 * Keeps one listener list per record type in a vector indexed by type id, created by the first Add
 * and dropped with its last listener. The header's templates turn a record type into its id and
 * call down here, while dispatch walks the same lists, so removal must respect a walk in progress.
 */
#include "library/utils/event_manager.h"

#include <algorithm>

namespace PebblewickGames::Library::Utils {

// Ids follow the order of first use, so they can differ between runs and must not be stored.
int EventManager::NextTypeId() {
    static int next = 0;
    return next++;
}

size_t EventManager::TotalListenerCount() {
    size_t total = 0;
    for (const auto& list : _subscribersList)
        if (list) total += list->items.size();
    return total;
}

EventManager::ListenerList* EventManager::Find(int type) {
    if (type < 0 || type >= static_cast<int>(_subscribersList.size())) return nullptr;
    return _subscribersList[static_cast<size_t>(type)].get();
}

bool EventManager::SubscriptionExists(int type, const EventListenerBase* receiver) {
    const ListenerList* list = Find(type);
    if (!list) return false;
    return std::find(list->items.begin(), list->items.end(), receiver) != list->items.end();
}

void EventManager::Add(int type, EventListenerBase* listener) {
    // Growing leaves null slots for types not yet added: id 5 on a vector of 2 resizes it to 6,
    // with slots 2 to 4 empty.
    if (type >= static_cast<int>(_subscribersList.size())) _subscribersList.resize(static_cast<size_t>(type) + 1);
    auto& slot = _subscribersList[static_cast<size_t>(type)];
    if (!slot) slot = std::make_unique<ListenerList>();
    // A repeated registration is ignored, so one Remove undoes it.
    if (SubscriptionExists(type, listener)) return;
    slot->items.push_back(listener);
}

void EventManager::Remove(int type, EventListenerBase* listener) {
    ListenerList* list = Find(type);
    if (!list) return;
    auto it = std::find(list->items.begin(), list->items.end(), listener);
    if (it == list->items.end()) return;
    list->items.erase(it);
    if (!list->items.empty()) return;
    auto& slot = _subscribersList[static_cast<size_t>(type)];
    if (list->dispatching > 0) {
        // A dispatch still walks it: hand it over to that dispatch, which frees it when done.
        list->retired = true;
        slot.release();
    } else {
        slot.reset();
    }
}

}  // namespace PebblewickGames::Library::Utils
