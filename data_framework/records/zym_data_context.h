#pragma once

#include <memory>

namespace runtime {
class ContextSlots;
}

namespace zym {

class ZymDataClient;
class ZymDataOptions;
class ZymRecordPersistence;

// Everything of the data framework that would otherwise be process-wide: the type registry
// with its identity-map cache (and enumeration values), the options, the records' own
// operations, and, in its slots (runtime::ContextSlots), the state of the layers above and
// beside records: the device store and its access, the provider's hooks and texts, the
// controller hooks and favourites store, the navigator, the retry clock and the 401 hand-off.
// The static accessors of those classes (ZymDataClient::client(), ZymLocalDb::instance() …)
// are thin ways to the current context.
//
// The program has no start-up code for the data framework, so its context is made on demand:
// the first use of current() with no context made current creates the default one, which
// lives to the end of the program. Each test makes its own current for its run
// (testsupport::ScopedDataContext); the local back-end has its own, current while it
// handles a request, so it never shares the client's cache.
//
// Records made while a context is current stay bound to its registry entries (they keep them
// alive, so a record may outlive its context safely). A registry is used while its own context
// is current: records find their registry through the current context, not through the
// registry that made them.
class ZymDataContext final {
 public:
  ZymDataContext();
  ~ZymDataContext();
  ZymDataContext(const ZymDataContext&) = delete;
  ZymDataContext& operator=(const ZymDataContext&) = delete;

  // The context made current last, else the default one (created on first use).
  [[nodiscard]] static ZymDataContext& current();

  [[nodiscard]] ZymDataClient& client() { return *client_; }
  [[nodiscard]] ZymDataOptions& options() { return *options_; }
  // The request layer's implementation of records' own operations; null until installed.
  [[nodiscard]] const std::shared_ptr<ZymRecordPersistence>& recordPersistence() const {
    return recordPersistence_;
  }
  void setRecordPersistence(std::shared_ptr<ZymRecordPersistence> persistence);
  // The state of the other layers, one object per type.
  [[nodiscard]] runtime::ContextSlots& layerSlots() { return *slots_; }

  // Makes a context current for the scope's life; the one current before comes back at its
  // end. Scopes nest; they end in the reverse order they began.
  class Scope final {
   public:
    explicit Scope(ZymDataContext& context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ZymDataContext* previous_;
    runtime::ContextSlots* previousSlots_;
  };

 private:
  struct AdoptTag {};
  // The default context: its slots are the process's own set, so layers that reached
  // runtime::ContextSlots::current() before any context existed used the same state.
  ZymDataContext(AdoptTag, runtime::ContextSlots& adopted);

  std::unique_ptr<ZymDataClient> client_;
  std::unique_ptr<ZymDataOptions> options_;
  std::shared_ptr<ZymRecordPersistence> recordPersistence_;
  // Declared last so the upper layers' state goes first: it may hold records.
  std::unique_ptr<runtime::ContextSlots> ownSlots_;
  runtime::ContextSlots* slots_;
};

}  // namespace zym
