#pragma once

#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zym {

// The missing referents of one field that travel in one request: a type and its ids in
// first-seen order.
struct ZymReferentBatch final {
  ZymItemType type;
  QStringList ids;
};

// What the records of one field point to: the referents the cache already holds (in the
// records' order) and one batch per referent type for those it lacks.
struct ZymReferentPlan final {
  ZymRecordList found;
  std::vector<ZymReferentBatch> batches;
};

// Groups the referents of a Reference or UntypedReference field of the records. Empty ids
// and ids holding the all-zero GUID are never asked for; an untyped reference that does not
// read "<id>.<ServerTypeName>" of a registered type is skipped.
[[nodiscard]] ZymReferentPlan planReferents(const ZymRecordList& items,
                                            const ZymDataBaseReferenceField& field);

struct ZymReferentLoadOptions final {
  ZymDataStorageType storageType = ZymDataStorageType::server;
  // Referents read stay out of the cache.
  bool readDetached = false;
  // Item requests only log a failure ("ERROR LAR-375: ...") and keep their items; the
  // bulk loader of screens lets it reach the caller. Cancellation always reaches it.
  bool propagateFailures = false;
};

// Loads the referents of records of one type along dotted reference paths, level by level:
// every referent of one path segment and one type that the cache lacks is read in a single
// request; table-part rows come with their owner (on local storage they are read again
// from the store); the next segment is loaded for the referents found, grouped by their
// runtime type. Nothing happens for no records or no paths.
[[nodiscard]] QCoro::Task<> loadAllReferents(ZymRecordList items, std::optional<QStringList> paths,
                                             ZymReferentLoadOptions options = {});

// The loader of screens: server storage, the cache written, failures reach the caller.
[[nodiscard]] QCoro::Task<> loadReferencesWithCache(ZymRecordList items, QStringList paths);

// The referent of a Reference or UntypedReference field of the owner, read from the server
// when the cache lacks it; a new empty record of the referent type when the field holds no
// id or the server has none. Throws ZymDataException at once for any other field kind. The
// owner is only read (and kept alive while the request runs).
[[nodiscard]] QCoro::Task<ZymDataItemPtr> getReferentAsync(std::shared_ptr<const ZymDataItem> owner,
                                                           QString fieldName);

namespace detail {
template <class T>
[[nodiscard]] QCoro::Task<std::shared_ptr<T>> referentAsyncAs(
    std::shared_ptr<const ZymDataItem> owner, QString fieldName) {
  auto loading = getReferentAsync(std::move(owner), std::move(fieldName));
  ZymDataItemPtr referent = co_await std::move(loading);
  co_return std::dynamic_pointer_cast<T>(referent);
}
}  // namespace detail

template <class T>
[[nodiscard]] QCoro::Task<std::shared_ptr<T>> getReferentAsyncAs(
    std::shared_ptr<const ZymDataItem> owner, QString fieldName) {
  return detail::referentAsyncAs<T>(std::move(owner), std::move(fieldName));
}

}  // namespace zym
