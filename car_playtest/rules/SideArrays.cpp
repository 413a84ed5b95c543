/*
 * Rotates, mirrors and prints arrays of four side values. ProcessArray chains the shift and the
 * two flips, handing each step its own copy. Each operation checks its input for itself and
 * returns a new array, so the caller's array is left unchanged.
 */
#include "car_playtest/rules/SideArrays.h"

#include <cstdint>
#include <utility>

namespace CarRules {

namespace {

std::vector<int> Zeros() { return std::vector<int>(4, 0); }

} // namespace

bool IsValidArray(const std::vector<int>* array) { return array != nullptr && array->size() == 4; }

std::vector<int> ProcessArray(const std::vector<int>* originalArray, int shiftSteps, bool flipX, bool flipY)
{
    if (!IsValidArray(originalArray)) {
        return Zeros();
    }
    // The order matters, because rotating and flipping do not commute. From [1,2,3,4], a shift of
    // 1 gives [4,1,2,3] and FlipX then gives [4,3,2,1]; flipping first would end in [2,1,4,3].
    std::vector<int> result = *originalArray;
    if (shiftSteps != 0) {
        result = ShiftArray(&result, shiftSteps);
    }
    if (flipX) {
        result = FlipX(&result);
    }
    if (flipY) {
        result = FlipY(&result);
    }
    return result;
}

std::vector<int> ShiftArray(const std::vector<int>* array, int steps)
{
    if (!IsValidArray(array)) {
        return Zeros();
    }
    std::vector<int> result(4, 0);
    for (int i = 0; i < 4; ++i) {
        // Wrapping addition keeps the two's-complement low bits even at the ends of the int range.
        const auto position = (static_cast<std::uint32_t>(steps) + static_cast<std::uint32_t>(i)) & 3u;
        // Entries pushed past the end come round to the front: with steps 5, entry 3 lands at (5 +
        // 3) & 3 = 0, the same as with steps 1.
        result[position] = (*array)[i];
    }
    return result;
}

std::vector<int> FlipX(const std::vector<int>* array)
{
    if (!IsValidArray(array)) {
        return Zeros();
    }
    std::vector<int> result = *array;
    std::swap(result[1], result[3]);
    return result;
}

std::vector<int> FlipY(const std::vector<int>* array)
{
    if (!IsValidArray(array)) {
        return Zeros();
    }
    std::vector<int> result = *array;
    std::swap(result[0], result[2]);
    return result;
}

std::string ArrayToString(const std::vector<int>* array)
{
    std::string text = "[";
    if (array != nullptr) {
        for (std::size_t i = 0; i < array->size(); ++i) {
            text += (i == 0 ? "" : ",") + std::to_string((*array)[i]);
        }
    }
    return text + "]";
}

} // namespace CarRules
