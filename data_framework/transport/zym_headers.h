#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace zym {

// Headers of a call, sent in this order.
using ZymHeaders = std::vector<std::pair<QString, QString>>;

}  // namespace zym
