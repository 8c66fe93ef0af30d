/*
 * Ties the names of this folder's UI and camera components to their C++ types in the engine's
 * component registry. It holds no state of its own: the caller passes in the registry, and one
 * call adds the whole group.
 */
#include "game/core/ui/game_core_ui_components.h"

#include "engine/core/component_registry.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/ui/arrow_ui.h"
#include "game/core/ui/base_station_ui.h"
#include "game/core/ui/bounce.h"
#include "game/core/ui/button_click_listener.h"
#include "game/core/ui/camera_controller.h"
#include "game/core/ui/camera_focuser.h"
#include "game/core/ui/camera_follow.h"
#include "game/core/ui/continuous_pressed_button_ui.h"
#include "game/core/ui/currency_ui.h"
#include "game/core/ui/face_expression_ui.h"
#include "game/core/ui/floating_texts.h"
#include "game/core/ui/flying_item_icon.h"
#include "game/core/ui/gas_price_ui.h"
#include "game/core/ui/gui_manager.h"
#include "game/core/ui/inflation_warning_ui.h"
#include "game/core/ui/pause_menu.h"
#include "game/core/ui/pointer_down_up_handler.h"
#include "game/core/ui/price_graph_ui.h"
#include "game/core/ui/rewarded_button_ui.h"
#include "game/core/ui/settings_toggle.h"
#include "game/core/ui/ui_pulse.h"

namespace PebblewickGames::Game::Core {

// A new component of this group needs its header included above, since Add is given the complete
// type, and its own line here.
void RegisterGameCoreUIComponents(Engine::ComponentRegistry& registry) {
    // The compiler does not compare the name with the type: a misspelt string still builds, so the
    // two must be kept in step by hand. The headers for the controller and the follow cameras each
    // declare two components, hence two lines for each.
    registry.Add<CameraController>("CameraController");
    registry.Add<CameraManager>("CameraManager");
    registry.Add<CameraFollow>("CameraFollow");
    registry.Add<CameraSmoothFollow>("CameraSmoothFollow");
    registry.Add<CameraFocuser>("CameraFocuser");
    registry.Add<GUIManager>("GUIManager");
    registry.Add<BaseStationUI>("BaseStationUI");
    registry.Add<GasPriceUI>("GasPriceUI");
    registry.Add<FaceExpressionUI>("FaceExpressionUI");
    registry.Add<RewardedButtonUI>("RewardedButtonUI");
    registry.Add<PriceGraphUI>("PriceGraphUI");
    registry.Add<InflationWarningUI>("InflationWarningUI");
    registry.Add<CurrencyUI>("CurrencyUI");
    // Pooled icons are registered in the same way as components that stay in a scene.
    registry.Add<FlyingItemIcon>("FlyingItemIcon");
    registry.Add<UIPulse>("UIPulse");
    registry.Add<ContinuousPressedButtonUI>("ContinuousPressedButtonUI");
    registry.Add<PointerDownUpHandler>("PointerDownUpHandler");
    registry.Add<ButtonClickListener>("ButtonClickListener");
    registry.Add<ActionFeedback>("ActionFeedback");
    registry.Add<Bounce>("Bounce");
    registry.Add<FloatingTexts>("FloatingTexts");
    registry.Add<PauseMenu>("PauseMenu");
    registry.Add<ArrowUI>("ArrowUI");
    registry.Add<SettingsToggle>("SettingsToggle");
}

}  // namespace PebblewickGames::Game::Core
