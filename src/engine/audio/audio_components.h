#pragma once
// Scene pieces of the sound: the listener (put it on the object the camera follows) and a looping
// sound that sits on an object and follows it (a pump, a car's engine).
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"

namespace Engine {

class ComponentRegistry;

// Loops are heard from this object's position; with none, from the world's origin.
class AudioListener : public Behaviour {
protected:
    void OnEnable() override;
    void LateUpdate() override;
};

// Plays its loop while enabled (when _playOnEnable) or between Play and Stop, placed at this object.
class LoopingSound : public Behaviour {
public:
    void Play();
    void Stop();
    bool IsPlaying() const { return _loop != kNoLoop; }
    LoopId loop() const { return _loop; }

    void Fields(FieldVisitor& v) override;
    void Methods(MethodVisitor& m) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::string _sound;
    bool _playOnEnable = true;
    float _volume = 1;
    float _minDistance = 4;
    float _maxDistance = 30;
    LoopId _loop = kNoLoop;
};

void RegisterEngineAudioComponents(ComponentRegistry& registry);

}  // namespace Engine
