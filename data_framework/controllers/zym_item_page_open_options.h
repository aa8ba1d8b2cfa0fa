#pragma once

#include <QStringList>

#include <optional>

namespace zym {

// How itemPageOpen opens a record's page.
struct ZymItemPageOpenOptions final {
  // Re-read the record before the page shows it.
  bool needRefreshSelectedItem = false;
  // Replace the current page instead of pushing over it.
  bool offPage = false;
  // Reference paths of the re-read; none: the controller's itemReferenceList.
  std::optional<QStringList> referenceList = std::nullopt;
};

}  // namespace zym
