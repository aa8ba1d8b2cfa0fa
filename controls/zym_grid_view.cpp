#include "controls/zym_grid_view.h"

#include <QHBoxLayout>

#include <algorithm>

namespace zym {

ZymGridView::ZymGridView(ZymLoadingScrollController& scroll, bool hasItems,
                         const ZymItemViewBuilder& itemBuilder, int itemsPerRow,
                         const ZymDividerBuilder& dividerBuilder, QWidget* parent)
    : ZymGroupColumnView(scroll, parent) {
  if (!hasItems) {
    addEntry(emptyListText());
    return;
  }
  itemsPerRow = std::max(itemsPerRow, 1);
  const DataGroupList& groups = scroll.dataGroups();
  ZymRecordList pending;
  for (int position = 0; position < groups.length(); ++position) {
    const DataGroupElement element = groups.getElemet(position);
    if (element.divider) {
      if (!pending.empty()) {
        addRowToWidgetList(pending, itemBuilder, itemsPerRow);
        pending.clear();
      }
      QWidget* divider = dividerBuilder ? dividerBuilder(element.value) : nullptr;
      addEntry(divider ? divider : goupDividerWidget(*element.group));
      continue;
    }
    pending.push_back(element.value.record());
    if (static_cast<int>(pending.size()) == itemsPerRow) {
      addRowToWidgetList(pending, itemBuilder, itemsPerRow);
      pending.clear();
    }
  }
  if (!pending.empty()) {
    addRowToWidgetList(pending, itemBuilder, itemsPerRow);
  }
  addProgressRow();
}

void ZymGridView::addRowToWidgetList(const ZymRecordList& rowItems,
                                     const ZymItemViewBuilder& itemBuilder, int itemsPerRow) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("row_%1").arg(entries().size()));
  auto* cells = new QHBoxLayout(row);
  cells->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < itemsPerRow; ++i) {
    QWidget* cell = nullptr;
    if (i < static_cast<int>(rowItems.size()) && itemBuilder) {
      cell = itemBuilder(rowItems[static_cast<std::size_t>(i)]);
    }
    // Equal stretch makes equal widths; padding cells keep a short row's cells as wide.
    cells->addWidget(cell ? cell : new QWidget, 1, Qt::AlignTop);
  }
  addEntry(row);
}

}  // namespace zym
