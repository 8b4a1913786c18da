#pragma once
// Chooses and holds the backends of the outside services at start: the simulated ad network, the
// local analytics and social backends, and the modes of the browser, haptics and device facts.
// A headless run (and every test) gets recorders: links are only kept, vibration only counted.
// A windowed run opens links in the system browser and vibrates a device that can.
//
// At start: PlatformServices::Start(options) once (after the preference folder is known); then
// PlatformServices::Tick(Time::unscaledDeltaTime) once a frame on the main thread, which delivers
// the services' notifications; PlatformServices::Stop() at exit. Before Start, the accessors give
// in-memory headless backends, so tests of the game's managers run without any set-up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/sdk/AdScript.h"

class IAdNetwork;
class IAnalytics;
class ISocial;

struct ServicesOptions {
    /// No real devices: links are only recorded and vibration only counted; default true.
    bool headless = true;
    /// How simulated ads end (--ads).
    AdScript adScript = AdScript::Finish;
    /// The player's data folder (--prefs-dir): analytics.jsonl and device_id live there. Empty: the
    /// analytics stay in memory and the device id is made afresh.
    std::filesystem::path prefsDir;
    /// Unix milliseconds for the analytics' event times and timers; empty: the system's clocks. A
    /// recorded or replayed session counts from its start on its frame clock, so that a replay logs
    /// what its session logged.
    std::function<int64_t()> analyticsClock = {};
};

class PlatformServices {
public:
    static void Start(const ServicesOptions& options);
    /// Once a frame: advances the ad network and the social service and delivers their notifications.
    static void Tick(float realSeconds);
    /// Drops the backends and closes the haptic device.
    static void Stop();

    static IAdNetwork& Ads();
    static IAnalytics& Analytics();
    static ISocial& Social();

    /// Installs a backend of one's own (tests of the game's managers); the accessors return it.
    static void SetAds(std::unique_ptr<IAdNetwork> ads);
    static void SetAnalytics(std::unique_ptr<IAnalytics> analytics);
    static void SetSocial(std::unique_ptr<ISocial> social);
};
