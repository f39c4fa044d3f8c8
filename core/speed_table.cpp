/*
 * Turns a distance into a speed step by scanning a table of thresholds, and uses the same table to
 * tell whether a number is a step at all.
 */
#include "core/speed_table.h"

#include <array>

#include "platform/compat/algorithm.h"

namespace speed_table {
namespace {

struct Row {
  float from;  // the row starts at this distance (inclusive)
  float step;
};

// Uneven bands on purpose: the table is the rule, not a formula.
constexpr std::array<Row, 14> kRows = {{{6.6F, 13.0F},
                                        {11.2F, 14.0F},
                                        {19.9F, 15.0F},
                                        {24.3F, 16.0F},
                                        {30.9F, 17.0F},
                                        {37.5F, 18.0F},
                                        {44.4F, 19.0F},
                                        {51.0F, 20.0F},
                                        {57.6F, 21.0F},
                                        {64.2F, 22.0F},
                                        {70.8F, 23.0F},
                                        {77.4F, 24.0F},
                                        {83.7F, 25.0F},
                                        {90.3F, 26.0F}}};
constexpr float kRampStart = 2.0F;
constexpr float kFirstStep = 12.0F;

}  // namespace

float speedStepFor(float distance, float current) {
  // Written as a negation so that NaN also keeps the current step. Exactly 2.0 keeps it too,
  // unlike the rows, whose start is included.
  if (!(distance > kRampStart)) {
    return current;
  }
  float step = kFirstStep;
  // The last matching row wins, so the rows must stay in ascending order: 25.0 passes 6.6, 11.2,
  // 19.9 and 24.3 and ends at 16.
  for (const Row& row : kRows) {
    if (distance >= row.from) {
      step = row.step;
    }
  }
  return step;
}

// Exact comparison works because the steps are small whole numbers, which a float holds exactly.
bool isSpeedStep(float step) {
  return step == kStartingStep || step == kFirstStep ||
         std::ranges::any_of(kRows, [step](const Row& row) { return row.step == step; });
}

}  // namespace speed_table
