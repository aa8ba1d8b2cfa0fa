#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>

namespace analytics {

// Campaign touches carried by links and route parameters. Posting them to the back-end
// belongs to the analytics back-end client, which this build does not have yet: both calls
// accept their input and record nothing.
class CampaignAttribution final {
 public:
  CampaignAttribution() = delete;

  // Starts recording a touch when the parameters carry a campaign id; never waits.
  static void captureFromParametersInBackground(const QMap<QString, QString>& parameters,
                                                const QString& routeName);
  // Records a touch when the link carries a campaign id.
  [[nodiscard]] static QCoro::Task<> captureFromUri(QUrl link);
};

}  // namespace analytics
