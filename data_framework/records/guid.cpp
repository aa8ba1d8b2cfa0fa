#include "data_framework/records/guid.h"

#include <QUuid>

namespace zym {

QString Guid::newGuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString Guid::emptyGuid() { return QStringLiteral("00000000-0000-0000-0000-000000000000"); }

}  // namespace zym
