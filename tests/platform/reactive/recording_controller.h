#pragma once

#include "platform/reactive/controller.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace reactive::testing {

// Writes its life-cycle hooks, tagged with its name, into a shared journal.
class RecordingController : public Controller {
 public:
  RecordingController(QString name, std::shared_ptr<QStringList> journal)
      : name_(std::move(name)), journal_(std::move(journal)) {}

  [[nodiscard]] const QString& name() const { return name_; }

 protected:
  void onInit() override { journal_->append(name_ + QStringLiteral(":init")); }
  void onReady() override { journal_->append(name_ + QStringLiteral(":ready")); }
  void onClose() override { journal_->append(name_ + QStringLiteral(":close")); }

 private:
  QString name_;
  std::shared_ptr<QStringList> journal_;
};

class OtherController final : public RecordingController {
 public:
  using RecordingController::RecordingController;
};

}  // namespace reactive::testing
