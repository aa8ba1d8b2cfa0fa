#include "data_framework/query/zym_sorting.h"

namespace zym {

QString toString(ZymSortingDirection direction) {
  return direction == ZymSortingDirection::descending
             ? QStringLiteral("ZymSortingDirection.descending")
             : QStringLiteral("ZymSortingDirection.ascending");
}

void ZymSorting::add(const QString& name, ZymSortingDirection direction) {
  params_.push_back(ZymSortingParam{name, direction});
}

void ZymSorting::addStringParams(const QString& text) {
  for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    if (piece.endsWith(QLatin1Char('-'))) {
      add(piece.chopped(1), ZymSortingDirection::descending);
    } else if (piece.endsWith(QLatin1Char('+'))) {
      add(piece.chopped(1), ZymSortingDirection::ascending);
    } else {
      add(piece, ZymSortingDirection::ascending);
    }
  }
}

QString ZymSorting::toString() const {
  QString text;
  for (const ZymSortingParam& param : params_) {
    if (!text.isEmpty()) {
      text += QLatin1Char(',');
    }
    text += param.name;
    text +=
        param.direction == ZymSortingDirection::descending ? QLatin1Char('-') : QLatin1Char('+');
  }
  return text;
}

}  // namespace zym
