#pragma once
// Side arrays: four integers, one per side of a cell going round it; entries 0 and 2 are one pair of
// opposite sides, 1 and 3 the other. An absent array is a null pointer. Every operation answers an
// absent array, or one that is not of four entries, with four zeros (the game logs it).

#include <string>
#include <vector>

namespace CarRules {

/// True only for a present array of exactly four entries.
bool IsValidArray(const std::vector<int>* array);
/// A copy, rotated by ShiftArray when shiftSteps is not 0, then FlipX if flipX, then FlipY if flipY.
std::vector<int> ProcessArray(const std::vector<int>* originalArray, int shiftSteps, bool flipX, bool flipY);
/// result[(steps + i) & 3] = array[i]: the low two bits of the two's-complement sum, so -1 rotates like 3.
std::vector<int> ShiftArray(const std::vector<int>* array, int steps);
/// Entries 1 and 3 exchanged.
std::vector<int> FlipX(const std::vector<int>* array);
/// Entries 0 and 2 exchanged.
std::vector<int> FlipY(const std::vector<int>* array);
/// "[" entries in decimal joined by "," "]", any length; "[]" for an absent or empty array.
std::string ArrayToString(const std::vector<int>* array);

} // namespace CarRules
