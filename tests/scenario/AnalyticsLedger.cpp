/*
 * Turns the analytics file into a signed list of coin changes with separate totals, and gets the
 * stored balance by running the game with --dump-prefs. Read passes each JSON object to
 * CoinChange, which separates events that are not about coins from coin events it cannot read.
 */
#include "scenario/AnalyticsLedger.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "scenario/GameRun.h"

namespace {

// The signed change of one resource event of the coins, or none when it is not one or is unreadable.
std::optional<long long> CoinChange(const nlohmann::json& event, bool& unreadable) {
    if (event.value("category", "") != "resource" || event.value("currency", "") != "Money") return {};
    const auto amount = event.find("amount");
    const std::string flow = event.value("flow", "");
    if (amount == event.end() || !amount->is_number() || (flow != "Source" && flow != "Sink")) {
        unreadable = true;
        return {};
    }
    // Rounded to the nearest whole coin: 4499.6 counts as 4500.
    const long long coins = std::llround(amount->get<double>());
    return flow == "Source" ? coins : -coins;
}

}  // namespace

AnalyticsLedger AnalyticsLedger::Read(const std::filesystem::path& prefsDir) {
    AnalyticsLedger ledger;
    std::ifstream file(prefsDir / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) {
        // Parsing without exceptions turns a broken line into a discarded value, which is not an
        // object and so lands among the unreadable ones.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        bool unreadable = !event.is_object();
        const std::optional<long long> change = unreadable ? std::nullopt : CoinChange(event, unreadable);
        if (unreadable) ledger.unreadable.push_back(line);
        if (!change) continue;
        ledger.changes.push_back(*change);
        (*change >= 0 ? ledger.sources : ledger.sinks) += std::llabs(*change);
    }
    return ledger;
}

std::optional<long long> AnalyticsLedger::StoredBalance(const std::filesystem::path& prefsDir) {
    const GameRun dump = RunGame("--dump-prefs --prefs-dir " + prefsDir.string());
    if (dump.exitCode != 0) return {};
    const nlohmann::json prefs = nlohmann::json::parse(dump.out, nullptr, false);
    const auto values = prefs.is_object() ? prefs.find("values") : prefs.end();
    // The end check has to come first, since the iterator may only be dereferenced when "values"
    // was found.
    if (values == prefs.end() || !values->is_array()) return {};
    for (const nlohmann::json& value : *values) {
        const auto stored = value.find("value");
        // An entry whose value is not an integer is passed over.
        if (value.value("key", "") == "MONEY" && stored != value.end() && stored->is_number_integer())
            return stored->get<long long>();
    }
    return {};
}
