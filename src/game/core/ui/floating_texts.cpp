/*
 * Shows short world texts from a pool whose entries count as busy while their motion is active.
 * Show takes an entry, resets its text, colour, place and scale, then starts a new motion that
 * hides the object at its end.
 */
#include "game/core/ui/floating_texts.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/text_mesh.h"

namespace PebblewickGames::Game::Core {

// The pointer leads into _entries, so it holds only until the next call, which may erase or add
// entries.
FloatingTexts::Entry* FloatingTexts::Take() {
    // Entries whose text was destroyed go first, so the pool can refill and no dead text is handed
    // out.
    std::erase_if(_entries, [](const Entry& e) { return !e.text; });
    for (auto& e : _entries)
        if (!e.motion.IsActive()) return &e;
    if (static_cast<int>(_entries.size()) < kPoolSize) {
        auto* go = Engine::GameObject::Create("FloatingText");
        go->transform().SetParent(&transform(), false);
        auto* text = go->AddComponent<Engine::TextMesh>();
        text->SetFaceCamera(true);
        text->SetSize(0.55f);
        _entries.push_back({text});
        return &_entries.back();
    }
    Entry* oldest = &_entries.front();
    for (auto& e : _entries)
        if (e.startedAt < oldest->startedAt) oldest = &e;
    // The old motion must stop, or it would go on moving the text and hide it during its new use.
    oldest->motion.Kill();
    return oldest;
}

void FloatingTexts::Show(glm::vec3 at, std::string text, glm::vec4 color) {
    Entry* e = Take();
    if (!e) return;
    Engine::TextMesh& mesh = *e->text;
    Engine::Transform& t = mesh.transform();
    mesh.SetText(text);
    mesh.SetColor(color);
    mesh.gameObject().SetActive(true);
    t.SetPosition(at);
    t.SetLocalScale(glm::vec3(0.3f));
    // Moved only after SetText has read it.
    _lastText = std::move(text);
    e->startedAt = Engine::Time::timeAsDouble();
    // Pop in, drift up, shrink away; then the text waits hidden for its next use.
    Engine::GameObject* go = &mesh.gameObject();
    // The pop takes 0 to 0.12 s, the rise 0 to 0.9 s and the shrinking 0.7 to 0.9 s; the callback
    // then hides the object.
    Engine::Sequence s = Engine::Tween::Sequence();
    s.Append(Engine::Tween::Scale(t, 1.15f, 0.12f).SetEase(Engine::Ease::OutBack))
        .Join(Engine::Tween::MoveY(t, at.y + kRise, kLifetime).SetEase(Engine::Ease::OutQuad))
        .Insert(kLifetime - 0.2f, Engine::Tween::Scale(t, 0.0f, 0.2f).SetEase(Engine::Ease::InQuad))
        .AppendCallback([go] { go->SetActive(false); });
    s.SetTarget(go);
    e->motion = s;
}

int FloatingTexts::ActiveCount() const {
    int n = 0;
    for (const auto& e : _entries)
        if (e.text && e.motion.IsActive()) ++n;
    return n;
}

}  // namespace PebblewickGames::Game::Core
