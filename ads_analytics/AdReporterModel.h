#pragma once
// One advert impression as the reports see it: the ad network's name, its placement id and the
// impression's revenue in US dollars.

#include <string>

/// An advert impression as reported.
class AdReporterModel {
public:
    std::string AdId;
    std::string Placement;
    double Ecpm = 0.0;

    /// Chaining builder of the record.
    class Build {
    public:
        std::string AdId;
        std::string Placement;
        double Ecpm = 0.0;

        Build& SetAdId(std::string adId)
        {
            AdId = std::move(adId);
            return *this;
        }
        Build& SetPlacement(std::string placement)
        {
            Placement = std::move(placement);
            return *this;
        }
        Build& SetEcpm(double ecpm)
        {
            Ecpm = ecpm;
            return *this;
        }
        AdReporterModel build() const { return AdReporterModel{AdId, Placement, Ecpm}; }
    };
};
