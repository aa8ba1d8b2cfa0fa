#pragma once

#include "controls/zym_data_group.h"
#include "controls/zym_grid_view.h"
#include "controls/zym_grouped_list_view.h"
#include "controls/zym_status_view.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace zym {

// Named options of getListWidget.
struct ZymListWidgetOptions final {
  ZymDividerBuilder dividerBuilder = {};
  std::function<QWidget*()> onEmptyList = {};
};

namespace detail {

// The groups of the controller's items, kept in its scroll controller; a list with items
// goes back to where the user was once rebuilt.
template <class Controller>
void storeDataGroups(Controller& controller) {
  ZymLoadingScrollController& scroll = controller.scrollController();
  scroll.setDataGroups(dataGroupsOf(controller.items(), controller.groupFieldName()));
  if (!controller.items().empty()) {
    scroll.scheduleRestoreScrollOffsetAfterRebuild();
  }
}

template <class T, class Builder>
ZymItemViewBuilder typedBuilder(Builder builder) {
  return [builder = std::move(builder)](const ZymDataItemPtr& item) -> QWidget* {
    auto typed = std::dynamic_pointer_cast<T>(item);
    return typed ? builder(typed) : nullptr;
  };
}

}  // namespace detail

// The endless (optionally grouped) list of a paged controller (ZymDataUI), rebuilt on each
// status it publishes. `builder` takes a std::shared_ptr<T> and gives the item's view.
template <class T, class Controller, class Builder>
[[nodiscard]] QWidget* getListWidget(Controller& controller, Builder builder,
                                     ZymListWidgetOptions options = {}) {
  Controller* owner = &controller;
  return obx(controller,
             [owner, item = detail::typedBuilder<T>(std::move(builder)),
              options = std::move(options)]() -> QWidget* {
               detail::storeDataGroups(*owner);
               return new ZymGroupedListView(owner->scrollController(), !owner->items().empty(),
                                             item, options.dividerBuilder, options.onEmptyList);
             });
}

// The grid form: `itemsPerRow` items a row, dividers between groups.
template <class T, class Controller, class Builder>
[[nodiscard]] QWidget* getGridWidget(Controller& controller, Builder builder, int itemsPerRow,
                                     ZymDividerBuilder dividerBuilder = {}) {
  Controller* owner = &controller;
  return obx(controller,
             [owner, item = detail::typedBuilder<T>(std::move(builder)), itemsPerRow,
              divider = std::move(dividerBuilder)]() -> QWidget* {
               detail::storeDataGroups(*owner);
               return new ZymGridView(owner->scrollController(), !owner->items().empty(), item,
                                      itemsPerRow, divider);
             });
}

}  // namespace zym
