#pragma once
// The sun: a directional light along its object's forward, with the ambient light of the sky.
// The first enabled light of the scene lights it; without one a default sun does.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace Engine {

class Light : public Behaviour {
public:
    static Light* main();

    glm::vec3 direction() const;  // the way the light travels, unit length
    const glm::vec4& color() const { return _color; }
    void SetColor(const glm::vec4& c) { _color = c; }
    float intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    // Light from the sky on surfaces facing up; surfaces facing down get the ground's bounce.
    const glm::vec4& ambientColor() const { return _ambientColor; }
    void SetAmbientColor(const glm::vec4& c) { _ambientColor = c; }
    const glm::vec4& groundColor() const { return _groundColor; }
    float ambientIntensity() const { return _ambientIntensity; }
    // Blob shadows lie on the plane y = groundHeight, this dark at most.
    float groundHeight() const { return _groundHeight; }
    float shadowStrength() const { return _shadowStrength; }

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 _color{1.0f, 0.97f, 0.90f, 1.0f};
    float _intensity = 0.85f;
    glm::vec4 _ambientColor{0.62f, 0.72f, 0.85f, 1.0f};
    glm::vec4 _groundColor{0.55f, 0.50f, 0.42f, 1.0f};
    float _ambientIntensity = 0.55f;
    float _groundHeight = 0.0f;
    float _shadowStrength = 0.35f;
};

}  // namespace Engine
