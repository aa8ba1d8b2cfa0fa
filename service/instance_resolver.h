#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class QTcpServer;

namespace service {

// Decides the instance number of this process and holds its marker: a listening socket on
// 127.0.0.1 at basePort + number, so that a copy started later without an explicit number
// finds the slot taken and moves on. The marker lives as long as the resolver.
//
// requestedInstance is the raw value of the instance variable (null or empty when unset).
// A non-negative integer is taken as is, even when its slot is held by someone else (a
// warning is printed); anything else means the first free of slotCount slots, or 0 with a
// warning when all are taken.
//
// Throws runtime::ArgumentError when the requested number's port is beyond 65535 or the
// slot range does not fit the port space, MarkerBindError when binding fails for a reason
// other than the port being in use.
class InstanceResolver final {
 public:
  InstanceResolver(quint16 basePort, int slotCount, const QString& requestedInstance);
  ~InstanceResolver();

  InstanceResolver(const InstanceResolver&) = delete;
  InstanceResolver& operator=(const InstanceResolver&) = delete;

  [[nodiscard]] int id() const { return instanceId; }

  // The port this process holds; empty when the slot was taken by another process.
  [[nodiscard]] std::optional<quint16> markerPort() const;

 private:
  enum class BindOutcome { Bound, Taken };

  void resolveRequested(qint64 requested);
  void resolveFirstFree();
  BindOutcome bindMarker(int port);

  quint16 basePort;
  int slotCount;
  int instanceId = 0;
  std::unique_ptr<QTcpServer> marker;
};

}  // namespace service
