/*
 * Forwards the scene object's two requests: the consent flow to DeviceFunction, the advert
 * start-up to ThridManager.
 */
#include "ads_analytics/startup/UserMessagingPlatformLogger.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "ads_analytics/startup/ThridManager.h"

void UserMessagingPlatformLogger::Init() { DeviceFunction::InitUserMessage(false); }

void UserMessagingPlatformLogger::InitAds() { tallowplay::ThridManager::Instance().InitCorvaneAds(); }
