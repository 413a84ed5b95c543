/*
 * Gives each outcome code the spelling of its enumerator, as a view of a string literal that stays
 * valid for the whole run.
 */
#include "ads_analytics/adverts/AdResult.h"

std::string_view EnumName(AdResult result)
{
    switch (result) {
    case AdResult::AD_SUCCESS: return "AD_SUCCESS";
    case AdResult::AD_CLICK: return "AD_CLICK";
    case AdResult::AD_Video_Display: return "AD_Video_Display";
    case AdResult::AD_Video_Display_Failed: return "AD_Video_Display_Failed";
    case AdResult::AD_Video_Dismiss: return "AD_Video_Dismiss";
    case AdResult::AD_Interstitial_SUCCESS: return "AD_Interstitial_SUCCESS";
    case AdResult::AD_Interstitial_Display_Failed: return "AD_Interstitial_Display_Failed";
    case AdResult::AD_Interstitial_Dismiss: return "AD_Interstitial_Dismiss";
    }
    // Reached only by a value that matches no enumerator, such as 0 cast to AdResult.
    return "AdResult?";
}
