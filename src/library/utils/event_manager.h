#pragma once
// The typed, synchronous event bus: records go to every listener of their type, in registration order,
// on the caller's (main) thread.
//
//   class GasTank : public Engine::Behaviour, public Utils::EventListener<UpgradeEvent> {
//       void OnEnable() override { Utils::EventRegister::EventStartListening<UpgradeEvent>(this); }
//       void OnDisable() override { Utils::EventRegister::EventStopListening<UpgradeEvent>(this); }
//       void OnPWEvent(UpgradeEvent e) override;
//   };
//   Utils::EventManager::TriggerEvent(UpgradeEvent{...});
//
// Dispatch walks the live list by index, so what listeners do while it runs is part of the contract:
// a listener added meanwhile is called later in the same dispatch; one that removes itself makes the
// next one be skipped this time; removing the last listener retires the list, and a listener added
// after that lands in a fresh list that this dispatch never sees. Dispatches may nest.
#include <cstddef>
#include <memory>
#include <vector>

namespace PebblewickGames::Library::Utils {

// What the bus stores; each EventListener<T> of a class has its own.
class EventListenerBase {
public:
    virtual ~EventListenerBase() = default;
};

template <class T>
class EventListener : public EventListenerBase {
public:
    // The record is a copy of its own: changes are not seen by later listeners.
    virtual void OnPWEvent(T currentEvent) = 0;
};

class EventManager {
public:
    template <class T>
    static void AddListener(EventListener<T>* listener) {
        if (!listener) return;
        Add(TypeId<T>(), listener);
    }

    template <class T>
    static void RemoveListener(EventListener<T>* listener) {
        if (!listener) return;
        Remove(TypeId<T>(), listener);
    }

    template <class T>
    static void TriggerEvent(T newEvent) {
        const int type = TypeId<T>();
        if (type >= static_cast<int>(_subscribersList.size())) return;
        ListenerList* list = _subscribersList[static_cast<size_t>(type)].get();
        if (!list) return;
        DispatchGuard guard(list);
        // The length is re-read before every call: the list may change under us.
        for (size_t i = 0; i < list->items.size(); ++i) {
            static_cast<EventListener<T>*>(list->items[i])->OnPWEvent(newEvent);
        }
    }

    // Whether the record type has a list at all (it goes with its last listener).
    template <class T>
    static bool HasSubscribers() {
        return Find(TypeId<T>()) != nullptr;
    }
    template <class T>
    static size_t ListenerCount() {
        const ListenerList* list = Find(TypeId<T>());
        return list ? list->items.size() : 0;
    }
    // Listeners of every record type together (a long run's leak check).
    static size_t TotalListenerCount();
    template <class T>
    static bool IsListening(const EventListener<T>* listener) {
        return SubscriptionExists(TypeId<T>(), listener);
    }

private:
    struct ListenerList {
        std::vector<EventListenerBase*> items;
        int dispatching = 0;    // dispatches walking this list right now
        bool retired = false;   // removed from the map while walked; the last walker frees it
    };

    struct DispatchGuard {
        explicit DispatchGuard(ListenerList* l) : list(l) { ++list->dispatching; }
        ~DispatchGuard() {
            if (--list->dispatching == 0 && list->retired) delete list;
        }
        DispatchGuard(const DispatchGuard&) = delete;
        DispatchGuard& operator=(const DispatchGuard&) = delete;
        ListenerList* list;
    };

    // A small dense number per record type: the key of the map.
    static int NextTypeId();
    template <class T>
    static int TypeId() {
        static const int id = NextTypeId();
        return id;
    }

    static ListenerList* Find(int type);
    static bool SubscriptionExists(int type, const EventListenerBase* receiver);
    static void Add(int type, EventListenerBase* listener);
    static void Remove(int type, EventListenerBase* listener);

    // Indexed by type id; an empty slot is a type without a key.
    static inline std::vector<std::unique_ptr<ListenerList>> _subscribersList;
};

// The start/stop calls listeners make on themselves.
class EventRegister {
public:
    template <class T>
    using Delegate = void (*)(T eventType);

    template <class T>
    static void EventStartListening(EventListener<T>* caller) {
        EventManager::AddListener<T>(caller);
    }
    template <class T>
    static void EventStopListening(EventListener<T>* caller) {
        EventManager::RemoveListener<T>(caller);
    }
};

}  // namespace PebblewickGames::Library::Utils
