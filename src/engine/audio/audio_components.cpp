/*
 * Ties scene objects to the sound system: one component reports its object's position as the point
 * of hearing, the other holds one loop there. The loop id is the shared state: Play fills it,
 * LateUpdate moves the loop by it, and Stop clears it. Enabling may start the loop and disabling
 * stops it.
 */
#include "engine/audio/audio_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/core/transform.h"

namespace Engine {

void AudioListener::OnEnable() { Audio::Current().SetListenerPosition(transform().position()); }

void AudioListener::LateUpdate() { Audio::Current().SetListenerPosition(transform().position()); }

void LoopingSound::Play() {
    if (_loop != kNoLoop) return;
    _loop = Audio::Current().StartLoop(_sound, transform().position(), {_volume, _minDistance, _maxDistance});
}

void LoopingSound::Stop() {
    if (_loop == kNoLoop) return;
    // Find, unlike Current, is tested for null here, and the id is cleared either way, so
    // IsPlaying turns false.
    if (Audio* audio = Audio::Find()) audio->StopLoop(_loop);
    _loop = kNoLoop;
}

void LoopingSound::OnEnable() {
    if (_playOnEnable) Play();
}

void LoopingSound::OnDisable() { Stop(); }

void LoopingSound::LateUpdate() {
    if (_loop != kNoLoop) Audio::Current().MoveLoop(_loop, transform().position());
}

void LoopingSound::Fields(FieldVisitor& v) {
    v("_sound", _sound);
    v("_playOnEnable", _playOnEnable);
    v("_volume", _volume);
    v("_minDistance", _minDistance);
    v("_maxDistance", _maxDistance);
}

void LoopingSound::Methods(MethodVisitor& m) {
    m("Play", [this] { Play(); });
    m("Stop", [this] { Stop(); });
}

void RegisterEngineAudioComponents(ComponentRegistry& registry) {
    registry.Add<AudioListener>("AudioListener");
    registry.Add<LoopingSound>("LoopingSound");
}

}  // namespace Engine
