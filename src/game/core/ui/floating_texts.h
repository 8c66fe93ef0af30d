#pragma once
// Short texts that pop up in the world over an action ("+10" over a collected note, "-5" over a
// patch being paid) and drift up and shrink away. A small pool of world texts, made on demand;
// when every text is busy the oldest is taken over.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "library/utils/singleton.h"

namespace Engine {
class TextMesh;
}

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

class FloatingTexts : public Utils::Singleton<FloatingTexts> {
public:
    static constexpr int kPoolSize = 16;
    static constexpr float kRise = 2.2f;
    static constexpr float kLifetime = 0.9f;

    void Show(glm::vec3 at, std::string text, glm::vec4 color);
    // Texts on their way now, and the latest one shown (for tests and the bot).
    int ActiveCount() const;
    const std::string& LastText() const { return _lastText; }

private:
    struct Entry {
        Engine::Ref<Engine::TextMesh> text;
        Engine::Sequence motion;
        double startedAt = 0;
    };
    Entry* Take();

    std::vector<Entry> _entries;
    std::string _lastText;
};

}  // namespace PebblewickGames::Game::Core
