#pragma once
// Rewarded ads as the game asks for them: a request by placement name and, later, one answer. The
// advertising SDK's flow plugs in behind this; until then (and on desktop and headless runs) the
// stand-in below answers after a short wait, with the result a setting chooses.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace PebblewickGames::Game::Core {

enum class SDKAdsResponseType : int { None = 0, Success = 1, Fail = 2, Skipped = 3 };

using RewardedAdHandler = std::function<void(SDKAdsResponseType)>;

class IAdsService {
public:
    virtual ~IAdsService() = default;
    // Whether a rewarded ad could be shown now (claim buttons are clickable only then).
    virtual bool IsRewardedAdReady() const = 0;
    // Asks for a rewarded ad named `placement` ("rw_..."); `onResult` is called once, on the main
    // thread, never inside this call.
    virtual void RequestRewardedAd(const std::string& placement, RewardedAdHandler onResult) = 0;
};

// The service the game talks to: the one installed last, or nullptr.
class AdsService {
public:
    static IAdsService* Current() { return _current; }
    static void Install(IAdsService* service) { _current = service; }
    static void Uninstall(IAdsService* service) {
        if (_current == service) _current = nullptr;
    }
    // Through the current service; without one the request fails at once (logged).
    static void RequestRewardedAd(const std::string& placement, RewardedAdHandler onResult);

private:
    inline static IAdsService* _current = nullptr;
};

// Answers every request after _answerDelay seconds of real time (ads pause the game clock) with
// _answer. The remote setting "AdsStandIn_Answer" ("success", "failed", "skipped") replaces the
// scene's answer at creation. It installs itself unless a service is installed already.
class StandInAdsService : public Engine::Behaviour, public IAdsService {
public:
    bool IsRewardedAdReady() const override { return true; }
    void RequestRewardedAd(const std::string& placement, RewardedAdHandler onResult) override;

    SDKAdsResponseType Answer() const { return _answer; }
    void SetAnswer(SDKAdsResponseType answer) { _answer = answer; }
    float AnswerDelay() const { return _answerDelay; }
    int PendingCount() const { return static_cast<int>(_pending.size()); }
    const std::vector<std::string>& RequestedPlacements() const { return _requested; }

    static SDKAdsResponseType ParseAnswer(const std::string& text, SDKAdsResponseType fallback);

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Pending {
        float secondsLeft = 0;
        SDKAdsResponseType answer = SDKAdsResponseType::Success;
        RewardedAdHandler onResult;
    };

    SDKAdsResponseType _answer = SDKAdsResponseType::Success;
    float _answerDelay = 1.0f;
    std::vector<Pending> _pending;
    std::vector<std::string> _requested;
};

}  // namespace PebblewickGames::Game::Core
