/*
 * Opens the sound output and plays effects, loops and one music track on it. Open hands out a
 * device only once the output is running, and the destructor undoes its steps in reverse. Effects
 * and loops draw on one cache of decoded samples and take whichever mixing channel is free. Loops
 * are known outside by handles that map to channels. The pause flag covers loops and music, so one
 * started during a pause starts paused.
 */
#include "engine/audio/sdl/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace Engine {

namespace {
constexpr int kChannels = 32;
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No sound: {}", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info("No sound: {}", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS) Log::Warning("Sound output is not 16-bit; pitched effects play unpitched");
    Mix_AllocateChannels(kChannels);
    // A frequency of 0 marks an output format the resampler can't read, and Chunk then gives the
    // plain sample for every pitch.
    return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice(format == AUDIO_S16SYS ? frequency : 0, channels));
}

SdlMixerDevice::SdlMixerDevice(int frequency, int channels) : _frequency(frequency), _channels(channels) {}

SdlMixerDevice::~SdlMixerDevice() {
    // Playback stops before the chunks and music are freed, so the mixer is not reading them. The
    // pcm buffers outlive this body, since members are destroyed after it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [key, s] : _samples)
        if (s->chunk) Mix_FreeChunk(s->chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The plain sample, or a copy resampled by 2^(semitones/12) (faster is higher), made on first use.
Mix_Chunk* SdlMixerDevice::Chunk(const std::string& name, const std::string& file, int semitones) {
    if (_missing.contains(name)) return nullptr;
    if (auto it = _samples.find(name); it == _samples.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::Warning("Sound \"{}\" not loaded from {}: {}", name, file, Mix_GetError());
            _missing[name] = true;
            return nullptr;
        }
        auto sample = std::make_unique<Sample>();
        sample->chunk = chunk;
        _samples.emplace(name, std::move(sample));
    }
    Mix_Chunk* base = _samples.at(name)->chunk;
    if (semitones == 0 || _frequency == 0 || _channels <= 0) return base;
    const std::string key = name + "@" + std::to_string(semitones);
    if (auto it = _samples.find(key); it != _samples.end()) return it->second->chunk;

    // Twelve semitones up gives speed 2: 1000 frames become 500, and output frame 3 reads input
    // frame 6. A position of 4.5 mixes frames 4 and 5 half and half.
    const double speed = std::pow(2.0, semitones / 12.0);
    const auto* in = reinterpret_cast<const Sint16*>(base->abuf);
    const size_t inFrames = base->alen / (sizeof(Sint16) * _channels);
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(inFrames / speed));
    auto sample = std::make_unique<Sample>();
    sample->pcm.resize(outFrames * _channels * sizeof(Sint16));
    auto* out = reinterpret_cast<Sint16*>(sample->pcm.data());
    for (size_t f = 0; f < outFrames; ++f) {
        const double at = f * speed;
        const size_t i = std::min(static_cast<size_t>(at), inFrames - 1);
        const size_t j = std::min(i + 1, inFrames - 1);
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < _channels; ++c)
            out[f * _channels + c] = static_cast<Sint16>(in[i * _channels + c] * (1 - t) + in[j * _channels + c] * t);
    }
    // The chunk only points at pcm and doesn't own it, so the Sample must keep both together for
    // as long as the chunk can play.
    sample->chunk = Mix_QuickLoad_RAW(sample->pcm.data(), static_cast<Uint32>(sample->pcm.size()));
    Mix_Chunk* made = sample->chunk;
    _samples.emplace(key, std::move(sample));
    return made;
}

void SdlMixerDevice::PlayEffect(const std::string& name, const std::string& file, float volume, float pitch) {
    // Pitch 2 gives 12 and 0.5 gives -12; 1.02 gives 0.34, which rounds to 0 and plays the plain
    // sample. The clamp bounds how many copies one sound can have.
    const int semitones = std::clamp(static_cast<int>(std::lround(12.0 * std::log2(pitch))), -12, 24);
    Mix_Chunk* chunk = Chunk(name, file, semitones);
    if (!chunk) return;
    // With no channel free the effect is dropped. A channel keeps its last volume, so each start
    // sets its own.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

int SdlMixerDevice::StartLoop(const std::string& name, const std::string& file, float gain) {
    Mix_Chunk* chunk = Chunk(name, file, 0);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, -1);
    if (channel < 0) return -1;
    Mix_Volume(channel, MixVolume(gain));
    if (_paused) Mix_Pause(channel);
    // Handles count up and aren't reused, so a late call with a stopped loop's handle finds
    // nothing instead of changing whatever sound now has that channel.
    const int handle = _nextLoop++;
    _loopChannels[handle] = channel;
    return handle;
}

void SdlMixerDevice::SetLoopGain(int handle, float gain) {
    if (auto it = _loopChannels.find(handle); it != _loopChannels.end()) Mix_Volume(it->second, MixVolume(gain));
}

void SdlMixerDevice::StopLoop(int handle) {
    auto it = _loopChannels.find(handle);
    if (it == _loopChannels.end()) return;
    Mix_HaltChannel(it->second);
    _loopChannels.erase(it);
}

void SdlMixerDevice::PlayMusic(const std::string& name, const std::string& file, float volume) {
    // The old track goes first, so a failed load leaves silence.
    StopMusic();
    _music = Mix_LoadMUS(file.c_str());
    if (!_music) {
        Log::Warning("Music \"{}\" not loaded from {}: {}", name, file, Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(_music, -1);
    if (_paused) Mix_PauseMusic();
}

void SdlMixerDevice::StopMusic() {
    if (!_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(_music);
    _music = nullptr;
}

void SdlMixerDevice::SetPaused(bool paused) {
    _paused = paused;
    // One-shot effects aren't in this map, so they play on to their end during a pause.
    for (auto& [handle, channel] : _loopChannels) {
        if (paused) Mix_Pause(channel);
        else Mix_Resume(channel);
    }
    if (paused) Mix_PauseMusic();
    else Mix_ResumeMusic();
}

}  // namespace Engine
