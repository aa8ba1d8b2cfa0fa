#include "controls/zym_grouped_list_view.h"

namespace zym {

namespace {

QWidget* orEmptyBox(QWidget* view) { return view ? view : new QWidget; }

}  // namespace

ZymGroupedListView::ZymGroupedListView(ZymLoadingScrollController& scroll, bool hasItems,
                                       const ZymItemViewBuilder& itemBuilder,
                                       const ZymDividerBuilder& dividerBuilder,
                                       const std::function<QWidget*()>& onEmptyList,
                                       QWidget* parent)
    : ZymGroupColumnView(scroll, parent) {
  if (!hasItems) {
    addEntry(onEmptyList ? orEmptyBox(onEmptyList()) : emptyListText());
    return;
  }
  const DataGroupList& groups = scroll.dataGroups();
  for (int position = 0; position < groups.length(); ++position) {
    const DataGroupElement element = groups.getElemet(position);
    if (element.divider) {
      addEntry(dividerBuilder ? orEmptyBox(dividerBuilder(element.value))
                              : goupDividerWidget(*element.group));
    } else {
      addEntry(orEmptyBox(itemBuilder ? itemBuilder(element.value.record()) : nullptr));
    }
  }
  addProgressRow();
}

}  // namespace zym
