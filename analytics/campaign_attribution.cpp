#include "analytics/campaign_attribution.h"

namespace analytics {

void CampaignAttribution::captureFromParametersInBackground(const QMap<QString, QString>&,
                                                            const QString&) {}

QCoro::Task<> CampaignAttribution::captureFromUri(QUrl) { co_return; }

}  // namespace analytics
