/*
 * Turns game moments into feedback: a sound played by name, a Bounce on the object involved, a
 * floating text in the gain, spend or fuel colour, or a mix of these. Sounds go straight to the
 * current audio and texts to the FloatingTexts singleton, so the pickup streak is the one thing
 * kept between calls. A null pile, place or zone drops the visual part but not the sound.
 */
#include "game/core/ui/action_feedback.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/ui/bounce.h"
#include "game/core/ui/floating_texts.h"

namespace PebblewickGames::Game::Core {

namespace {
constexpr glm::vec3 kTextLift{0.0f, 1.6f, 0.0f};

void Play(std::string_view sound, Engine::SoundParams params = {}) { Engine::Audio::Current().PlayEffect(sound, params); }

// The sign comes from the caller and the amount loses its own, so -5 with '-' still prints "-5".
// With '+', 12.5 gives "+12.5" and 250.7 gives "+251".
std::string Amount(char sign, double amount) {
    const double a = std::abs(amount);
    // Whole amounts as they are, small ones with a decimal (a fraction of a litre's price).
    return a == std::floor(a) || a >= 100 ? fmt::format("{}{:.0f}", sign, a) : fmt::format("{}{:.1f}", sign, a);
}
}  // namespace

void ActionFeedback::MoneyPicked(glm::vec3 at, double amount) {
    Play(Sounds::MoneyPick, {.volume = 0.8f, .pitch = _streak.Next(Engine::Time::timeAsDouble())});
    FloatingTexts::Instance()->Show(at + kTextLift, Amount('+', amount), kGainColor);
}

void ActionFeedback::PaymentReceived(Engine::Transform* zone, double amount) {
    Play(Sounds::MoneyLand, {.volume = 0.6f});
    // The sound has already played, so a payment without a zone is still heard; the pop and the
    // text need a place.
    if (!zone) return;
    Bounce::Pop(*zone, 0.12f);
    FloatingTexts::Instance()->Show(zone->position() + kTextLift, Amount('+', amount), kGainColor);
}

void ActionFeedback::MoneyPaid(glm::vec3 at, double amount) {
    Play(Sounds::PayTick, {.volume = 0.6f});
    FloatingTexts::Instance()->Show(at + kTextLift, Amount('-', amount), kSpendColor);
}

void ActionFeedback::MoneyLanded(Engine::Transform* pile) {
    Play(Sounds::MoneyLand, {.volume = 0.5f});
    if (pile) Bounce::Pop(*pile, 0.1f);
}

void ActionFeedback::BoxPicked(Engine::Transform* pile) {
    Play(Sounds::BoxPick);
    if (pile) Bounce::Pop(*pile, 0.12f);
}

void ActionFeedback::BoxPut(Engine::Transform* place) {
    Play(Sounds::BoxPut);
    if (place) Bounce::Pop(*place, 0.15f);
}

void ActionFeedback::ZoneActivated(Engine::Transform* zone) {
    Play(Sounds::ZoneActivated);
    if (zone) Bounce::Pop(*zone, 0.2f);
}

void ActionFeedback::TruckArrived(Engine::Transform*) { Play(Sounds::TruckArrive, {.volume = 0.8f}); }

void ActionFeedback::TruckFuelBought(glm::vec3 at, const std::string& label) {
    Play(Sounds::PayTick, {.volume = 0.4f});
    FloatingTexts::Instance()->Show(at + kTextLift, label, kSpendColor);
}

void ActionFeedback::FuelDelivered(glm::vec3 at, float amount) {
    // The negated test also turns away NaN, which a plain amount <= 0 check would let through.
    if (!(amount > 0)) return;
    FloatingTexts::Instance()->Show(at + kTextLift, fmt::format("+{:.0f} L", amount), kFuelColor);
}

void ActionFeedback::Bought(Engine::Transform* zone) {
    Play(Sounds::Bought);
    if (zone) Bounce::Pop(*zone, 0.25f);
}

}  // namespace PebblewickGames::Game::Core
