#pragma once
// The game-analytics service as the game reports to it: progression, resource, ad and design
// events, a custom user id, and named timers. The enumerations carry the service's own numbers.

#include <cstdint>
#include <optional>
#include <string>

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class ResourceFlow { Undefined = 0, Source = 1, Sink = 2 };
enum class AdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4 };
enum class AdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    /// The id every event carries; set it before Initialize (later calls are ignored, logged once).
    virtual void SetCustomUserId(const std::string& id) = 0;
    /// Starts the session. Events reported before it are kept and sent now, in order.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    /// A level started, completed or failed; up to three progression names, the first required.
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02 = {},
                                     const std::string& progression03 = {},
                                     std::optional<int> score = {}) = 0;
    /// Currency gained (Source) or spent (Sink).
    virtual void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
    /// An ad shown or failed; rewarded ads also carry how long they ran, in milliseconds.
    virtual void AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                            const std::string& placement, std::optional<int64_t> durationMs = {}) = 0;
    /// A free-form event ("Store:Open"), with an optional value.
    virtual void AddDesignEvent(const std::string& eventId, std::optional<float> value = {}) = 0;

    /// Named timers of real time. StartTimer (re)starts one; StopTimer ends it and returns the
    /// milliseconds it ran, pauses excluded (0 for a timer never started).
    virtual void StartTimer(const std::string& key) = 0;
    virtual void PauseTimer(const std::string& key) = 0;
    virtual void ResumeTimer(const std::string& key) = 0;
    virtual int64_t StopTimer(const std::string& key) = 0;
};
