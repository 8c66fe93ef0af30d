/*
 * Converts an achievement list to and from a binary object graph and leaves the file work to
 * SaveLoadManager. Save builds the graph with ToGraph and writes it; Load reads a graph against
 * Schema and hands it to FromGraph, which refuses one of another shape. Member names are spelled
 * out separately in Schema, ToGraph and FromGraph, and types in the first two, so a change to an
 * entry has to be made in each of them.
 */
#include "game/core/progress/serialized_achievement.h"

#include "engine/core/log.h"
#include "game/core/progress/save_load_manager.h"

namespace PebblewickGames::Game::Core {

namespace {
using namespace Engine::Nrbf;
constexpr const char* kAchievementClass = "PebblewickGames.Game.Core.SerializedAchievement";
const std::string kArrayClass = std::string(kAchievementClass) + "[]";
}  // namespace

const Schema& SerializedAchievementManager::Schema() {
    // Built once, on the first call, so kArrayClass only has to be initialised by then.
    static const Engine::Nrbf::Schema schema = {
        {kClassName, {{"Achievements", MemberType::Class(kArrayClass)}}},
        {kAchievementClass,
         {{"AchievementID", MemberType::String()},
          {"UnlockedStatus", MemberType::Of(PrimitiveType::Boolean)},
          {"ProgressCurrent", MemberType::Of(PrimitiveType::Double)},
          {"RewardClaimStatus", MemberType::Of(PrimitiveType::Boolean)}}},
    };
    return schema;
}

Value SerializedAchievementManager::ToGraph() const {
    // The array is tagged with its element class, while the root member holding it is declared
    // with the array class, the same name plus "[]".
    Value list = Value::Array(MemberType::Class(kAchievementClass));
    list.items.reserve(Achievements.size());
    for (const auto& a : Achievements) {
        Value e = Value::Object(kAchievementClass);
        e.Add("AchievementID", MemberType::String(), Value::Str(a.AchievementID));
        e.Add("UnlockedStatus", MemberType::Of(PrimitiveType::Boolean), Value::Bool(a.UnlockedStatus));
        e.Add("ProgressCurrent", MemberType::Of(PrimitiveType::Double), Value::Double(a.ProgressCurrent));
        e.Add("RewardClaimStatus", MemberType::Of(PrimitiveType::Boolean), Value::Bool(a.RewardClaimStatus));
        list.items.push_back(std::move(e));
    }
    Value root = Value::Object(kClassName);
    root.Add("Achievements", MemberType::Class(kArrayClass), std::move(list));
    return root;
}

std::optional<SerializedAchievementManager> SerializedAchievementManager::FromGraph(const Value& graph) {
    if (graph.kind != Value::Kind::Class || graph.className != kClassName) return std::nullopt;
    const Value* list = graph.Member("Achievements");
    if (!list) return std::nullopt;
    SerializedAchievementManager m;
    // A null list is a valid empty one; a missing member or another kind of value is a failure.
    if (list->kind == Value::Kind::Null) return m;
    if (list->kind != Value::Kind::Array) return std::nullopt;
    for (const Value& e : list->items) {
        if (e.kind != Value::Kind::Class) continue;  // a null entry holds nothing to restore
        const Value* id = e.Member("AchievementID");
        const Value* unlocked = e.Member("UnlockedStatus");
        const Value* progress = e.Member("ProgressCurrent");
        const Value* claimed = e.Member("RewardClaimStatus");
        // One entry without all four members rejects the whole list, so a caller never gets a
        // partly restored one.
        if (!id || !unlocked || !progress || !claimed) return std::nullopt;
        m.Achievements.push_back({id->text, unlocked->boolean, progress->number, claimed->boolean});
    }
    return m;
}

std::string SerializedAchievementManager::FileNameFor(std::string_view listId) {
    return std::string(listId.empty() ? std::string_view("Achievements") : listId) + ".achievements";
}

bool SerializedAchievementManager::Save(std::string_view listId) const {
    return SaveLoadManager::Save(ToGraph(), FileNameFor(listId), kFolderName);
}

std::optional<SerializedAchievementManager> SerializedAchievementManager::Load(std::string_view listId) {
    auto graph = SaveLoadManager::Load(Schema(), FileNameFor(listId), kFolderName);
    // Absent here means nothing could be read; FromGraph can still return absent for a graph that
    // was read but is no achievement list.
    if (!graph) return std::nullopt;
    return FromGraph(*graph);
}

}  // namespace PebblewickGames::Game::Core
