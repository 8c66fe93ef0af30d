#pragma once
// Sound through SDL_mixer: effects decoded once and kept, pitched copies made by resampling (one per
// semitone asked for), loops on channels of their own, the music track streamed.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine {

class SdlMixerDevice final : public AudioDevice {
public:
    // nullptr (with the reason logged) when the machine has no sound output.
    static std::unique_ptr<SdlMixerDevice> Open();
    ~SdlMixerDevice() override;

    void PlayEffect(const std::string& name, const std::string& file, float volume, float pitch) override;
    int StartLoop(const std::string& name, const std::string& file, float gain) override;
    void SetLoopGain(int handle, float gain) override;
    void StopLoop(int handle) override;
    void PlayMusic(const std::string& name, const std::string& file, float volume) override;
    void StopMusic() override;
    void SetPaused(bool paused) override;

private:
    struct Sample {
        Mix_Chunk* chunk = nullptr;
        std::vector<unsigned char> pcm;  // the resampled copies' own data
    };

    SdlMixerDevice(int frequency, int channels);
    Mix_Chunk* Chunk(const std::string& name, const std::string& file, int semitones);

    int _frequency;
    int _channels;
    std::unordered_map<std::string, std::unique_ptr<Sample>> _samples;  // "name" and "name@semitones"
    std::unordered_map<std::string, bool> _missing;                     // reported once each
    std::unordered_map<int, int> _loopChannels;                         // handle -> channel
    int _nextLoop = 1;
    Mix_Music* _music = nullptr;
    bool _paused = false;
};

}  // namespace Engine
