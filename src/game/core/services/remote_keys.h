#pragma once
// Every remote number the game reads, each with the values the game can play with, declared once
// here beside its key. A value outside its range (a negative speed, a zero split count, a huge
// spawn count) is a warning and the reader keeps its scene value, so a slip on the remote console
// never leaves the game unplayable. Keys with {0} are formatted with the zone id or area name.
#include "game/core/services/remote_config.h"

namespace PebblewickGames::Game::Core::RemoteKeys {

using F = RemoteNumber<float>;
using I = RemoteNumber<int>;

inline constexpr float kDay = 86400;
inline constexpr float kHour = 3600;
inline constexpr int kBillion = 1000000000;

// Services and progress.
inline constexpr F FirstInterstitialTime{"Interstitial_FirstInterstitialTime", 0, kDay};
inline constexpr F InterstitialInterval{"Interstitial_InterstitialInterval", 10, kDay};
inline constexpr F InterstitialResetTime{"Interstitial_InterstitialResetTime", 0, kDay};
inline constexpr F RateUsTime{"GameSetting_RateUsTime", 0, kDay};
inline constexpr I PlayerMoneyOnGameStart{"GameSetting_PlayerMoneyOnGameStart", 0, kBillion};
inline constexpr F ProfitOfferShowAfter{"Offer_Profit_ShowOfferAfterDuration", 0, kDay};
inline constexpr F ProfitOfferTimeOut{"Offer_Profit_OfferTimeOut", 1, kHour};
inline constexpr F ProfitOfferActiveDuration{"Offer_Profit_OfferActiveDuration", 1, kDay};
inline constexpr F ProfitOfferAmount{"Offer_Profit_OfferAmount", 0, 1000};
inline constexpr F MoneyClaimDelayTime{"MoneyOfferer_MoneyClaimDelayTime", 0, kHour};

// Player, staff and station.
inline constexpr F PlayerRunSpeed{"GameSetting_PlayerRunSpeed", 0.5f, 30};
inline constexpr F PlayerHoverboardAdditionalSpeed{"GameSetting_PlayerHoverboardAdditionalSpeed", 0, 30};
inline constexpr F StaffStartWorkingBelowGasPercentage{"Staff_GasPump_StartWorkingBelowGasPercentage", 0, 100};
inline constexpr F GasPriceAutoAdjustTime{"GameSetting_GasPriceAutoAdjustTime", 1, kDay};
inline constexpr I CeoSpawnOnStarCountReached{"GameSetting_CeoSpawnOnStarCountReached", 0, 1000000};
inline constexpr I VehicleVIPSpawnOrder{"GameSetting_VehicleVIPSpawnOrder", 0, 1000};
inline constexpr I VehicleVIPSpawnForEveryXPump{"GameSetting_VehicleVIPSpawnForEveryXPump", 1, 1000};
inline constexpr I VehicleVIPSpawnAfterPumpCount{"GameSetting_VehicleVIPSpawnAfterPumpCount", 0, 1000};
inline constexpr F VehicleVIPSpawnDelayAfterInflationTutorial{
    "GameSetting_VehicleVIPStartSpawningVIPAfterInflationTutorialDelay", 0, kHour};
inline constexpr F CustomerInVehicleRunSpeed{"GameSetting_CustomerInVehicleRunSpeed", 0.5f, 30};
inline constexpr F VehicleVIPGasFillWaitTime{"GameSetting_VehicleVIPGasFillWaitTime", 1, kHour};

// Vehicles. A capacity of 0 stays allowed: the vehicle's own correction turns it into its default.
inline constexpr F VehicleStartGasAmount{"GameSetting_VehicleStartGasAmount", 0, 10000};
inline constexpr F VehicleGasCapacity{"GameSetting_VehicleGasCapacity", 0, 10000};
inline constexpr F VehicleVIPStartGasAmount{"GameSetting_VehicleVIPStartGasAmount", 0, 10000};
inline constexpr F VehicleVIPGasCapacity{"GameSetting_VehicleVIPGasCapacity", 0, 10000};
inline constexpr I VehicleVIPGasFillStarReward{"GameSetting_VehicleVIPGasFillStarReward", 0, 1000};

// Zones ({0}: the owning zone's id, or the area's or equip zone's remote name). Pay types are
// further checked against the kinds of payment; -1 means "none given".
inline constexpr I AreaPayType{"{0}_PayType", -1, 3};
inline constexpr I BuyablePayType{"BuyableZone_PayType_Id_{0}", -1, 3};
inline constexpr I BuyableBuyCost{"BuyableZone_BuyCost_Id_{0}", 0, kBillion};
inline constexpr F BuyablePaySpeed{"BuyableZone_BuyPaySpeed_Id_{0}", 1, 1e7f};
// Switches of a buyable zone's own settings ({0}: its id).
inline constexpr std::string_view BuyableIsRewarded{"BuyableZone_IsRewarded_Id_{0}"};
inline constexpr std::string_view BuyableUseOwnPayType{"BuyableZone_UseOwnPayType_Id_{0}"};
inline constexpr std::string_view BuyableUseOwnStarCount{"BuyableZone_UseOwnStarCount_Id_{0}"};
inline constexpr I AreaStarCount{"{0}_StarCount", 0, 1000};
inline constexpr I BuyableRewardStarCount{"BuyableZone_RewardStarCount_Id_{0}", 0, 1000};
inline constexpr F AreaActivateTimer{"{0}_ActivateTimer", 0, kHour};
// Whether an activation timer may open its zone ({0}: the zone's area name; then its id).
inline constexpr std::string_view AreaCanBeActivated{"Staff_General_CanBeActivated_{0}"};
inline constexpr std::string_view BuyableCanBeActivated{"Staff_CanBeActivated_{0}"};
inline constexpr F GasPumpSpeedToVehicle{"GasPumpZone_PumpSpeedToVehicle", 0.01f, 1000};
inline constexpr I AreaMaxMoneySplitCount{"{0}_MaxMoneySplitCount", 1, 100};
inline constexpr F AreaMoneySplitAmount{"{0}_MoneySplitAmount", 0.01f, 1e7f};
inline constexpr I VehicleVIPGasPumpSplitMoneyCountScaler{"GameSetting_VehicleVIPGasPumpSplitMoneyCountScaler", 1, 100};
inline constexpr F VehicleVIPGasPumpMoneyScaler{"GameSetting_VehicleVIPGasPumpMoneyScaler", 0, 1000};
inline constexpr F GasTankStartGasAmount{"GasTank_StartGasAmount_{0}", 0, 1e6f};
inline constexpr F AirZoneMoneyGenerateTime{"AirZone_MoneyGenerateTime", 0.05f, kHour};
inline constexpr F VendingMachineMoneyGenerateTime{"VendingMachineZone_MoneyGenerateTime", 0.05f, kHour};
inline constexpr I VendingMachineItemCountPerBox{"VendingMachineZone_ItemCountPerBox", 1, 1000};
inline constexpr I MoneyZoneAtStartMoneyCount{"MoneyZone_AtStart_MoneyCount", 0, 500};
inline constexpr F MoneyZoneAtStartMoneyAmountForEach{"MoneyZone_AtStart_MoneyAmountForEach", 0, 1e7f};
inline constexpr F GasTruckMoveSpeed{"GameSetting_GasTruckMoveSpeed", 0.5f, 100};
inline constexpr F EquipItemActiveTime{"{0}_EquipItem_ActiveTime", 1, kHour};
inline constexpr F EquipItemRechargeTime{"{0}_EquipItem_RechargeTime", 0, kDay};

}  // namespace PebblewickGames::Game::Core::RemoteKeys
