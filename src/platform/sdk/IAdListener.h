#pragma once
// What an ad network tells the game, always on the main thread, from the network's Tick.

#include <string>

/// How a shown ad ended.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class IAdListener {
public:
    virtual ~IAdListener() = default;
    /// `placement` can be shown now.
    virtual void OnAdsReady(const std::string& placement) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placement) = 0;
    /// The ad of `placement` has gone: watched to the end, closed early, or failed to play.
    virtual void OnAdsDidFinish(const std::string& placement, ShowResult result) = 0;
};
