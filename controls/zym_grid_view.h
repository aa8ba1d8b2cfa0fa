#pragma once

#include "controls/zym_data_group_ui.h"

namespace zym {

// The grid of a paged controller: rows of `itemsPerRow` equal cells (the last row padded
// with empty cells), a divider before each group's rows, then a progress view shown while
// the next page loads. An empty list shows the empty-list text alone.
class ZymGridView final : public ZymGroupColumnView {
  Q_OBJECT

 public:
  ZymGridView(ZymLoadingScrollController& scroll, bool hasItems,
              const ZymItemViewBuilder& itemBuilder, int itemsPerRow,
              const ZymDividerBuilder& dividerBuilder = {}, QWidget* parent = nullptr);

 private:
  // One row of cells; its name is "row_" and the number of views above it.
  void addRowToWidgetList(const ZymRecordList& rowItems, const ZymItemViewBuilder& itemBuilder,
                          int itemsPerRow);
};

}  // namespace zym
