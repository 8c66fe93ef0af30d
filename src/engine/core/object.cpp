#include "engine/core/object.h"

namespace Engine {

namespace {
unsigned long long g_nextInstanceId = 1;  // main thread only, like every engine object
}

Object::Object() : _token(std::make_shared<LifeToken>()), _instanceId(g_nextInstanceId++) {}

Object::~Object() { _token->alive = false; }

}  // namespace Engine
