#pragma once
// The coin ledger of a game's prefs folder: every change of the balance that the analytics file
// reports as a resource event of the currency "Money", to be checked against the balance the game
// stored. A coin credited or spent without its event, or reported twice, shows as a difference.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct AnalyticsLedger {
    /// The balance every first start stores before any coin changes hands.
    static constexpr long long StartingBalance = 1000;

    /// Whole coins reported coming in and going out.
    long long sources = 0;
    long long sinks = 0;
    /// Every reported change in the order of the file, signed: what to read when the sums disagree.
    std::vector<long long> changes;
    /// Lines that are not JSON, and resource events without a flow or an amount; each read as nothing.
    std::vector<std::string> unreadable;

    /// The balance the reported changes lead to from the first start's.
    long long Balance() const { return StartingBalance + sources - sinks; }

    /// Reads analytics.jsonl of `prefsDir`; a missing file is an empty ledger.
    static AnalyticsLedger Read(const std::filesystem::path& prefsDir);
    /// The balance stored in `prefsDir` ("MONEY" as --dump-prefs prints it); none when the game
    /// cannot dump the folder or it holds no balance.
    static std::optional<long long> StoredBalance(const std::filesystem::path& prefsDir);
};
