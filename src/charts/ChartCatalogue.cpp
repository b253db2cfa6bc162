/*
 * Looks up a chart's picture size in the situation table, where the first row with the name
 * decides and the hand-grid size is the fallback.
 */
#include "charts/ChartCatalogue.h"

#include "charts/HandGridRenderer.h"
#include "core/Tables.h"

#include <algorithm>

namespace rb {

QSize chartPictureSize(const QString& name) {
    const std::span<const SituationRow> rows = situationRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const SituationRow& r) {
        return name == QLatin1StringView(r.chart);
    });
    return row == rows.end() ? kHandGridSize : QSize(row->picture.width, row->picture.height);
}

} // namespace rb
