#pragma once
// Helper operations on scene objects, layers, collections and interface rectangles.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "library/utils/pw_maths.h"

namespace PebblewickGames::Library::Utils {

class SceneObjectExtension {
public:
    // The first T on an ancestor of obj, starting at its parent (obj itself is not looked at).
    template <class T>
    static T* GetComponentInParentRecursive(const Engine::Transform& obj) {
        for (const Engine::Transform* t = obj.parent(); t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // Clears lst, then adds val num times (nothing for num <= 0).
    template <class Collection, class T>
    static void Fill(Collection& lst, const T& val, int num) {
        lst.clear();
        for (int i = 0; i < num; ++i) lst.insert(lst.end(), val);
    }
    template <class Collection>
    static void Fill(Collection& lst, int num) {
        Fill(lst, typename Collection::value_type{}, num);
    }

    // True with the element when 0 <= index < size; false with T's default value otherwise.
    template <class T>
    static bool TryGetElement(const std::vector<T>& list, int index, T& element) {
        if (index >= 0 && index < static_cast<int>(list.size())) {
            element = list[static_cast<size_t>(index)];
            return true;
        }
        element = T{};
        return false;
    }
};

class SceneObjectExtensions {
public:
    // The first T on obj; looking it up creates no list.
    template <class T>
    static T* GetComponentNoAlloc(const Engine::GameObject& obj) {
        return obj.GetComponent<T>();
    }
};

class PWUtils {
public:
    // The layer of parent and, with includeChildren, of everything below it (inactive objects too).
    static void SetLayer(Engine::GameObject& parent, int layer, bool includeChildren);
    static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
};

// Rectangles of interface elements; any element type with GetWorldCorners() (bottom-left, top-left,
// top-right, bottom-right), rect().size and transform().lossyScale() serves, and any camera with
// WorldToScreenPoint.
class UIExtension {
public:
    template <class RectTransformT>
    static Rect GetWorldRect(const RectTransformT& rectTransform) {
        const auto corners = rectTransform.GetWorldCorners();
        const glm::vec3 scale = rectTransform.transform().lossyScale();
        const auto size = rectTransform.rect().size;
        return Rect{corners[0].x, corners[0].y, size.x * scale.x, size.y * scale.y};
    }

    template <class RectTransformT, class CameraT>
    static Rect GetUIRect(const RectTransformT& rectTransform, const CameraT& cam) {
        const auto corners = rectTransform.GetWorldCorners();
        const glm::vec3 min = cam.WorldToScreenPoint(corners[0]);
        const glm::vec3 max = cam.WorldToScreenPoint(corners[2]);
        return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
    }
};

}  // namespace PebblewickGames::Library::Utils
