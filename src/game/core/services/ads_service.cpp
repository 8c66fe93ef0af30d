#include "game/core/services/ads_service.h"

#include <algorithm>
#include <utility>

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/services/remote_config.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace PebblewickGames::Game::Core {

void AdsService::RequestRewardedAd(const std::string& placement, RewardedAdHandler onResult) {
    if (IAdsService* service = _current) {
        service->RequestRewardedAd(placement, std::move(onResult));
        return;
    }
    Engine::Log::Warning("Ads: no ads service for the rewarded ad {}", placement);
    if (onResult) onResult(SDKAdsResponseType::Fail);
}

SDKAdsResponseType StandInAdsService::ParseAnswer(const std::string& text, SDKAdsResponseType fallback) {
    if (text == "success") return SDKAdsResponseType::Success;
    if (text == "failed") return SDKAdsResponseType::Fail;
    if (text == "skipped") return SDKAdsResponseType::Skipped;
    if (!text.empty()) Engine::Log::Warning("Ads: unknown stand-in answer \"{}\"", text);
    return fallback;
}

void StandInAdsService::Awake() {
    // The managers booted with the splash live on, and a level's own copy of them is removed as it
    // comes in: the service already there stays, or the copy's going would leave none at all.
    if (AdsService::Current()) return;
    _answer = ParseAnswer(RemoteConfig::RemoteConfigGet("AdsStandIn_Answer", ""), _answer);
    // A negative or broken delay would answer at once or never.
    if (!(_answerDelay >= 0)) _answerDelay = 0;
    _answerDelay = std::min(_answerDelay, 30.0f);
    AdsService::Install(this);
    // The stand-in always has an ad to show.
    Library::Utils::EventManager::TriggerEvent(SdkManagerRewardAdAvailabilityEvent{true});
}

void StandInAdsService::OnDestroy() { AdsService::Uninstall(this); }

void StandInAdsService::RequestRewardedAd(const std::string& placement, RewardedAdHandler onResult) {
    Engine::Log::Info("Ads: rewarded ad {} (stand-in answers {})", placement, static_cast<int>(_answer));
    _requested.push_back(placement);
    _pending.push_back({_answerDelay, _answer, std::move(onResult)});
}

void StandInAdsService::Update() {
    if (_pending.empty()) return;
    const float dt = Engine::Time::unscaledDeltaTime();
    // Handlers may ask for another ad: answer from a copy of the due ones.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        it->secondsLeft -= dt;
        if (it->secondsLeft <= 0) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due)
        if (p.onResult) p.onResult(p.answer);
}

void StandInAdsService::Fields(Engine::FieldVisitor& v) {
    v("_answer", _answer);
    v("_answerDelay", _answerDelay);
}

}  // namespace PebblewickGames::Game::Core
