/*
 * Keeps the wanted state of the game's sound and mirrors it to an optional device. Requests update
 * the loops, the music name and the history first, and the device is called only if one is set, so
 * one plugged in later can be brought up to date. Once a frame OnLateUpdate recomputes each loop's
 * gain from the listener's distance and then shares out the voices by gain. Starting or stopping a
 * loop shares them out again at once.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Engine {

Audio::Audio() = default;
Audio::~Audio() {
    // The device member is still alive here, because members are destroyed only after the
    // destructor's body has run.
    if (!_device) return;
    for (auto& [id, loop] : _loops)
        if (loop.handle >= 0) _device->StopLoop(loop.handle);
    _device->StopMusic();
}

Audio& Audio::Current() { return Runtime::Current().GetOrAddSystem<Audio>(); }

Audio* Audio::Find() { return Runtime::HasCurrent() ? Runtime::Current().GetSystem<Audio>() : nullptr; }

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    _device = std::move(device);
    if (!_device) return;
    // Catches the new device up with what was requested before it came: voiced loops are started
    // at a fresh gain, then the music, and the pause goes last so that it covers them.
    for (auto& [id, loop] : _loops) {
        loop.gain = GainAt(loop);
        if (loop.voiced) loop.handle = _device->StartLoop(loop.name, FileOf(loop.name), loop.gain);
    }
    if (_musicEnabled && !_music.empty()) _device->PlayMusic(_music, FileOf(_music), _musicVolume);
    if (_paused) _device->SetPaused(true);
}

std::string Audio::FileOf(std::string_view name) const {
    return Runtime::Current().AssetPath("audio/" + std::string(name) + ".ogg").string();
}

void Audio::Record(SoundKind kind, std::string_view name, float volume, float pitch) {
    // Dropping the oldest entry before adding keeps the history at kHeardLimit or below.
    if (_heard.size() >= kHeardLimit) _heard.pop_front();
    _heard.push_back({kind, std::string(name), volume, pitch, Time::timeAsDouble(), Time::frameCount()});
}

void Audio::SetEffectsEnabled(bool on) {
    if (_effectsEnabled == on) return;
    _effectsEnabled = on;
    // Turning effects off makes every gain 0 but keeps the loops, so turning them on again
    // restores them at their current distance.
    for (auto& [id, loop] : _loops) RefreshLoop(loop);
}

void Audio::SetMusicEnabled(bool on) {
    if (_musicEnabled == on) return;
    _musicEnabled = on;
    if (_music.empty()) return;
    if (on) {
        Record(SoundKind::Music, _music, _musicVolume, 1);
        if (_device) _device->PlayMusic(_music, FileOf(_music), _musicVolume);
    } else {
        Record(SoundKind::MusicStop, _music, 0, 1);
        if (_device) _device->StopMusic();
    }
}

void Audio::PlayEffect(std::string_view name, SoundParams params) {
    if (!_effectsEnabled || name.empty()) return;
    const float volume = std::clamp(params.volume, 0.0f, 1.0f);
    const float pitch = std::clamp(params.pitch, 0.25f, 4.0f);
    Record(SoundKind::Effect, name, volume, pitch);
    if (_device) _device->PlayEffect(std::string(name), FileOf(name), volume, pitch);
}

float Audio::GainAt(const Loop& loop) const {
    if (!_effectsEnabled) return 0;
    const float d = glm::length(loop.position - _listener);
    const float near = std::max(loop.params.minDistance, 0.0f);
    // Keeps the fade range above zero when maxDistance is not beyond minDistance, so the division
    // below is never by zero.
    const float far = std::max(loop.params.maxDistance, near + 0.001f);
    // With the default range of 4 to 30, a loop 17 units away gets 1 - 13/26 = 0.5, and a volume
    // of 0.8 then gives a gain of 0.4.
    const float fade = d <= near ? 1.0f : d >= far ? 0.0f : 1.0f - (d - near) / (far - near);
    return std::clamp(loop.params.volume, 0.0f, 1.0f) * fade;
}

void Audio::RefreshLoop(Loop& loop) {
    const float gain = GainAt(loop);
    // An unchanged gain costs no device call. A loop without a voice still stores its new gain,
    // since the ranking reads it.
    if (gain == loop.gain) return;
    loop.gain = gain;
    if (_device && loop.handle >= 0) _device->SetLoopGain(loop.handle, gain);
}

LoopId Audio::StartLoop(std::string_view name, glm::vec3 position, LoopParams params) {
    if (name.empty()) return kNoLoop;
    const LoopId id = _nextLoop++;
    Loop loop{std::string(name), position, params};
    // The gain has to be set before AssignVoices, which ranks by it and may start the loop at that
    // level.
    loop.gain = GainAt(loop);
    Record(SoundKind::LoopStart, name, params.volume, 1);
    _loops.emplace(id, std::move(loop));
    AssignVoices();
    return id;
}

void Audio::MoveLoop(LoopId id, glm::vec3 position) {
    // Only the position changes here; the gain and the voices follow in the next OnLateUpdate.
    // Unknown ids are ignored.
    if (auto it = _loops.find(id); it != _loops.end()) it->second.position = position;
}

void Audio::StopLoop(LoopId id) {
    auto it = _loops.find(id);
    if (it == _loops.end()) return;
    if (_device && it->second.handle >= 0) _device->StopLoop(it->second.handle);
    Record(SoundKind::LoopStop, it->second.name, 0, 1);
    _loops.erase(it);
    // The freed voice can pass to a waiting loop straight away.
    AssignVoices();
}

void Audio::SetVoiced(Loop& loop, bool voiced) {
    if (loop.voiced == voiced) return;
    // The flag is kept even without a device, so SetDevice knows which loops to start.
    loop.voiced = voiced;
    if (!_device) return;
    if (voiced) {
        loop.handle = _device->StartLoop(loop.name, FileOf(loop.name), loop.gain);
    } else if (loop.handle >= 0) {
        _device->StopLoop(loop.handle);
        loop.handle = -1;
    }
}

void Audio::AssignVoices() {
    if (_loops.size() <= static_cast<size_t>(kLoopVoices)) {
        for (auto& [id, loop] : _loops) SetVoiced(loop, true);
        return;
    }
    // The loudest first; among equals the older loop keeps its voice.
    _voiceRanking.clear();
    for (const auto& [id, loop] : _loops) _voiceRanking.emplace_back(loop.gain, id);
    // A full sort is not needed: nth_element puts the last loop to earn a voice at index
    // kLoopVoices - 1, and that entry serves as the cut-off.
    std::nth_element(_voiceRanking.begin(), _voiceRanking.begin() + (kLoopVoices - 1), _voiceRanking.end(),
                     [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    const auto& last = _voiceRanking[kLoopVoices - 1];
    for (auto& [id, loop] : _loops) {
        // Repeats the ranking's order, ties included. If nine loops all have gain 0.5 and ids 1 to
        // 9, the cut-off is (0.5, 8) and loop 9 goes without. Silent loops get no voice in this
        // branch, even when some are left over.
        const bool ranked = loop.gain > last.first || (loop.gain == last.first && id <= last.second);
        SetVoiced(loop, ranked && loop.gain > 0);
    }
}

bool Audio::HasVoice(LoopId id) const {
    auto it = _loops.find(id);
    return it != _loops.end() && it->second.voiced;
}

int Audio::voiceCount() const {
    return static_cast<int>(std::count_if(_loops.begin(), _loops.end(), [](const auto& l) { return l.second.voiced; }));
}

float Audio::LoopGain(LoopId id) const {
    auto it = _loops.find(id);
    return it == _loops.end() ? 0.0f : it->second.gain;
}

void Audio::PlayMusic(std::string_view name, float volume) {
    // Asking for the current track again neither restarts it nor changes its volume.
    if (name == _music) return;
    _music = std::string(name);
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // The name and volume are already stored, so SetMusicEnabled can start this track later.
    if (!_musicEnabled) return;
    if (_music.empty()) {
        if (_device) _device->StopMusic();
        return;
    }
    Record(SoundKind::Music, _music, _musicVolume, 1);
    if (_device) _device->PlayMusic(_music, FileOf(_music), _musicVolume);
}

void Audio::StopMusic() {
    if (_music.empty()) return;
    if (_musicEnabled) Record(SoundKind::MusicStop, _music, 0, 1);
    _music.clear();
    if (_device) _device->StopMusic();
}

void Audio::OnLateUpdate() {
    const bool paused = Time::timeScale() == 0;
    if (paused != _paused) {
        _paused = paused;
        if (_device) _device->SetPaused(paused);
    }
    // Gains are refreshed before voices are assigned, so the ranking uses this frame's positions.
    for (auto& [id, loop] : _loops) RefreshLoop(loop);
    AssignVoices();
}

int Audio::HeardCount(std::string_view name, SoundKind kind) const {
    return static_cast<int>(
        std::count_if(_heard.begin(), _heard.end(), [&](const HeardSound& h) { return h.kind == kind && h.name == name; }));
}

const HeardSound* Audio::LastHeard(std::string_view name) const {
    // Searches from the newest entry back. The pointer refers into the history and is valid until
    // that entry is dropped or the history is cleared.
    for (auto it = _heard.rbegin(); it != _heard.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace Engine
