#pragma once
// Keeps a zone's unlock across restarts for zones that are unlocked by an activator rather than
// bought on a patch: the unlock is stored as the zone's bought record (keyed by ProgressId, as a
// buyable zone's would be), and a zone found bought at load is unlocked at once, without its
// animation.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace PebblewickGames::Game::Core {

class UnlockedZone;

class SavedUnlock : public Engine::Behaviour {
public:
    int ProgressId = 0;

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnZoneUnlocked();

    Engine::Ref<UnlockedZone> _zone;  // default: the zone on this object
    bool _restoring = false;
    int _listener = -1;
};

}  // namespace PebblewickGames::Game::Core
