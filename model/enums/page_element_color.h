#pragma once

#include "model/enums/client_enums.h"

#include <QString>

#include <optional>

namespace zym {
class ZymDataItem;
}

namespace model {

// The colour a page-settings row holds for one colour of its element; none when the field
// is empty after trimming.
[[nodiscard]] std::optional<QString> pageElementColor(const zym::ZymDataItem& row,
                                                      EPageElementColor color);

}  // namespace model
