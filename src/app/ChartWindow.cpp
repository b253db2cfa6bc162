#include "app/ChartWindow.h"

// Here, so that the interface's type information is made once.
TChartWindow::~TChartWindow() = default;
