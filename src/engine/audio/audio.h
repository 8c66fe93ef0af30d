#pragma once
// The game's sound: one-shot effects by name, looping effects placed in the world (quieter the
// farther they are from the listener, the object the camera follows), and one music track. Sounds
// are files assets/audio/<name>.ogg, made by tools/make_sounds.sh.
//
// The device is pluggable: the desktop plugs in SDL_mixer; without a device nothing is heard, but
// every request is still recorded, so tests (and the headless game) can read what was played.
// While the game clock stands (time scale 0: a pause, an ad) loops and music hold.
// Loops may be many (an engine per car), voices are few: beyond kLoopVoices running loops only the
// loudest kLoopVoices hold a device voice; the others are kept and take one when they come near.
//
// Effect names the game uses (each has a file):
//   "money_pick"      a money note collected; pitch rises along a run of pickups (PickupStreak)
//   "money_land"      a money note landing on a pile
//   "box_pick"        a box (stack item) lands on the carrier's pile
//   "box_put"         a box is put down (drop mat, vending machine)
//   "pay_tick"        one tick of paying into a buy patch
//   "bought"          a buy patch is paid off
//   "zone_activated"  a zone activator's ring is full
//   "ui_tap"          a button is pressed (every Button, unless it names another sound)
//   "car_engine"      loop: a car's engine idling / driving
//   "car_horn"        a car honks
//   "pump_fill"       loop: a pump filling a car or a tank
//   "truck_arrive"    a tanker truck rolls in
// Music: "music_station".
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"

namespace Engine {

struct SoundParams {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; the SDL device rounds it to semitones
};

// How a loop fades with distance from the listener: full volume up to minDistance, silent from
// maxDistance, linear in between.
struct LoopParams {
    float volume = 1;
    float minDistance = 4;
    float maxDistance = 30;
};

enum class SoundKind { Effect, LoopStart, LoopStop, Music, MusicStop };

// One request as the recorder heard it.
struct HeardSound {
    SoundKind kind;
    std::string name;
    float volume;
    float pitch;
    double time;  // game clock
    long long frame;
};

using LoopId = int;
constexpr LoopId kNoLoop = 0;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void PlayEffect(const std::string& name, const std::string& file, float volume, float pitch) = 0;
    // A device handle for the loop, or -1 when it could not start.
    virtual int StartLoop(const std::string& name, const std::string& file, float gain) = 0;
    virtual void SetLoopGain(int handle, float gain) = 0;
    virtual void StopLoop(int handle) = 0;
    virtual void PlayMusic(const std::string& name, const std::string& file, float volume) = 0;
    virtual void StopMusic() = 0;
    // Loops and music hold while paused; one-shots (a button's tap) still play.
    virtual void SetPaused(bool paused) = 0;
};

class Audio : public System {
public:
    static constexpr size_t kHeardLimit = 4096;  // the recorder keeps the latest requests
    static constexpr int kLoopVoices = 8;

    Audio();
    ~Audio() override;
    static Audio& Current();  // the current runtime's
    static Audio* Find();     // the current runtime's if it was made already, else nullptr

    int Order() const override { return 900; }  // after the camera has moved the listener's object
    void OnLateUpdate() override;

    void SetDevice(std::unique_ptr<AudioDevice> device);
    bool hasDevice() const { return _device != nullptr; }

    // Switches, applied at once: effects off silences running loops too; music off stops the
    // track, on starts the chosen one again.
    void SetEffectsEnabled(bool on);
    bool effectsEnabled() const { return _effectsEnabled; }
    void SetMusicEnabled(bool on);
    bool musicEnabled() const { return _musicEnabled; }

    void PlayEffect(std::string_view name, SoundParams params = {});

    LoopId StartLoop(std::string_view name, glm::vec3 position, LoopParams params = {});
    void MoveLoop(LoopId id, glm::vec3 position);
    void StopLoop(LoopId id);
    bool IsLooping(LoopId id) const { return _loops.contains(id); }
    // The loop's volume after distance and the switch (0 for an unknown loop).
    float LoopGain(LoopId id) const;
    int loopCount() const { return static_cast<int>(_loops.size()); }
    // Whether the loop holds one of the voices now; how many do.
    bool HasVoice(LoopId id) const;
    int voiceCount() const;

    void PlayMusic(std::string_view name, float volume = 0.6f);
    void StopMusic();
    const std::string& music() const { return _music; }

    void SetListenerPosition(glm::vec3 position) { _listener = position; }
    glm::vec3 listenerPosition() const { return _listener; }

    // The recorder: requests that would be heard (switched-off sounds are not), oldest first.
    const std::deque<HeardSound>& heard() const { return _heard; }
    int HeardCount(std::string_view name, SoundKind kind = SoundKind::Effect) const;
    const HeardSound* LastHeard(std::string_view name) const;
    void ClearHeard() { _heard.clear(); }

private:
    struct Loop {
        std::string name;
        glm::vec3 position;
        LoopParams params;
        int handle = -1;
        float gain = 0;
        bool voiced = false;
    };

    std::string FileOf(std::string_view name) const;
    void Record(SoundKind kind, std::string_view name, float volume, float pitch);
    float GainAt(const Loop& loop) const;
    void RefreshLoop(Loop& loop);
    // Gives the voices to the loudest loops (all of them while they are few enough).
    void AssignVoices();
    void SetVoiced(Loop& loop, bool voiced);

    std::unique_ptr<AudioDevice> _device;
    bool _effectsEnabled = true;
    bool _musicEnabled = true;
    bool _paused = false;
    std::string _music;
    float _musicVolume = 0.6f;
    glm::vec3 _listener{0.0f};
    std::unordered_map<LoopId, Loop> _loops;
    LoopId _nextLoop = 1;
    std::deque<HeardSound> _heard;
    std::vector<std::pair<float, LoopId>> _voiceRanking;  // kept: no allocation per frame
};

}  // namespace Engine
