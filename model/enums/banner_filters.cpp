#include "model/enums/banner_filters.h"

namespace model {

std::vector<std::shared_ptr<const ETypeOfBanner>> offeredBannerKinds(
    EFilterTypeOfBanner family, bool newsHasStage, std::optional<EMatchEventFilter> eventFilter) {
  using B = ETypeOfBanner;
  switch (family) {
    case EFilterTypeOfBanner::tournamentAnnouncement:
      return {B::tournamentAnnouncement()};
    case EFilterTypeOfBanner::matchAnnouncement:
      return {B::matchAnnouncement()};
    case EFilterTypeOfBanner::matchResults:
      return {B::matchResults()};
    case EFilterTypeOfBanner::matchCard:
      return {B::matchCard()};
    case EFilterTypeOfBanner::group: {
      std::vector<std::shared_ptr<const B>> kinds{B::tournamentAnnouncement(),
                                                  B::tournamentPlayOffParticipants()};
      if (newsHasStage) {
        kinds.push_back(B::tournamentGroupPhaseParticipants());
        kinds.push_back(B::tournamentGroupPhaseResults());
        kinds.push_back(B::tournamentDay());
      }
      return kinds;
    }
    case EFilterTypeOfBanner::playoff:
      return {B::tournamentAnnouncement(), B::tournamentPlayOffParticipants(),
              B::tournamentPlayOffPhaseResults(), B::tournamentDay()};
    case EFilterTypeOfBanner::stadium:
      return {B::stadiumDay()};
    case EFilterTypeOfBanner::tournamentResults:
      return {B::tournamentGroupPhaseResults(), B::tournamentResults(),
              B::tournamentPlayOffPhaseResults()};
    case EFilterTypeOfBanner::bestMatchPlayer:
      return {B::matchBestPlayer()};
    case EFilterTypeOfBanner::matchEvents:
      if (!eventFilter) return {};
      switch (*eventFilter) {
        case EMatchEventFilter::goal:
          return {B::goal()};
        case EMatchEventFilter::autogoal:
          return {B::autogoal()};
        case EMatchEventFilter::penalty:
          return {B::penalty()};
        case EMatchEventFilter::replacement:
          return {B::replacement()};
        case EMatchEventFilter::matchcard:
          return {B::matchCard()};
      }
      return {};
    case EFilterTypeOfBanner::diploma:
      return {B::diploma()};
    case EFilterTypeOfBanner::matchStats:
      return {B::matchStats()};
    case EFilterTypeOfBanner::tournamentParticipants:
      return {B::tournamentParticipants()};
    case EFilterTypeOfBanner::tournamentBestPlayers:
      return {B::tournamentBestPlayers()};
    // Group-stage participant news adds no kind condition of its own.
    case EFilterTypeOfBanner::tournamentStageGroupParticipants:
      return {};
  }
  return {};
}

std::optional<BannerLiveScoreEventType> liveScoreEventTypeFor(
    const EBannerGroupBlockType& blockType) {
  switch (blockType.code()) {
    case EBannerGroupBlockType::Code::goals:
      return BannerLiveScoreEventType::goals;
    case EBannerGroupBlockType::Code::varView:
      return BannerLiveScoreEventType::varView;
    case EBannerGroupBlockType::Code::temporaryRemoval:
      return BannerLiveScoreEventType::temporaryRemoval;
    default:
      return std::nullopt;
  }
}

std::optional<EBannerElementVisibility> visibilityFromToken(const QString& token) {
  const QString trimmed = token.trimmed();
  for (const EBannerElementVisibility condition : members<EBannerElementVisibility>()) {
    if (model::token(condition) == trimmed) return condition;
  }
  return std::nullopt;
}

}  // namespace model
