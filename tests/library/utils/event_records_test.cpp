// The record catalogue: designated initialisers only compile with the members in declaration order,
// so each record below is also a check of its field order. Each travels the bus intact.
#include <map>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "library/utils/control_events.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/library_events.h"

namespace Utils = PebblewickGames::Library::Utils;
namespace Core = PebblewickGames::Game::Core;
namespace Control = PebblewickGames::Library::Control;

namespace {

// Sends event records through the global bus and checks what a listener receives. RoundTrip
// registers a Catch for the record's type, triggers once and returns the copy that arrived; the
// Catch unregisters as it goes out of scope, so one call leaves no listener behind for the next.
// The tests compare fields of that copy, or rely on the delivery check in RoundTrip where there is
// nothing to compare. Some also fix default values and the numbers behind enum members.
template <class T>
struct Catch : Utils::EventListener<T> {
    // The bus is given this object's address, so a Catch has to stay where it was built until its
    // destructor removes it.
    Catch() { Utils::EventManager::AddListener<T>(this); }
    ~Catch() override { Utils::EventManager::RemoveListener<T>(this); }
    void OnPWEvent(T e) override { got = e; }
    // Empty until a record arrives, which tells no delivery apart from the delivery of a default
    // record.
    std::optional<T> got;
};

template <class T>
T RoundTrip(const T& sent) {
    Catch<T> c;
    // The trigger calls listeners before it returns, so got can be read on the next line without
    // waiting.
    Utils::EventManager::TriggerEvent(sent);
    EXPECT_TRUE(c.got.has_value());
    // If nothing arrived, the check above has already failed the test, and the default record lets
    // the remaining checks run instead of reading an empty optional. This requires T to be default
    // constructible.
    return c.got.value_or(T{});
}

TEST(EventRecords, LevelAndCurrencyRecords) {
    auto gained = std::make_shared<std::map<Core::ItemType, double>>();
    (*gained)[Core::ItemType::Gold] = 12.5;
    const auto level = RoundTrip(Core::LevelEvent{.EventType = Core::LevelEventType::Completed, .ItemsGained = gained});
    EXPECT_EQ(level.EventType, Core::LevelEventType::Completed);
    EXPECT_EQ(level.ItemsGained, gained);  // the map is shared, not copied
    // The number is checked as well as the name, so a reordering of the enum that moves Failed
    // does not pass unnoticed.
    EXPECT_EQ(static_cast<int>(Core::LevelEventType::Failed), 5);

    const auto picked = RoundTrip(Core::PickableItemEvent{.PickedItem = {.Type = Core::ItemType::Star, .Quantity = 3},
                                                          .AddItemQuantity = true,
                                                          .QuantityBeforeChange = 1,
                                                          .QuantityAfterChange = 4,
                                                          .Source = "item_picker"});
    EXPECT_EQ(picked.PickedItem.Type, Core::ItemType::Star);
    // The values agree, 1 + 3 = 4, but the bus does no sums: the quantity after the change is
    // whatever the sender put in.
    EXPECT_EQ(picked.QuantityAfterChange, 4);
    EXPECT_EQ(picked.Source, "item_picker");
    // A default item is one Gold, so a sender that leaves out these members means exactly that.
    EXPECT_EQ(Core::Item{}.Type, Core::ItemType::Gold);
    EXPECT_EQ(Core::Item{}.Quantity, 1.0);

    const auto upgrade = RoundTrip(Core::UpgradeEvent{.UpgradeId = 3,
                                                      .Type = Core::UpgradeType::ElectricGasPumpTankCapacity,
                                                      .CostItemType = Core::ItemType::Gold,
                                                      .Cost = 250,
                                                      .Source = "upgrade"});
    // The received value is checked by number, 53, so members inserted ahead of this one in an
    // implicitly numbered enum would show here.
    EXPECT_EQ(static_cast<int>(upgrade.Type), 53);
    EXPECT_EQ(upgrade.Cost, 250u);
}

TEST(EventRecords, StationRecords) {
    // The snapshot's fields come first, then the base prices that only the bus carries.
    const auto price = RoundTrip(Core::StationGasPriceEvent{{.InflationCycleIndex = 2,
                                                             .InflationTime = 1,
                                                             .NewPrice = 2.5f,
                                                             .OldPrice = 2,
                                                             .StationTime = 60,
                                                             .IsGasHoseAttachedBefore = true,
                                                             .IsTruckCalledBefore = false,
                                                             .IsGasTankArrowShownBefore = true,
                                                             .IsPickMoneyTutorialClosedBefore = false,
                                                             .IsGasPriceAutoAdjustEnabled = true,
                                                             .GasPriceAutoAdjustTimePassed = 4,
                                                             .IsCeoTutorialShownBefore = true,
                                                             .IsVIPAtGasPumpAttachHoseShownBefore = false,
                                                             .IsVIPCameraFocusedBefore = true},
                                                            /*NewBasePrice*/ 1.5f,
                                                            /*OldBasePrice*/ 1});
    // NewPrice comes from the base class, filled by the inner braces. Designators cannot name a
    // base or its members, nor be mixed with positional values in the same braces, so the two base
    // prices follow by position and their order matters.
    EXPECT_EQ(price.NewPrice, 2.5f);
    EXPECT_EQ(price.GasPriceAutoAdjustTimePassed, 4);
    EXPECT_TRUE(price.IsVIPCameraFocusedBefore);
    EXPECT_EQ(price.NewBasePrice, 1.5f);
    EXPECT_EQ(price.OldBasePrice, 1);
    EXPECT_TRUE(RoundTrip(Core::StationGasPriceAutoAdjustEvent{.IsAutoAdjust = true}).IsAutoAdjust);
    // The event is built without any field, so the delivery check inside RoundTrip is the whole
    // test.
    RoundTrip(Core::StationInflationStarted{});
    EXPECT_EQ(RoundTrip(Core::StationUIEvent{.Type = Core::StationUIEventType::Closed, .StationUI = nullptr}).Type,
              Core::StationUIEventType::Closed);
    // Null pointers are enough here, because the record only carries the pointer and no real zone,
    // customer or character has to be built.
    EXPECT_FALSE(RoundTrip(Core::BoughtZoneEvent{.BuyableZone = nullptr}).BuyableZone);
    RoundTrip(Core::UnlockedZoneEvent{.Zone = nullptr});
    EXPECT_TRUE(RoundTrip(Core::UnlockedZoneTargetEvent{.Zone = nullptr, .Character = nullptr, .IsTargeted = true}).IsTargeted);
    EXPECT_EQ(RoundTrip(Core::CustomerGasFillEvent{.Customer = nullptr, .FilledAmount = 7.5f}).FilledAmount, 7.5f);
    RoundTrip(Core::CustomerRepairEvent{.Customer = nullptr});
    EXPECT_EQ(RoundTrip(Core::StaffVendingMachineEvent{.BottleCount = 1}).BottleCount, 1);
    EXPECT_TRUE(RoundTrip(Core::EquipItemEvent{.Status = true, .Zone = nullptr}).Status);
}

TEST(EventRecords, FeatureSdkAndTouchRecords) {
    // The next three records carry the same single field; it is the record type that decides which
    // listener is called.
    EXPECT_EQ(RoundTrip(Core::PlayerCustomizationSelectedEvent{.SkinName = "Red"}).SkinName, "Red");
    EXPECT_EQ(RoundTrip(Core::PlayerCustomizationEquippedEvent{.SkinName = "Blue"}).SkinName, "Blue");
    EXPECT_EQ(RoundTrip(Core::PlayerCustomizeSkinBoughtEvent{.SkinName = "Gold"}).SkinName, "Gold");
    EXPECT_TRUE(RoundTrip(Core::TutorialShownEvent{.Viewer = nullptr, .IsShown = true}).IsShown);
    EXPECT_TRUE(RoundTrip(Core::SdkPauseEvent{.IsPaused = true}).IsPaused);
    EXPECT_TRUE(RoundTrip(Core::SdkManagerRewardAdAvailabilityEvent{.CanShow = true}).CanShow);
    EXPECT_TRUE(RoundTrip(Core::SdkAdsBannerEvent{.IsShowing = true}).IsShowing);
    EXPECT_TRUE(RoundTrip(Core::SpecialEditorBuyableZoneEnabledEvent{.IsEnabled = true}).IsEnabled);
    // Built through a constructor and not with designators, so this line does not check member
    // order.
    EXPECT_EQ(RoundTrip(Utils::SceneEvent(Utils::SceneEventType::Unloaded)).EventType, Utils::SceneEventType::Unloaded);
    EXPECT_EQ(static_cast<int>(Utils::SceneEventType::Unloaded), 1);

    EXPECT_TRUE(RoundTrip(Control::TouchEvent{.NewState = true}).NewState);
    EXPECT_EQ(RoundTrip(Control::TouchFirstTapEvent{.SwipeOrigin = {1, 2}}).SwipeOrigin, glm::vec2(1, 2));
    // The length matches the distance from (0,0) to (3,0), but it travels as a separate value;
    // nothing here derives it from the two points.
    EXPECT_EQ(RoundTrip(Control::TouchTapEvent{.Length = 3, .SwipeOrigin = {0, 0}, .SwipeDestination = {3, 0}}).Length, 3);
    EXPECT_EQ(RoundTrip(Control::TouchUpEvent{.Length = 1, .SwipeOrigin = {0, 0}, .SwipeDestination = {0, 1}}).SwipeDestination,
              glm::vec2(0, 1));
    // The values describe one movement: from x = 50 to x = 10 is 40 units towards negative x,
    // hence Left and 180 degrees.
    const auto swipe = RoundTrip(Control::TouchSwipeEvent{.SwipeDirection = Control::SwipeDirections::Left,
                                                          .SwipeAngle = 180,
                                                          .SwipeLength = 40,
                                                          .SwipeOrigin = {50, 0},
                                                          .SwipeDestination = {10, 0}});
    EXPECT_EQ(swipe.SwipeDirection, Control::SwipeDirections::Left);

    // This event is sent by its own Trigger from separate arguments, while RoundTrip sends a
    // finished record, so the listener is set up by hand.
    Catch<Control::PWSwipeEvent> pw;
    // The arguments are direction, angle, length, origin and destination. From y = 10 to y = -2 is
    // 12 units down, at 270 degrees.
    Control::PWSwipeEvent::Trigger(Control::PWPossibleSwipeDirections::Down, 270, 12, {0, 10}, {0, -2});
    // Fatal on purpose: the lines below dereference got, which is undefined for an empty optional.
    ASSERT_TRUE(pw.got.has_value());
    EXPECT_EQ(pw.got->SwipeDirection, Control::PWPossibleSwipeDirections::Down);
    EXPECT_EQ(pw.got->SwipeLength, 12);
    // The shared static record keeps the last swipe after the dispatch, so it can be compared with
    // what was passed to Trigger.
    EXPECT_EQ(Control::PWSwipeEvent::e.SwipeDestination, glm::vec2(0, -2));
}

}  // namespace
