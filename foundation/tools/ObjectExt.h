#pragma once
// Member-wise copy of one configuration record into another.

namespace ObjectExt {

/// Copies every member of source into self (shallow: shared references stay shared); nothing when
/// either is absent.
template <class T>
void Copy(T* self, const T* source)
{
    if (self != nullptr && source != nullptr && self != source) {
        *self = *source;
    }
}

} // namespace ObjectExt
