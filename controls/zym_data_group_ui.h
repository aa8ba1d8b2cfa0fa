#pragma once

#include "controls/zym_data_group.h"
#include "controls/zym_loading_scroll_controller.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zym {

// Builds the view of one item; none gives an empty box.
using ZymItemViewBuilder = std::function<QWidget*(const ZymDataItemPtr& item)>;
// Builds the divider of a group from its value; none gives the default (grid) or an empty
// box (list).
using ZymDividerBuilder = std::function<QWidget*(const ZymValue& groupValue)>;

// The default divider: the group's name centred on a rounded box.
[[nodiscard]] QWidget* goupDividerWidget(const DataGroup& group);
// "Пустой список" in Russian, "Empty list" otherwise.
[[nodiscard]] QWidget* emptyListText();
// A centred progress indicator shown only while the scroll controller loads a page.
[[nodiscard]] QWidget* pageProgressRow(ZymLoadingScrollController& scroll);

// The scrolling column under the list and grid views: driven by the scroll controller
// while it is on screen (a replaced view, hidden until deleted, lets go of it).
class ZymGroupColumnView : public QScrollArea {
  Q_OBJECT

 public:
  explicit ZymGroupColumnView(ZymLoadingScrollController& scroll, QWidget* parent = nullptr);

  // The views of the column, top to bottom.
  [[nodiscard]] const QList<QWidget*>& entries() const { return entries_; }
  // The last entry while the list has items; null for an empty list.
  [[nodiscard]] QWidget* progressRow() const { return progressRow_; }

 protected:
  void addEntry(QWidget* entry);
  void addProgressRow();
  [[nodiscard]] ZymLoadingScrollController* scroll() const { return scroll_; }
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPointer<ZymLoadingScrollController> scroll_;
  QVBoxLayout* column_;
  QList<QWidget*> entries_;
  QWidget* progressRow_ = nullptr;
};

}  // namespace zym
