#pragma once

#include "data_framework/controllers/zym_data_controller.h"
#include "model/access_request.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace model {
class EAccessDocType;
}

// The controller of access request records: a user's request for rights on an object, and
// the grants of an owner.
class AccessPermController final : public zym::ZymDataController<model::AccessRequest> {
 public:
  AccessPermController();

  // The request that now stands for the user's request for rights on the object: a new one,
  // or his request for the same object that still waits (then nothing is posted). An "add"
  // request the policy refuses fails with a permission error (403, the refusal text); one by
  // a user who cannot grant the rights himself needs a reason (runtime::ArgumentError).
  [[nodiscard]] QCoro::Task<std::shared_ptr<model::AccessRequest>> createRequest(
      std::shared_ptr<const model::EAccessDocType> kind, zym::ZymDataItemPtr object,
      QString comment = {});

  // A new, unsaved request for the write right on the object, with the trimmed comment.
  [[nodiscard]] static std::shared_ptr<model::AccessRequest> requestDraft(
      const QString& comment, const std::shared_ptr<const model::EAccessDocType>& kind,
      bool canGrant, const zym::ZymDataItemPtr& object);

 private:
  // The user's "add" requests on the object (at most 20).
  [[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<model::AccessRequest>>>
  loadMyAccessRequests(zym::ZymDataItemPtr object, QString userId);
};
