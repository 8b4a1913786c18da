#pragma once
// The state of one run and its life: the reset for a new level, the character
// and its car, the run's flags and counters, the fail sequence and the success
// bookkeeping. It also holds the selected ring skin and the vibration setting.

#include <string>
#include <vector>

#include "gameplay/FailCause.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class Animator;
class GameObject;
class Material;
class Template;
class Transform;
class UIGamePlay;

/// A colour pair of the reward-cube gradient.
struct ColorSet {
    Color FirstColor{1.0f};
    Color SecondColor{1.0f};
};

/// One ring skin.
struct CirclePartShop {
    /// Equals the skin's item name in the store.
    std::string PartName;
    Template* Part = nullptr;
    Template* ComboPart = nullptr;
    Template* FakePart = nullptr;
    /// Height step when this skin's parts are stacked at the finish, metres.
    float YDistance = 0.3f;
};

class GameManager : public Component {
public:
    static inline GameManager* Instance = nullptr;

    /// Height of the stack base at the finish, metres.
    static constexpr float StackBaseHeight = 2.787f;
    /// Where the runner stands at every level start.
    static constexpr Vector3 RunnerStartPosition{0.0f, 3.546454f, 0.0f};
    /// Keys the chest takes; neither the held nor the stored count goes above it.
    static constexpr int MaxKeyCount = 3;

    /// The player's vibration setting.
    bool IsVibrateActive = true;
    std::string VibratePlayerPrefString = "Vibrate";
    std::string KeyPlayerPrefString = "Key";
    /// The key count shown during a run.
    int FakeKeyCount = 0;
    /// Name of the selected ring skin.
    std::string CurrentCirclePartName = "Default";
    /// True while the settings popup is open.
    bool IsGamePaused = false;
    Template* CharacterPrefab = nullptr;
    /// The limp character that replaces the rider on a fail.
    Template* RagdollCharacterPrefab = nullptr;
    /// Height of the character above the character parent, metres.
    float CharacterSpawnPosY = 0.354839f;
    Ref<GameObject> InstantiatedCharacter;
    Template* CarPrefab = nullptr;
    /// The car's position relative to the character parent.
    Vector3 CarPrefabSpawnPosition{0.0f, -2.787f, 0.771f};
    bool IsGameOver = false;
    bool IsLevelSuccess = false;
    bool IsLevelStart = false;
    /// The finish is over and the level-complete screen has been asked for.
    bool LevelCompleteRequested = false;
    /// Wind shown during a combo.
    Ref<GameObject> WindEffect;
    /// The current character's animation controller.
    Ref<Animator> anim;
    /// Parent of throw-away objects (effects, ragdoll, used coins); emptied at every level start.
    Ref<Transform> TrashTransform;
    Ref<Transform> KickPosition;
    Ref<Transform> ConfettiParent;
    /// The finish point the progress bar measures against.
    Ref<Transform> LevelEndPoint;
    /// Launch force of the first part at the finish, and the force added for each following part (N).
    float FirstPartForcePower = 300.0f;
    float ForceMultiplier = 10.0f;
    /// Seconds of the walk to the kick point, from the arrival to the slow motion, and of the slow motion.
    float CharacterKickPointTime = 1.0f;
    float SlowMotionStartTime = 0.2f;
    float SlowMotionStayTime = 1.0f;
    std::vector<ColorSet> colorSets;
    /// Gradient steps per colour pair.
    int ForCount = 4;
    /// Material of the reward cubes a part touched.
    Material* LerpedMaterial = nullptr;
    int xFactorCubeCount = 20;
    Template* prefab_xFactorCube = nullptr;
    Ref<Transform> xFactorCubeSpawnStartPoint;
    int CurrentColorIndex = 0;
    /// The reward-cube gradient, built once at start-up.
    std::vector<Color> LevelEndXFactorColors;
    float RewardMultiplier = 1.0f;
    std::vector<float> RewardGroundNumbers;
    /// Height step of the part stack, from the selected skin.
    float YDistance = 0.3f;
    Ref<Transform> CirclePartsStackPoint;
    /// Parent of the floating-text pool.
    Ref<Transform> CharacterCanvas;
    Template* CharacterCanvasTextPrefab = nullptr;
    /// Ring-part pickups and coins of this run.
    int CollectedCirclePartCount = 0;
    int CollectedCoinCount = 0;
    /// The object the camera tracks after the kick.
    Ref<GameObject> CameraTargetObject;
    std::vector<CirclePartShop> circlePartShops;
    /// Keys held when the run started; a win adds only the keys picked up since.
    int RunStartKeyCount = 0;
    /// The splash played where a coin is taken, and the UI coin sprite that flies to the coin counter.
    Template* CoinSplashPrefab = nullptr;
    Template* CoinSpritePrefab = nullptr;
    /// Sprites sent per coin.
    int CoinSpriteSpawnCount = 3;
    /// The live splashes; at most 15 exist at once.
    std::vector<Ref<GameObject>> ParticlesList;
    /// The run HUD, whose coin icon the coin sprites fly to; cached on first use.
    Ref<UIGamePlay> uIGamePlay;
    /// Parent of the flying sprites, the UI object named "UITempTransform"; cached on first use.
    Ref<GameObject> uITempTransform;
    /// Why the last run failed; the failed screen says it.
    FailCause LastFailCause = FailCause::None;
    /// Fails in a row on level FailStreakLevel; a win or a fail on another level starts the count anew.
    int FailsInARow = 0;
    int FailStreakLevel = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetCirclePart(const std::string& whichPart);
    void CheckVibrate();
    void SetVibrate();
    void GenerateColorGradient();
    /// Resets every piece of run state for a new level and spawns the character.
    void OnLevelStart();
    void SpawnCharacter();
    /// Sets the run going once; a run already going is left alone.
    void StartRun();
    /// Sets the run going: the run's flag, the keys counted from the held ones, the runner out of its
    /// dance, the progression start reported. Each call repeats all of it, as each play tap does.
    void BeginRun();
    /// The fail sequence; the caller starts it on its own component and says why the run fails.
    Sequence GameOver(FailCause cause = FailCause::None);
    void OnLevelSuccess();
    /// Adds `amount` to the profile's keys, within 0..MaxKeyCount, and stores the count.
    void SetKey(int amount);
    /// Adds `amount` to the profile's keys, within 0..MaxKeyCount, without storing them: a won
    /// level's keys are stored with its payout (StoreKeys).
    void HoldKeys(int amount);
    /// Stores the profile's keys.
    void StoreKeys() const;
    void OpenCirclePartsRigidbodies();
    /// The finish: builds the cube row, stacks and kicks the ring, and watches the parts fly.
    Sequence OnLevelSuccessLevelEndAnimation();
    /// Builds the multiplier cubes one per frame.
    Sequence GenerateXFactorCubes();
    /// Plays a taken coin's splash at `pos` and flies its sprites to the coin counter.
    Sequence CollectCoin(Vector3 pos);
    /// Registers a live splash and schedules its removal.
    void CheckCoinParticleCounts(GameObject* particle);
    /// Removes one splash 2 seconds after it was made.
    Sequence DestroyParticle(Ref<GameObject> particle);

private:
    void CheckDesignerData() const;
    std::vector<Ref<GameObject>> EndSequenceParts() const;
    void StackParts(const std::vector<Ref<GameObject>>& parts) const;
    void OnKickPointReached();
    void LaunchParts(const std::vector<Ref<GameObject>>& parts) const;
    Sequence WatchParts(std::vector<Ref<GameObject>> parts);
    void BurstConfetti(float z) const;
    void ShowLevelComplete();
    void CountFail(FailCause cause);

    Ref<GameObject> InstantiatedCarPrefab;
    void ReleasePart(GameObject* part, int minX, int maxX);
    void FlySprite(const Vector3& from, const Vector3& to);
};
