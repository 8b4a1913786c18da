/*
 * Pays the level's coins when the screen starts and runs one button whose action changes with
 * time. Start calls SetVariables, which fills both texts and starts the sequence that binds the
 * watch-ad action, waits, and then binds the next-level action. The number on the button is kept
 * apart from that sequence: FixedUpdate lowers WatchAdTime by physics steps, and reaching 0 there
 * triggers nothing.
 */
#include "ui/UIGameEndSuccessfully.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Time.h"
#include "platform/sdk/SystemInfo.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/AppValueController.h"
#include "ui/UIManager.h"

REGISTER_COMPONENT(UIGameEndSuccessfully, Field("GoldRewardText", &UIGameEndSuccessfully::GoldRewardText),
                   Field("TotalGoldText", &UIGameEndSuccessfully::TotalGoldText),
                   Field("WatchAdAndNextLevelButton", &UIGameEndSuccessfully::WatchAdAndNextLevelButton),
                   Field("WatchAdAndNextLevelButtonText",
                         &UIGameEndSuccessfully::WatchAdAndNextLevelButtonText),
                   Field("WatchAdTime", &UIGameEndSuccessfully::WatchAdTime),
                   Method("UIChange", &UIGameEndSuccessfully::UIChange));

namespace {

/// Seconds of real time before the button turns into the next-level button.
constexpr float kWatchAdSeconds = 3.0f;

void Write(const Ref<Text>& field, const std::string& value) {
    if (Text* text = field.Get()) text->text = value;
}

}  // namespace

std::string UIGameEndSuccessfully::FormatGeneral(float value) {
    // Without a locale option fmt writes a point, so the separator is swapped afterwards: 2.98
    // becomes 2,98 on a device that uses a comma. The general form drops trailing zeros, so 3.0 is
    // written as 3.
    std::string text = fmt::format("{:.7g}", value);
    std::replace(text.begin(), text.end(), '.', SystemInfo::decimalSeparator);
    return text;
}

void UIGameEndSuccessfully::Start() {
    SetVariables();
}

void UIGameEndSuccessfully::SetVariables() {
    AppValueController* profile = AppValueController::Instance;
    // Without a profile nothing is paid or written and the sequence does not start, so the button
    // keeps the handlers it already had.
    if (!profile) return;
    const int reward = profile->MoneyRewardOnLevelEnd;
    Write(GoldRewardText, std::to_string(reward));
    // The credit stands between the two writes so that the total includes it: 100 coins and a
    // reward of 40 show 140. Each call of SetVariables pays again, so it must run once per
    // completed level.
    profile->GameMoneyEconomy(reward);
    Write(TotalGoldText, std::to_string(profile->MONEY));
    StartSequence(this, WatchAdToNextLevelTimer());
}

Sequence UIGameEndSuccessfully::WatchAdToNextLevelTimer() {
    Rebind(&UIGameEndSuccessfully::WatchAdButton);
    co_await WaitRealSeconds(kWatchAdSeconds);
    Rebind(&UIGameEndSuccessfully::NextLevelButton);
}

void UIGameEndSuccessfully::Rebind(void (UIGameEndSuccessfully::*action)()) {
    Button* button = WatchAdAndNextLevelButton.Get();
    if (!button) return;
    // Only the listeners added here go; the handlers bound in the template stay.
    button->onClick.RemoveAllListeners();
    // The listener keeps a Ref instead of a bare this and resolves it at the press; if the screen
    // can no longer be resolved, the press does nothing.
    button->onClick.AddListener([self = Ref<UIGameEndSuccessfully>(this), action] {
        if (UIGameEndSuccessfully* screen = self.Get()) (screen->*action)();
    });
}

void UIGameEndSuccessfully::FixedUpdate() {
    // The countdown does not stop at 0: it runs on into negative values while the screen is shown.
    WatchAdTime -= Time::fixedDeltaTime;
    Write(WatchAdAndNextLevelButtonText, FormatGeneral(WatchAdTime));
}

void UIGameEndSuccessfully::WatchAdButton() {
    spdlog::debug("UIGameEndSuccessfully: watch-ad button");
}

void UIGameEndSuccessfully::NextLevelButton() {
    spdlog::debug("UIGameEndSuccessfully: next-level button");
}

void UIGameEndSuccessfully::UIChange(int index) {
    if (UIManager::Instance) UIManager::Instance->UICreatePrefabs(index);
}
