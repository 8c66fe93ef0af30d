#pragma once
// Something with a colour or an opacity that tweens may fade: renderer materials, UI images and
// texts, canvas groups. Implemented by components, so a fade dies with its component.
#include <glm/glm.hpp>

namespace Engine {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual glm::vec4 color() const = 0;
    virtual void SetColor(const glm::vec4& rgba) = 0;
};

class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace Engine
