#pragma once

#include "model/enums/client_enums.h"
#include "model/enums/e_banner_group_block_type.h"
#include "model/enums/e_type_of_banner.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace model {

// The banner kinds a template list offers for a family (the shared values), in the order they
// are listed; an empty list puts no kind condition on the list. `group` adds its group-stage kinds
// only while the news item being edited has a stage; `matchEvents` offers the kind of the
// chosen event filter (none without one).
[[nodiscard]] std::vector<std::shared_ptr<const ETypeOfBanner>> offeredBannerKinds(
    EFilterTypeOfBanner family, bool newsHasStage = true,
    std::optional<EMatchEventFilter> eventFilter = std::nullopt);

// The event list of a live score overlay whose row template is a group of this block type.
[[nodiscard]] std::optional<BannerLiveScoreEventType> liveScoreEventTypeFor(
    const EBannerGroupBlockType& blockType);

// The visibility condition whose token this is (surrounding blanks ignored); none for the mode
// tokens "LogicOr" and "LogicAnd", empty tokens and unknown ones.
[[nodiscard]] std::optional<EBannerElementVisibility> visibilityFromToken(const QString& token);

}  // namespace model
