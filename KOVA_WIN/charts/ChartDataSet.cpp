/*
 * Keeps a chart's series and their names in step, and finds a round upper end for the value axis
 * from the largest point.
 */
#include "ChartDataSet.h"

void ChartDataSet::setSeries(const QList<ChartSeries>& list)
{
    series = list;
    seriesNames.clear();
    for (const ChartSeries& one : series)
        seriesNames.append(one.name);
}

void ChartDataSet::niceAxisMaximum(double& maximum, int& tickCount) const
{
    // Starting at 0 means that an empty set, or one with only negative values, gives a maximum of
    // 0.
    double largest = 0;
    for (const ChartSeries& one : series)
        for (const ChartPoint& point : one.points)
            if (point.value > largest)
                largest = point.value;

    // Round steps with the tick counts that divide them evenly; the counts are not a pattern.
    struct Step
    {
        double maximum;
        int ticks;
    };
    // Must stay in ascending order, because the first entry not below the largest value is taken:
    // 37 gives 40 with 4 ticks, and exactly 100 stays 100 with 5.
    static const Step steps[] = {
        {0.4, 4},  {0.6, 6},  {0.8, 4},  {1, 5},    {1.2, 6},  {1.6, 4},   {2, 4},    {3, 6},    {4, 4},
        {6, 6},    {8, 4},    {10, 5},   {12, 6},   {16, 4},   {20, 4},    {25, 5},   {30, 6},   {40, 4},
        {50, 5},   {60, 6},   {80, 4},   {100, 5},  {120, 6},  {160, 4},   {200, 4},  {250, 5},  {300, 6},
        {400, 4},  {500, 5},  {600, 6},  {800, 4},  {1000, 5}, {1200, 6},  {1600, 4}, {2000, 4}, {2500, 5},
        {3000, 6}, {4000, 5}, {5000, 5}, {6000, 6}, {8000, 4}, {10000, 5},
    };
    // This result stands when no table entry applies: 12000 stays 12000 with 4 ticks.
    maximum = largest;
    tickCount = 4;
    if (largest <= 0.3)
        return;
    for (const Step& step : steps) {
        if (step.maximum >= largest) {
            maximum = step.maximum;
            tickCount = step.ticks;
            return;
        }
    }
}
