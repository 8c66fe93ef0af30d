/*
 * Registers the touch-control component classes with the engine's component registry, each under a
 * string that matches its class name, so that the registry holds a name for each type.
 */
#include "library/control/library_control_components.h"

#include "engine/core/component_registry.h"
#include "library/control/pw_swipe_zone.h"
#include "library/control/pw_touch_axis.h"
#include "library/control/pw_touch_button.h"
#include "library/control/pw_touch_controls.h"
#include "library/control/pw_touch_dynamic_joystick.h"
#include "library/control/pw_touch_following_joystick.h"
#include "library/control/pw_touch_joystick.h"
#include "library/control/touch_controller.h"
#include "library/control/touch_ui_controller.h"
#include "library/control/touch_ui_detection.h"

namespace PebblewickGames::Library::Control {

// The name string is separate from the template argument: renaming a class leaves its registered
// name as it was until the string is edited too. A new control of this library needs its own line
// here to be registered by this call.
void RegisterLibraryControlComponents(Engine::ComponentRegistry& registry) {
    registry.Add<TouchUIController>("TouchUIController");
    registry.Add<TouchUIDetection>("TouchUIDetection");
    registry.Add<TouchController>("TouchController");
    registry.Add<PWTouchJoystick>("PWTouchJoystick");
    registry.Add<PWTouchFollowingJoystick>("PWTouchFollowingJoystick");
    registry.Add<PWTouchDynamicJoystick>("PWTouchDynamicJoystick");
    registry.Add<PWTouchButton>("PWTouchButton");
    registry.Add<PWTouchAxis>("PWTouchAxis");
    registry.Add<PWTouchControls>("PWTouchControls");
    registry.Add<PWSwipeZone>("PWSwipeZone");
}

}  // namespace PebblewickGames::Library::Control
