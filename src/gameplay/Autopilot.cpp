#include "gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "gameplay/CharacterController.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameReadings.h"
#include "gameplay/LevelController.h"
#include "gameplay/ResultReporter.h"
#include "platform/core/Application.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/IAdNetwork.h"
#include "platform/sdk/PlatformServices.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "progress/AppValueController.h"
#include "ring/CircleManager.h"
#include "ring/Obstacle.h"
#include "ring/RoadType.h"
#include "ui/MouseDownZone.h"
#include "ui/UIChestReward.h"
#include "ui/UIGamePlay.h"
#include "ui/UILevelFailed.h"
#include "ui/UILevelSuccess.h"
#include "ui/UIMainMenu.h"
#include "ui/UIManager.h"
#include "ui/UIStore.h"
#include "ui/UIStoreItemPrefab.h"

REGISTER_COMPONENT(
    Autopilot, Field("startDelay", &Autopilot::startDelay), Field("deadZone", &Autopilot::deadZone),
    Field("giveUpAfter", &Autopilot::giveUpAfter), Field("lookAhead", &Autopilot::lookAhead),
    Field("obstacleAhead", &Autopilot::obstacleAhead), Field("obstacleBehind", &Autopilot::obstacleBehind),
    Field("dodgeRoll", &Autopilot::dodgeRoll), Field("dragSpeed", &Autopilot::dragSpeed),
    Field("leaveMargin", &Autopilot::leaveMargin), Field("idle", &Autopilot::idle),
    Field("claim", &Autopilot::claim), Field("shop", &Autopilot::shop), Field("mix", &Autopilot::mix),
    Field("mixSeed", &Autopilot::mixSeed), Field("mixSteerShare", &Autopilot::mixSteerShare),
    Field("mixClaimShare", &Autopilot::mixClaimShare), Field("mixShopShare", &Autopilot::mixShopShare),
    Field("levels", &Autopilot::levels), Field("screenPatience", &Autopilot::screenPatience),
    Field("videoAftermath", &Autopilot::videoAftermath));

using namespace GameReadings;

namespace {

float Signed(float degrees) {
    const float a = CircleManager::NormalizeAngle(degrees);
    return a > 180.0f ? a - 360.0f : a;
}

/// Parts a half of the ring must hold to bridge an empty centre (6 per part, 37 degrees).
constexpr int BridgeParts = 7;

/// Degrees from its aim at which a drag under way has arrived (the roll reads back with float noise).
constexpr float SettledRoll = 0.01f;

std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string UnknownScreen(const GameObject& screen) {
    return "the autopilot does not know the screen \"" + screen.name + "\"";
}

// The start tap lands on the main menu's play zone where the screen shows it uncovered: on a wide,
// short screen the menu's buttons cover its centre, so the first free point of a grid over it is taken.
Vector2 PlayZonePoint() {
    const Vector2 screenCentre(0.5f * static_cast<float>(Screen::width),
                               0.5f * static_cast<float>(Screen::height));
    const MouseDownZone* zone = Scene::Current()->FindObjectOfType<MouseDownZone>();
    if (!zone) return screenCentre;
    const Rect rect = RectTransform::ScreenRectOf(*zone->gameObject());
    const Rect screen{Vector2(0.0f), 2.0f * screenCentre};
    constexpr int kSteps = 8;
    for (int row = 0; row <= kSteps; ++row) {
        for (int column = 0; column <= kSteps; ++column) {
            // From the centre outwards, so that a free centre is still where the tap goes.
            const float u =
                0.5f + (column % 2 ? -1.0f : 1.0f) * static_cast<float>((column + 1) / 2) / kSteps;
            const float v = 0.5f + (row % 2 ? -1.0f : 1.0f) * static_cast<float>((row + 1) / 2) / kSteps;
            const Vector2 at = rect.min + Vector2(u, v) * rect.size();
            if (!screen.Contains(at)) continue;
            const Graphic* hit = UIEventSystem::Raycast(at);
            if (hit && hit->gameObject()->GetComponentInParent<MouseDownZone>() == zone) return at;
        }
    }
    return rect.center();
}

bool BoundTo(const Button& button, const std::string& operation) {
    return std::any_of(button.onClick.handlers.begin(), button.onClick.handlers.end(),
                       [&operation](const UIHandler& h) { return h.method && h.method->name == operation; });
}

// Where a tap on `button` would land on it: it is usable and nothing covers its centre.
bool LandsOn(Button& button, Vector2& at) {
    if (!button.IsInteractable()) return false;
    const Vector2 centre = RectTransform::ScreenRectOf(*button.gameObject()).center();
    const Graphic* hit = UIEventSystem::Raycast(centre);
    if (!hit || hit->gameObject()->GetComponentInParent<Button>() != &button) return false;
    at = centre;
    return true;
}

// Where to tap the shown button of `screen` that the template bound to `operation`, when a tap there
// would land on it and no video or screen change is under way.
bool PressableAt(const GameObject* screen, const std::string& operation, Vector2& at) {
    if (!screen || PlatformServices::Ads().overlay() || !UIManager::Instance ||
        UIManager::Instance->UIAnimationActive)
        return false;
    for (Button* button : screen->GetComponentsInChildren<Button>()) {
        if (BoundTo(*button, operation) && LandsOn(*button, at)) return true;
    }
    return false;
}

// Where to tap a closed box of the chest screen, when a tap there would land on it (no coins of an
// opened box are flying over the grid).
bool ClosedBoxAt(const GameObject* screen, Vector2& at) {
    const Transform* grid = screen ? screen->transform()->Find("Panel/Grid") : nullptr;
    if (!grid) return false;
    for (Button* box : grid->gameObject()->GetComponentsInChildren<Button>()) {
        if (LandsOn(*box, at)) return true;
    }
    return false;
}

bool HasLocked(const Category& category) {
    return std::any_of(category.items.begin(), category.items.end(),
                       [](const Items& item) { return !item.isBuyed; });
}

// The store's category to shop in: the shown one while it has a locked skin, else the first that
// has one; -1 once every skin is unlocked.
int CategoryToShop(const UIStore& store) {
    const std::vector<Category>& categories = store.storesCurrent.categories;
    const auto shown = static_cast<size_t>(store.CurrentCategoryIndex);
    if (shown < categories.size() && HasLocked(categories[shown])) return store.CurrentCategoryIndex;
    const auto first = std::find_if(categories.begin(), categories.end(), HasLocked);
    return first == categories.end() ? -1 : static_cast<int>(first - categories.begin());
}

std::vector<std::string> UnlockedSkins(const UIStore& store) {
    std::vector<std::string> names;
    for (const Category& category : store.storesCurrent.categories) {
        for (const Items& item : category.items) {
            if (item.isBuyed) names.push_back(item.ItemName);
        }
    }
    return names;
}

// The skin unlocked since `before`, or empty.
std::string NewSkin(const UIStore& store, const std::vector<std::string>& before) {
    for (const std::string& name : UnlockedSkins(store)) {
        if (std::find(before.begin(), before.end(), name) == before.end()) return name;
    }
    return {};
}

bool Shows(const Ref<Image>& image) {
    return image && image->gameObject()->activeInHierarchy();
}

// The store takes taps: no draw is hopping between the skins, no video plays, no coins fly.
bool StoreStill(const UIStore& store) {
    return !store.AnimationTimerActive && !Shows(store.BlockImage) && !PlatformServices::Ads().overlay() &&
           !(store.RayLimiterImage && store.RayLimiterImage->activeInHierarchy());
}

// The ring wears `skin` and its cell shows it selected.
bool Wears(const UIStore& store, const std::string& skin) {
    const auto shown = static_cast<size_t>(store.CurrentCategoryIndex);
    if (!GameManager::Instance || GameManager::Instance->CurrentCirclePartName != skin ||
        shown >= store.storesCurrent.categories.size())
        return false;
    const std::vector<Items>& items = store.storesCurrent.categories[shown].items;
    return std::any_of(items.begin(), items.end(),
                       [&skin](const Items& item) { return item.ItemName == skin && item.isSelected; });
}

// Where to tap the cell of `skin` in the store's grid, when a tap there would land on it.
bool CellAt(const UIStore& store, const std::string& skin, Vector2& at) {
    const Transform* grid = store.ItemParent.Get();
    if (!grid) return false;
    for (const Transform* child : grid->children()) {
        const auto* cell = child->gameObject()->GetComponent<UIStoreItemPrefab>();
        Button* button = child->gameObject()->GetComponent<Button>();
        if (cell && cell->ItemProperties && cell->ItemProperties->ItemName == skin && button)
            return LandsOn(*button, at);
    }
    return false;
}

// Where to tap the store's tab of category `index`, when a tap there would land on it.
bool TabAt(const UIStore& store, int index, Vector2& at) {
    const Transform* tabs = store.CategoryParent.Get();
    if (!tabs || index < 0 || index >= tabs->childCount()) return false;
    Button* button = tabs->GetChild(index)->gameObject()->GetComponent<Button>();
    return button && LandsOn(*button, at);
}

}  // namespace

void Autopilot::Start() {
    choices_.seed(mixSeed);
    StartSequence(this, Play());
}

Autopilot::Shown Autopilot::ShownScreen(GameObject** screen) {
    if (screen) *screen = nullptr;
    const UIManager* ui = UIManager::Instance;
    const Transform* parent = ui ? ui->UIPrefabCreateTransform.Get() : nullptr;
    if (!parent || ui->UIAnimationActive || parent->childCount() == 0) return Shown::Changing;
    GameObject* shown = parent->GetChild(parent->childCount() - 1)->gameObject();
    if (!shown->activeInHierarchy()) return Shown::Changing;
    if (screen) *screen = shown;
    if (shown->GetComponent<UIMainMenu>()) return Shown::MainMenu;
    if (shown->GetComponent<UIGamePlay>()) return Shown::Run;
    if (shown->GetComponent<UILevelSuccess>()) return Shown::LevelComplete;
    if (shown->GetComponent<UILevelFailed>()) return Shown::LevelFailed;
    if (shown->GetComponent<UIChestReward>()) return Shown::Chest;
    if (shown->GetComponent<UIStore>()) return Shown::Store;
    return Shown::Unknown;
}

Sequence Autopilot::Play() {
    for (int n = 0; n < levels && !stopped_; ++n) {
        if (mix) ChooseMix();
        co_await ReachMenu();
        if (!stopped_) co_await PlayLevel();
        if (!stopped_) co_await LeaveResult();
        if (!stopped_ && shop) co_await VisitStore();
        if (mix && !stopped_) Report(MixLine());
    }
    if (stopped_) Report("level " + std::to_string(LevelNumber()) + ": stopped: " + stopReason_);
    Application::Quit();
}

Sequence Autopilot::ReachMenu() {
    const double since = Time::unscaledTime;
    while (!MenuReady()) {
        GameObject* screen = nullptr;
        if (ShownScreen(&screen) == Shown::Unknown) {
            Stop(UnknownScreen(*screen));
            co_return;
        }
        if (Time::unscaledTime - since > screenPatience) {
            Stop("no level to start: the main menu did not show");
            co_return;
        }
        co_await NextFrame();
    }
}

Sequence Autopilot::PlayLevel() {
    GameManager* game = GameManager::Instance;
    level_ = LevelNumber();
    ReadRoad();
    // Tap the play zone once the menu shows it, as often as it takes to start the run.
    const double menuShown = Time::unscaledTime;
    while (!game->IsLevelStart) {
        if (Time::unscaledTime - menuShown > screenPatience) {
            Stop("the main menu's play zone did not start the run");
            co_return;
        }
        co_await WaitSeconds(startDelay);
        co_await Tap(PlayZonePoint());
    }
    const double started = Time::time;
    while (!game->IsLevelSuccess && !game->IsGameOver && Time::time - started < giveUpAfter) {
        if (!idle) Steer();
        co_await NextFrame();
    }
    Release();
    if (!game->IsLevelSuccess && !game->IsGameOver) {
        played.push_back({level_, Outcome::Unfinished});
        Report("level " + std::to_string(level_) + ": unfinished at=" + OneDecimal(RunnerZ()));
        Stop("the level did not end");
        co_return;
    }
    played.push_back({level_, game->IsLevelSuccess ? Outcome::Won : Outcome::Failed});
    // The finish or the fall plays on its own; the result screen comes when it is over.
    const double ended = Time::unscaledTime;
    GameObject* screen = nullptr;
    Shown shown = Shown::Changing;
    while ((shown = ShownScreen(&screen)) != Shown::LevelComplete && shown != Shown::LevelFailed) {
        if (shown == Shown::Unknown || Time::unscaledTime - ended > screenPatience) {
            Stop(shown == Shown::Unknown ? UnknownScreen(*screen) : "no result screen after the level");
            co_return;
        }
        co_await NextFrame();
    }
    moneyBefore_ = Money();
}

// The result screens, as a player answers them: decline (or claim with the video), and from the chest
// screen back to the menu.
Sequence Autopilot::LeaveResult() {
    bool claimed = false;
    const double since = Time::unscaledTime;
    while (!stopped_ && !MenuReady()) {
        GameObject* screen = nullptr;
        const Shown shown = ShownScreen(&screen);
        if (Time::unscaledTime - since > screenPatience) {
            Stop("the main menu did not come back after the result");
        } else if (claimed && Money() != moneyBefore_ && shown != Shown::Chest) {
            // The claim paid: its coins fly home and the screen goes by itself. (A decline after a
            // claim that came to nothing pays too, and may lead to the chest.)
            co_await NextFrame();
        } else if (shown == Shown::LevelComplete || shown == Shown::LevelFailed) {
            // A claim that came to nothing (the video failed or was skipped) leaves a decline.
            const bool claimNow = claim && !claimed;
            claimed = claimed || claimNow;
            co_await PressThrough(screen, claimNow ? "SetRewardButton" : "SetNoThanksButton", claimNow);
        } else if (shown == Shown::Chest) {
            played.back().chest = true;
            const Ref<UIChestReward> chest(screen->GetComponent<UIChestReward>());
            const int before = Money();
            co_await OpenBoxes(screen);
            const size_t opened = chest ? chest->UserCount.size() : 0;
            if (!stopped_ && chest) co_await PressThrough(chest->gameObject(), "SetBackButton", false);
            if (shop)
                chestLine_ = "chest: opened " + std::to_string(opened) + " boxes for " +
                             std::to_string(Money() - before);
        } else if (shown == Shown::Unknown) {
            Stop(UnknownScreen(*screen));
        } else {
            co_await NextFrame();
        }
    }
}

Sequence Autopilot::OpenBoxes(GameObject* screenObject) {
    const Ref<GameObject> screen(screenObject);
    const Ref<UIChestReward> chest(screen ? screen->GetComponent<UIChestReward>() : nullptr);
    // One tap a box while keys are left; each waits for the coins of the box before to land.
    double since = Time::unscaledTime;
    Vector2 at;
    while (screen && chest && chest->KeyCountFor > 0) {
        if (Time::unscaledTime - since > screenPatience) {
            Stop("no box of " + screen->name + " could be opened");
            co_return;
        }
        if (!ClosedBoxAt(screen, at)) {
            co_await NextFrame();
            continue;
        }
        co_await WaitSeconds(startDelay);
        if (!screen || !ClosedBoxAt(screen, at)) continue;
        co_await Tap(at);
        since = Time::unscaledTime;
    }
}

// A player who collects skins: from the menu into the store, unlock what the coins pay for, wear it,
// and back to the menu for the next level.
Sequence Autopilot::VisitStore() {
    co_await ReachMenu();
    GameObject* screen = nullptr;
    if (stopped_ || ShownScreen(&screen) != Shown::MainMenu) co_return;
    co_await PressThrough(screen, "SetStoreButton", false);
    const double since = Time::unscaledTime;
    Shown shown = Shown::Changing;
    while (!stopped_ && (shown = ShownScreen(&screen)) != Shown::Store) {
        if (shown == Shown::Unknown) Stop(UnknownScreen(*screen));
        if (Time::unscaledTime - since > screenPatience) Stop("the store did not open from the main menu");
        co_await NextFrame();
    }
    if (stopped_) co_return;
    // What the chest paid after the level, now that the level's own line is out.
    if (!chestLine_.empty()) Report(std::exchange(chestLine_, {}));
    co_await Shop(screen);
    if (!stopped_) co_await PressThrough(screen, "SetBackButton", false);
}

Sequence Autopilot::Shop(GameObject* screenObject) {
    const Ref<GameObject> screen(screenObject);
    const Ref<UIStore> store(screen ? screen->GetComponent<UIStore>() : nullptr);
    bool watched = false;
    Vector2 at;
    while (!stopped_ && store) {
        co_await WaitForStore(screen);
        if (stopped_ || !store) co_return;
        // A player looks the shown grid over before deciding.
        co_await WaitSeconds(startDelay);
        const int category = CategoryToShop(*store);
        if (category < 0) co_return;
        if (category != store->CurrentCategoryIndex) {
            co_await ShowCategory(screen, category);
        } else if (PressableAt(screen, "SetUnlockRandomButton", at)) {
            co_await UnlockSkin(screen);
        } else if (!watched && PressableAt(screen, "SetADSRewardCoinButton", at)) {
            // The video pays the price of one unlock; one a visit, whether or not it pays.
            watched = true;
            co_await PressThrough(screen, "SetADSRewardCoinButton", true);
        } else {
            co_return;
        }
    }
}

Sequence Autopilot::UnlockSkin(GameObject* screenObject) {
    const Ref<GameObject> screen(screenObject);
    const Ref<UIStore> store(screen ? screen->GetComponent<UIStore>() : nullptr);
    if (!store) co_return;
    const std::vector<std::string> before = UnlockedSkins(*store);
    const int money = Money();
    co_await TapButton(screen, "SetUnlockRandomButton");
    if (!tapped_) co_return;
    // The highlight hops between the locked skins for a few seconds before it lands on one.
    co_await WaitSeconds(startDelay);
    co_await WaitForStore(screen);
    if (stopped_ || !store) co_return;
    const std::string skin = NewSkin(*store, before);
    if (skin.empty()) {
        if (Money() != money)
            Stop("the store took " + std::to_string(money - Money()) + " and unlocked nothing");
        co_return;
    }
    Vector2 at;
    if (!Wears(*store, skin) && CellAt(*store, skin, at)) {
        co_await Tap(at);
        co_await WaitSeconds(startDelay);
    }
    if (!store || !Wears(*store, skin)) {
        Stop("the ring does not wear " + skin + " after its unlock");
        co_return;
    }
    Report("store: unlocked " + skin + " for " + std::to_string(money - Money()));
}

Sequence Autopilot::ShowCategory(GameObject* screenObject, int index) {
    const Ref<GameObject> screen(screenObject);
    const Ref<UIStore> store(screen ? screen->GetComponent<UIStore>() : nullptr);
    Vector2 at;
    if (!store || !TabAt(*store, index, at)) {
        Stop("the store's tab " + std::to_string(index) + " could not be tapped");
        co_return;
    }
    co_await Tap(at);
    co_await NextFrame();
    if (store && store->CurrentCategoryIndex != index)
        Stop("the store's tab " + std::to_string(index) + " did not show its skins");
}

Sequence Autopilot::WaitForStore(GameObject* screenObject) {
    const Ref<GameObject> screen(screenObject);
    const Ref<UIStore> store(screen ? screen->GetComponent<UIStore>() : nullptr);
    const double since = Time::unscaledTime;
    while (store && !StoreStill(*store)) {
        if (Time::unscaledTime - since > screenPatience) {
            Stop("the store stayed busy");
            co_return;
        }
        co_await NextFrame();
    }
}

Sequence Autopilot::TapButton(GameObject* screenObject, std::string_view operation) {
    const Ref<GameObject> screen(screenObject);
    const std::string name(operation);
    tapped_ = false;
    // Wait until the button shows and a tap on it would land on it, as a player waits for it.
    const double since = Time::unscaledTime;
    Vector2 at;
    while (!PressableAt(screen, name, at)) {
        // The screen may go by itself (the failed level's countdown).
        if (!screen) co_return;
        if (Time::unscaledTime - since > screenPatience) {
            Stop("the " + name + " button of " + screen->name + " never showed");
            co_return;
        }
        co_await NextFrame();
    }
    co_await WaitSeconds(startDelay);
    if (!PressableAt(screen, name, at)) co_return;
    co_await Tap(at);
    tapped_ = true;
}

Sequence Autopilot::PressThrough(GameObject* screenObject, std::string_view operation, bool video) {
    const Ref<GameObject> screen(screenObject);
    const std::string name(operation);
    co_await TapButton(screen, name);
    if (!tapped_) co_return;
    // The screen goes, or a video plays; a video that ended without its reward leaves the screen.
    double quiet = Time::unscaledTime;
    while (screen) {
        if (PlatformServices::Ads().overlay() ||
            (UIManager::Instance && UIManager::Instance->UIAnimationActive))
            quiet = Time::unscaledTime;
        const double waited = Time::unscaledTime - quiet;
        if (video && waited > videoAftermath) co_return;
        if (waited > screenPatience) {
            Stop("the " + name + " button left " + screen->name + " shown");
            co_return;
        }
        co_await NextFrame();
    }
}

void Autopilot::ChooseMix() {
    // 24 bits of the generator's word as a share in [0, 1): the same choices on every platform.
    const auto draw = [this] { return static_cast<float>(choices_() >> 8) * (1.0f / 16777216.0f); };
    idle = draw() >= mixSteerShare;
    claim = draw() < mixClaimShare;
    shop = draw() < mixShopShare;
}

std::string Autopilot::MixLine() const {
    const Played& last = played.back();
    return "mix: level " + std::to_string(last.level) + (idle ? " idle" : " steer") +
           (claim ? " claim" : " decline") + (shop ? " shop" : "") + (last.chest ? " chest" : "");
}

void Autopilot::Stop(const std::string& why) {
    // The level's own line comes first, as far as the level got.
    if (ResultReporter::Instance) ResultReporter::Instance->FlushLevel();
    stopped_ = true;
    stopReason_ = why;
}

bool Autopilot::MenuReady() {
    const GameManager* game = GameManager::Instance;
    return ShownScreen() == Shown::MainMenu && game && !game->IsLevelStart && !game->IsGameOver &&
           !game->IsLevelSuccess;
}

// What a player sees of the road: where each special stretch starts and ends and what it is,
// and where the obstacles stand.
void Autopilot::ReadRoad() {
    stretches_.clear();
    hazards_.clear();
    for (const RoadType* section : Scene::Current()->FindObjectsOfType<RoadType>()) {
        const Collider* volume = section->GetComponent<Collider>();
        if (!volume || section->Kind() == 1) continue;
        const Transform* piece = section->transform()->parent();
        const Bounds box = volume->bounds();
        stretches_.push_back(
            {box.min().z, box.max().z, section->Kind(), Signed(piece ? piece->eulerAngles().z : 0.0f)});
    }
    for (const Obstacle* obstacle : Scene::Current()->FindObjectsOfType<Obstacle>()) {
        const Vector3 at = obstacle->transform()->position();
        hazards_.push_back({at.z, at.x});
    }
}

float Autopilot::TargetRoll() const {
    const float z = RunnerZ();
    // A stretch holds the ring until the runner's own body has left it, not only its centre.
    const float back = RunnerBack() - leaveMargin;
    for (const Stretch& stretch : stretches_) {
        if (z + lookAhead >= stretch.from && back <= stretch.to) return RollFor(stretch);
    }
    // Lean the ring away from an obstacle's side so that it chips as few parts as it can.
    for (const Hazard& hazard : hazards_) {
        if (z + obstacleAhead >= hazard.z && z <= hazard.z + obstacleBehind)
            return hazard.x > 0.0f ? -dodgeRoll : dodgeRoll;
    }
    // Upright on the plain road, where the pickups stand on the centre line.
    return 0.0f;
}

float Autopilot::RollFor(const Stretch& stretch) const {
    const CircleManager* ring = CircleManager::Instance;
    const int left = ring ? ring->LeftObjectsCount : 0;
    const int right = ring ? ring->RightObjectsCount : 0;
    switch (stretch.kind) {
        case 2:
            return -45.0f;
        case 3:
            return 45.0f;
        case 4:
            return stretch.stickAngle;
        case 5:
            // Bridge the gap with the longer half; a ring too short for it rides one edge.
            if (left >= BridgeParts && left >= right) return 4.0f;
            if (right >= BridgeParts) return -4.0f;
            return 60.0f;
        case 6:
            return 58.0f;
        case 7:
            return -58.0f;
    }
    return 0.0f;
}

float Autopilot::RunnerBack() {
    const CharacterController* runner = Runner();
    const Collider* body = runner ? runner->GetComponent<Collider>() : nullptr;
    return body ? body->bounds().min().z : RunnerZ();
}

float Autopilot::CurrentRoll() const {
    const CharacterController* runner = Runner();
    return runner ? Signed(runner->transform()->eulerAngles().z) : 0.0f;
}

void Autopilot::Steer() {
    const CharacterController* runner = Runner();
    if (!runner) return;
    const float error = Signed(TargetRoll() - CurrentRoll());
    // A small error starts no drag, but a drag under way goes all the way to the roll it aims at, so
    // that the roll it holds does not depend on where the frames fell.
    if (std::fabs(error) <= (holding_ ? SettledRoll : deadZone)) {
        Release();
        return;
    }
    // The drag that closes the gap at once, as fast as a finger moves in the time this frame took: the
    // roll then follows the game's time, not the frame rate.
    const float maxStep = dragSpeed * static_cast<float>(Screen::width) * Time::deltaTime;
    Press(std::clamp(error / runner->RollPerPixel(), -maxStep, maxStep));
}

void Autopilot::Press(float dx) {
    if (!holding_) {
        PressAt({0.5f * static_cast<float>(Screen::width), 0.3f * static_cast<float>(Screen::height)});
        return;
    }
    // Near the screen edge a player lifts the thumb and presses again in the middle.
    if (pointer_.x + dx < 0.0f || pointer_.x + dx > static_cast<float>(Screen::width)) {
        Release();
        return;
    }
    pointer_.x += dx;
    Input::Feed({PointerAction::Move, pointer_});
}

// The finger lifts where it is, so a tap releases on what it pressed.
void Autopilot::Release() {
    if (!holding_) return;
    Input::Feed({PointerAction::Up, pointer_});
    holding_ = false;
}

void Autopilot::PressAt(Vector2 at) {
    pointer_ = at;
    Input::Feed({PointerAction::Down, at});
    holding_ = true;
}

Sequence Autopilot::Tap(Vector2 at) {
    PressAt(at);
    co_await NextFrame();
    Release();
}

void Autopilot::Report(const std::string& line) const {
    ResultReporter::Print(line);
}
