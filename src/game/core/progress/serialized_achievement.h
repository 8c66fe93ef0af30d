#pragma once
// The stored form of the achievement list: one binary object graph per list, in
// "/PWData/Achievements/<list id or Achievements>.achievements" below the data folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/nrbf.h"

namespace PebblewickGames::Game::Core {

struct SerializedAchievement {
    std::string AchievementID;
    bool UnlockedStatus = false;
    double ProgressCurrent = 0;
    bool RewardClaimStatus = false;
    bool operator==(const SerializedAchievement&) const = default;
};

struct SerializedAchievementManager {
    std::vector<SerializedAchievement> Achievements;  // in the order of the game's achievement list

    static constexpr const char* kClassName = "PebblewickGames.Game.Core.SerializedAchievementManager";
    static constexpr const char* kFolderName = "Achievements/";

    Engine::Nrbf::Value ToGraph() const;
    // Absent when the graph is not an achievement list (null entries are skipped).
    static std::optional<SerializedAchievementManager> FromGraph(const Engine::Nrbf::Value& graph);
    static const Engine::Nrbf::Schema& Schema();

    // "<id>.achievements", or "Achievements.achievements" for an empty id.
    static std::string FileNameFor(std::string_view listId);
    bool Save(std::string_view listId) const;
    // Absent when there is no file or it is unreadable (then moved aside with an error logged).
    static std::optional<SerializedAchievementManager> Load(std::string_view listId);
};

}  // namespace PebblewickGames::Game::Core
