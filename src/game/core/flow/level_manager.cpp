/*
 * Drives a level from opening to its result and turns gains, spending and upgrades into bus
 * events. A result takes two steps: LevelCompleted or LevelFailed latches the outcome and sends a
 * Pre event, then IResult waits and sends the final event with a copy of the tally. PickItem and
 * SetItem read the balance from ProgressManager but do not write it; their event carries the
 * totals before and after. Scene changes go through LevelLoadManager.
 */
#include "game/core/flow/level_manager.h"

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/core/flow/level_load_manager.h"
#include "game/core/progress/progress_manager.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace PebblewickGames::Game::Core {

using Library::Utils::EventManager;

// Stays -1 until a LevelManager awakes with a ProgressManager present; an Awake without one keeps
// the last value.
int LevelManager::LevelIndex = -1;

void LevelManager::Fields(Engine::FieldVisitor& v) {
    v("CompletedScreenDelay", CompletedScreenDelay);
    v("FailedScreenDelay", FailedScreenDelay);
    v("LevelContainer", LevelContainer);
}

void LevelManager::Methods(Engine::MethodVisitor& m) {
    m("StartLevel", [this] { StartLevel(); });
    m("LevelCompleted", [this] { LevelCompleted(); });
    m("LevelFailed", [this] { LevelFailed(); });
    m("RestartLevel", [this](float delay) { RestartLevel(delay); });
    m("LoadNextLevel", [this](float delay) { LoadNextLevel(delay); });
}

void LevelManager::Awake() {
    Singleton::Awake();
    if (ProgressManager* progress = ProgressManager::Instance()) LevelIndex = progress->GetCurrentLevelIndex();
}

void LevelManager::Start() { EventManager::TriggerEvent(LevelEvent{LevelEventType::Opened, nullptr}); }

void LevelManager::StartLevel() {
    _isLevelActive = true;
    EventManager::TriggerEvent(LevelEvent{LevelEventType::Started, nullptr});
}

void LevelManager::LevelCompleted() {
    if (_isLevelCompleted) return;
    _isLevelCompleted = true;
    _isLevelSuccess = true;
    Engine::Log::Info("Level Completed!");
    EventManager::TriggerEvent(LevelEvent{LevelEventType::PreCompleted, nullptr});
    StartCoroutine(IResult(true, CompletedScreenDelay));
}

void LevelManager::LevelFailed() {
    // _isLevelCompleted means ended, not won: whichever result comes first sets it and the other
    // is then ignored. _isLevelSuccess tells the two apart.
    if (_isLevelCompleted) return;
    _isLevelCompleted = true;
    _isLevelSuccess = false;
    Engine::Log::Info("Level Failed!");
    EventManager::TriggerEvent(LevelEvent{LevelEventType::PreFailed, nullptr});
    StartCoroutine(IResult(false, FailedScreenDelay));
}

Engine::Task LevelManager::IResult(bool success, float delay) {
    co_await Engine::WaitForSecondsRealtime{delay};  // the result screen waits through pauses
    // Picking stays open during the delay, so items collected after the level was decided still
    // count; it closes just before the tally is copied.
    _canGainItems = false;
    EventManager::TriggerEvent(LevelEvent{success ? LevelEventType::Completed : LevelEventType::Failed, CopyTally()});
    _pickedItemsThisLevel.clear();  // only after the event: its listeners may still ask for the tally
}

// Listeners get their own map, so one that keeps the pointer is not affected when IResult clears
// the tally.
std::shared_ptr<std::map<ItemType, double>> LevelManager::CopyTally() const {
    return std::make_shared<std::map<ItemType, double>>(_pickedItemsThisLevel);
}

void LevelManager::RestartLevel(float delay) {
    Engine::Scene* scene = Engine::SceneManager::Instance().GetActiveScene();
    if (scene) LoadLevel(scene->name(), delay);
}

void LevelManager::LoadNextLevel(float delay) {
    if (ProgressManager* progress = ProgressManager::Instance()) LoadLevel(progress->GetLevelToLoad(), delay);
}

void LevelManager::LoadLevelFromProgressLevelId(int id, float delay) {
    ProgressManager* progress = ProgressManager::Instance();
    const LevelProgress* level = progress ? progress->GetLevelProgressWithLevelId(id) : nullptr;
    if (!level) {
        Engine::Log::Error("Level not exits in Progress with id: {}", id);
        return;
    }
    // A zone change while a load is already running is dropped whole: reporting Completed and storing
    // the new level for a load that never happens would leave progress naming a site never shown.
    LevelLoadManager* loader = LevelLoadManager::Instance();
    if (loader && loader->IsLoading()) return;
    // Copied because event listeners and SetLevel run before the name is used, and the record
    // belongs to progress.
    const std::string name = level->LevelName;
    EventManager::TriggerEvent(LevelEvent{LevelEventType::Completed, CopyTally()});
    // Stored before the load, so that the next scene's LevelManager finds the new level when its
    // Awake reads progress.
    progress->SetLevel(id);
    LoadLevel(name, delay);
}

void LevelManager::LoadLevel(const std::string& levelName, float loadDelay) {
    if (LevelLoadManager* loader = LevelLoadManager::Instance()) loader->LoadLevel(levelName, loadDelay);
}

void LevelManager::PickItem(ItemType type, double quantity, const std::string& source) {
    if (!_canGainItems) return;
    const Item item{type, quantity};
    ProgressManager* progress = ProgressManager::Instance();
    // Without a ProgressManager the balance counts as 0. With a balance of 50, picking 5 adds 5 to
    // the tally and sends 50 and 55.
    const double before = progress ? progress->GetItemQuantity(type) : 0.0;
    _pickedItemsThisLevel[type] += quantity;
    EventManager::TriggerEvent(PickableItemEvent{item, true, before, before + quantity, source});
}

void LevelManager::SetItem(ItemType type, double quantity, const std::string& source) {
    const Item item{type, quantity < 0 ? 0.0 : quantity};
    ProgressManager* progress = ProgressManager::Instance();
    const double before = progress ? progress->GetItemQuantity(type) : 0.0;
    _pickedItemsThisLevel[type] = item.Quantity;
    EventManager::TriggerEvent(PickableItemEvent{item, false, before, item.Quantity, source});
}

// Pays through SetItem, then announces the upgrade: a total of 100 and a cost of 30 send 70 as the
// new total. The caller must make sure the total covers the cost; with 20 and a cost of 30,
// SetItem turns -10 into 0 and the upgrade event still goes out.
void LevelManager::GainUpgrade(UpgradeType type, ItemType costItemType, unsigned cost, int upgradeId,
                               const std::string& source) {
    if (!_canGainUpgrades) return;
    ProgressManager* progress = ProgressManager::Instance();
    const double total = progress ? progress->GetItemQuantity(costItemType) : 0.0;
    SetItem(costItemType, total - cost, source);
    EventManager::TriggerEvent(UpgradeEvent{upgradeId, type, costItemType, cost, source});
}

double LevelManager::GetPickedItemCountThisLevel(ItemType itemType) const {
    // An item with no entry reads as 0 and gets none by being asked for, so it does not turn up in
    // later copies of the tally.
    auto it = _pickedItemsThisLevel.find(itemType);
    return it == _pickedItemsThisLevel.end() ? 0.0 : it->second;
}

}  // namespace PebblewickGames::Game::Core
