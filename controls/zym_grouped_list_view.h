#pragma once

#include "controls/zym_data_group_ui.h"

namespace zym {

// The endless list of a paged controller: the scroll controller's groups, each divider
// before its items, then a progress row shown while the next page loads. An empty list
// shows onEmptyList (or the empty-list text) alone.
class ZymGroupedListView final : public ZymGroupColumnView {
  Q_OBJECT

 public:
  ZymGroupedListView(ZymLoadingScrollController& scroll, bool hasItems,
                     const ZymItemViewBuilder& itemBuilder,
                     const ZymDividerBuilder& dividerBuilder = {},
                     const std::function<QWidget*()>& onEmptyList = {}, QWidget* parent = nullptr);
};

}  // namespace zym
