/*
 * Handles the touch that collects an item and the floating text that shows an amount. A pickup
 * checks the layer, grants the item through the level manager, plays one effect and destroys its
 * object. The text runs on its own as a coroutine that moves it, fades it and finally calls
 * Destroy.
 */
#include "game/core/characters/item_picker.h"

#include "engine/core/field_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/flow/level_manager.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/simple_object_pooler.h"

namespace PebblewickGames::Game::Core {

void ItemPicker::OnTriggerEnter(Engine::Collider& other) {
    if (_isTriggeredBefore) return;
    const int layer = other.gameObject().layer();
    // The range test comes first because shifting a 32-bit int by a negative count or by more than
    // 31 is undefined. A mask of 8 accepts only layer 3; the default ~0 accepts all 32.
    if (layer < 0 || layer > 31 || (LayerToPick & (1 << layer)) == 0) return;
    // Set before the grant, so a second collider touching the same item gets nothing.
    _isTriggeredBefore = true;
    if (auto* level = LevelManager::Instance()) level->PickItem(ItemToPick.Type, ItemToPick.Quantity, "item_picker");
    PlayEffect();
    OnItemPicked();
    Engine::Destroy(&gameObject());
}

void ItemPicker::PlayEffect() {
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    auto* shared = Library::Utils::LevelSharedManager::InstanceIfExists();
    // The shared pool serves gold only. If the pool is missing or hands out nothing, control falls
    // through to ParticleOnPick, so at most one effect plays.
    if (IsPoolableIfPossible && ItemToPick.Type == ItemType::Gold && shared) {
        if (shared->GoldItemParticlePooler) {
            if (auto* particle = shared->GoldItemParticlePooler->GetPooledObject()) {
                particle->transform().SetPositionAndRotation(position, rotation);
                particle->transform().SetLocalScale(ParticleScale);
                particle->gameObject().SetActive(true);
                particle->Execute();
                return;
            }
        }
    }
    if (ParticleOnPick) {
        Engine::GameObject* copy = Engine::Instantiate(*ParticleOnPick);
        copy->transform().SetPositionAndRotation(position, rotation);
        copy->transform().SetLocalScale(ParticleScale);
    }
}

void ItemPicker::Fields(Engine::FieldVisitor& v) {
    v("LayerToPick", LayerToPick);
    v("ItemToPick.Type", ItemToPick.Type);
    v("ItemToPick.Quantity", ItemToPick.Quantity);
    v("ParticleOnPick", ParticleOnPick);
    v("ParticleScale", ParticleScale);
    v("IsPoolableIfPossible", IsPoolableIfPossible);
}

// ---- FloatingMoney ----

void FloatingMoney::StartMoving(const glm::vec3& from, const std::string& text) {
    // The object is reused, so tweens left from an earlier run must not go on moving or fading the
    // new text.
    if (_moveTweener.IsActive()) _moveTweener.Kill();
    if (_fadeTweener.IsActive()) _fadeTweener.Kill();
    transform().SetPosition(from);
    if (_moneyText) _moneyText->text = text;
    // An earlier fade leaves alpha at 0.
    if (_canvasGroup) _canvasGroup->alpha = 1;
    StartCoroutine(IStartMoving());
}

Engine::Task FloatingMoney::IStartMoving() {
    // Rises 3 units along its own up axis in 0.5 s. The fade starts at 0.35 s, overlaps the last
    // 0.15 s of the rise and ends at 0.85 s; Destroy follows at 1.35 s.
    _moveTweener = Engine::Tween::Move(transform(), transform().position() + 3.0f * transform().up(), 0.5f);
    co_await Engine::WaitForSeconds{0.35f};
    if (_canvasGroup) {
        // The lambdas hold their own Ref instead of this, and test it on each call in case the
        // group is gone.
        Engine::Ref<Engine::CanvasGroup> group = _canvasGroup;
        _fadeTweener = Engine::Tween::Float([group] { return group ? group->alpha : 0.0f; },
                                            [group](float a) {
                                                if (group) group->alpha = a;
                                            },
                                            0.0f, 0.5f)
                           .SetTarget(group.Get());
    }
    co_await Engine::WaitForSeconds{1.0f};
    Destroy();
}

void FloatingMoney::Fields(Engine::FieldVisitor& v) {
    PoolableObject::Fields(v);
    v("_moneyText", _moneyText);
    v("_canvasGroup", _canvasGroup);
}

}  // namespace PebblewickGames::Game::Core
