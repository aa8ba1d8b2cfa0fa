#pragma once

#include "controls/zym_data_group.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QAbstractScrollArea;
class QScrollBar;

namespace zym {

enum class ZymLoadingScrollStatus { init, loading, success, error, pause };

// "ZymLoadingScrollStatus.<name>".
[[nodiscard]] QString toString(ZymLoadingScrollStatus status);

// The scroll controller of endless lists. A scroll area attached to it reports every move of
// its vertical position; when the offset comes within `triggerDistance` pixels of the end,
// the controller runs its load operation (in a later turn of the event loop), at most
// `maxLoadsPerExtent` times until the content grows or the user leaves that zone. Its status
// (loading while a load runs) tells list views when to show a progress row. It also keeps
// the last offset and puts a rebuilt list back there.
//
// Only a controller with exactly one attached scroll area acts: with none or several it
// neither loads, nor saves, nor restores.
class ZymLoadingScrollController : public QObject {
  Q_OBJECT

 public:
  using LoadFunction = std::function<QCoro::Task<>()>;

  static constexpr double kDefaultTriggerDistance = 200.0;
  // Failed loads counted before the status turns to error.
  static constexpr int kFailuresBeforeError = 3;

  explicit ZymLoadingScrollController(LoadFunction loadFunction, QObject* parent = nullptr,
                                      double triggerDistance = kDefaultTriggerDistance,
                                      int maxLoadsPerExtent = 1);

  // Follows the vertical position of `area` until it is detached or destroyed. Item views
  // are switched to scrolling by pixel, since distances here are pixels.
  void attach(QAbstractScrollArea* area);
  void detach(QAbstractScrollArea* area);
  [[nodiscard]] int attachedCount() const;

  // A new cycle after the list was refreshed: counters cleared, status init. Notifies nobody.
  void startUpdate();
  // Scrolling starts no load until the next startUpdate. Notifies nobody.
  void stopUpdate();

  // Puts the list back at the saved offset once the pending layout is done; of several
  // restores asked for meanwhile only the latest acts. Called on each build of a list that
  // has items.
  void scheduleRestoreScrollOffsetAfterRebuild();

  [[nodiscard]] ZymLoadingScrollStatus status() const { return status_; }
  [[nodiscard]] double savedOffset() const { return savedOffset_; }
  // Cleared by a refresh, so that the rebuilt list starts at the top.
  void setSavedOffset(double offset) { savedOffset_ = offset; }
  [[nodiscard]] double triggerDistance() const { return triggerDistance_; }
  [[nodiscard]] int maxLoadsPerExtent() const { return maxLoadsPerExtent_; }
  [[nodiscard]] int failedAttempts() const { return failedAttempts_; }
  [[nodiscard]] int loadsInExtent() const { return loadsInExtent_; }
  [[nodiscard]] double lastMaxScrollExtent() const { return lastMaxScrollExtent_; }
  [[nodiscard]] int restoreGeneration() const { return restoreGeneration_; }
  // The groups of the grouped list view, set by that view on each build; held here only.
  [[nodiscard]] const DataGroupList& dataGroups() const { return dataGroups_; }
  void setDataGroups(DataGroupList groups) { dataGroups_ = std::move(groups); }

 signals:
  // Every status change that notifies (not those of startUpdate and stopUpdate).
  void statusChanged(zym::ZymLoadingScrollStatus status);
  // The controller's own listeners: every move of an attached position, and every status
  // change after statusChanged. The scroll handler is one of them.
  void changed();

 protected:
  // The second notification of a status change; a subclass may suppress it (once its owner
  // is gone, say).
  virtual void notifyListeners();

 private:
  [[nodiscard]] QScrollBar* soleScrollBar() const;
  void onScroll();
  void setStatus(ZymLoadingScrollStatus status);
  void failAttempt(const std::exception_ptr& failure);
  [[nodiscard]] QCoro::Task<> runLoad();
  void restore(int generation);

  LoadFunction loadFunction_;
  double triggerDistance_;
  int maxLoadsPerExtent_;
  double savedOffset_ = 0.0;
  int failedAttempts_ = 0;
  int loadsInExtent_ = 0;
  double lastMaxScrollExtent_ = 0.0;
  int restoreGeneration_ = 0;
  ZymLoadingScrollStatus status_ = ZymLoadingScrollStatus::init;
  DataGroupList dataGroups_;
  QList<QPointer<QAbstractScrollArea>> areas_;
};

}  // namespace zym
