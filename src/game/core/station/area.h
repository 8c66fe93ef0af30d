#pragma once
// A named region of the level that the player can be in; its names label analytics and rewarded-ad
// requests per station area. The trigger volume reacts to the player only.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/live_instances.h"

namespace Engine {
class Collider;
}

namespace PebblewickGames::Game::Core {

class Area : public Engine::Behaviour {
public:
    // Kept in a registry: the scripted player waits by the first area when it has nothing to do.
    Area() { Engine::LiveInstances<Area>::Add(this); }
    ~Area() override { Engine::LiveInstances<Area>::Remove(this); }

    const std::string& AreaName() const { return _areaName; }
    const std::string& AreaRemoteName() const { return _areaRemoteName; }
    int LevelId() const { return _levelId; }
    const std::string& LevelName() const { return _levelName; }
    int AreaIdInGroup() const { return _areaIdInGroup; }

    // "{area}_{id}", "{level}_{id}" and "{level}_{area}_{id}".
    std::string GetAreaNameWithId() const;
    std::string GetLevelNameWithId() const;
    std::string GetAreaNameInLevel() const;

    void Register();
    void OnAreaTriggerEntered(Engine::Collider& collider);
    void OnAreaTriggerStayed(Engine::Collider&) {}
    void OnAreaTriggerExited(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override { Register(); }

private:
    std::string _levelName = "gas_station_1";
    int _levelId = -1;
    std::string _areaName = "default";
    int _areaIdInGroup = -1;
    std::string _areaRemoteName = "Zone_";
};

}  // namespace PebblewickGames::Game::Core
