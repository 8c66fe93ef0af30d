#pragma once
// Collectibles: an item lying in the level that grants money or stars on touch (once), and the
// pooled floating text that rises and fades over an amount.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/tween/tween.h"
#include "library/utils/game_types.h"
#include "library/utils/poolable_object.h"

namespace Engine {
class CanvasGroup;
class Collider;
class Text;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class ItemPicker : public Engine::Behaviour {
public:
    int LayerToPick = ~0;  // a layer mask
    Item ItemToPick{ItemType::Gold, 1};
    Engine::Ref<Engine::GameObject> ParticleOnPick;
    glm::vec3 ParticleScale{1.0f};
    bool IsPoolableIfPossible = true;

    bool IsTriggeredBefore() const { return _isTriggeredBefore; }
    void OnTriggerEnter(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    virtual void OnItemPicked() {}

private:
    void PlayEffect();
    bool _isTriggeredBefore = false;
};

class FloatingMoney : public Library::Utils::PoolableObject {
public:
    void StartMoving(const glm::vec3& from, const std::string& text);
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Task IStartMoving();
    Engine::Ref<Engine::Text> _moneyText;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Tween _moveTweener;
    Engine::Tween _fadeTweener;
};

}  // namespace PebblewickGames::Game::Core
