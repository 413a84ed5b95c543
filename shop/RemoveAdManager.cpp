/*
 * Stores one lasting flag; a missing key or any value but 1 reads as not removed.
 */
#include "shop/RemoveAdManager.h"

#include "services/EncryptSet.h"

bool RemoveAdManager::IsAdRemoved() const { return EncryptSet::GetInt(kRemovedAdKey, 0) == 1; }

void RemoveAdManager::SetIsAdRemoved(bool removed)
{
    if (removed) {
        EncryptSet::SetInt(kRemovedAdKey, 1);
    }
}
