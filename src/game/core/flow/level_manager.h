#pragma once
// The level's life cycle on the bus (Opened, Started, results) and the single entry through which
// currencies are gained or spent and upgrades bought.
#include <map>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "library/utils/game_types.h"
#include "library/utils/singleton.h"

namespace Engine {
class Transform;
}

namespace PebblewickGames::Game::Core {

class LevelManager : public Library::Utils::Singleton<LevelManager> {
public:
    float CompletedScreenDelay = 2;  // real-time seconds between the result and its event
    float FailedScreenDelay = 2;
    Engine::Ref<Engine::Transform> LevelContainer;

    bool IsLevelCompleted() const { return _isLevelCompleted; }
    bool IsLevelSuccess() const { return _isLevelSuccess; }
    bool CanGainItems() const { return _canGainItems; }
    bool CanGainUpgrades() const { return _canGainUpgrades; }
    bool IsLevelActive() const { return _isLevelActive; }

    // The current level number, copied from progress when a level manager is created; survives loads.
    static int LevelIndex;

    void StartLevel();
    void LevelCompleted();
    void LevelFailed();
    void RestartLevel(float delay);
    void LoadNextLevel(float delay);
    void LoadLevelFromProgressLevelId(int id, float delay);

    // quantity is a change; ignored once the level has ended.
    void PickItem(ItemType type, double quantity, const std::string& source);
    // quantity is the new total (negative totals are stored as 0); works after the level ended too.
    void SetItem(ItemType type, double quantity, const std::string& source);
    void SetItem(const Item& item, const std::string& source) { SetItem(item.Type, item.Quantity, source); }
    void GainUpgrade(UpgradeType type, ItemType costItemType, unsigned cost, int upgradeId, const std::string& source);
    double GetPickedItemCountThisLevel(ItemType itemType) const;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadLevel(const std::string& levelName, float loadDelay);
    void SendResult(bool success);
    Engine::Task IResult(bool success, float delay);
    std::shared_ptr<std::map<ItemType, double>> CopyTally() const;

    bool _isLevelCompleted = false;
    bool _isLevelSuccess = false;
    bool _canGainItems = true;
    bool _canGainUpgrades = true;
    bool _isLevelActive = false;
    std::map<ItemType, double> _pickedItemsThisLevel;
};

}  // namespace PebblewickGames::Game::Core
