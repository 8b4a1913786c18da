/*
 * Poses a character made of bare transforms and checks the result by where its limbs point in the
 * world. The fixture builds the skeleton and hands every joint to the poser; a test then sets
 * triggers, bools or floats on the Animator, or moves the root, and steps the frame loop with Run.
 * The poser reads those inputs as frames pass, so each check comes after at least one frame.
 * Forward is +z and a resting limb points along -y, which is why most thresholds look at a single
 * component of a direction.
 */
#include <gtest/gtest.h>

#include <array>

#include "EngineFixture.h"
#include "gameplay/CharacterPoser.h"
#include "platform/anim/Animator.h"
#include "platform/app/FrameLoop.h"
#include "platform/core/Core.h"

namespace {

using Joint = CharacterPoser::Joint;
constexpr float Frame = 1.0f / 60.0f;

/// A character of bare pivots, as the template builds it: hips under the root, the rest under the hips.
class CharacterPoserTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the scene and the loop and destroyed after them; the
    // engine is reset only once they are gone.
    FreshEngine engine_;

    void SetUp() override {
        GameObject* root = scene_.CreateGameObject("Character");
        animator_ = root->AddComponent<Animator>();
        poser_ = root->AddComponent<CharacterPoser>();
        Transform* hips = Limb(root->transform(), "Hips", {0.0f, 1.0f, 0.0f});
        Transform* spine = Limb(hips, "Spine", {0.0f, 0.1f, 0.0f});
        poser_->hips = hips;
        poser_->spine = spine;
        poser_->head = Limb(spine, "Head", {0.0f, 0.5f, 0.0f});
        poser_->upperArmLeft = Limb(spine, "UpperArmL", {-0.25f, 0.45f, 0.0f});
        poser_->lowerArmLeft = Limb(poser_->upperArmLeft, "LowerArmL", {0.0f, -0.3f, 0.0f});
        poser_->upperArmRight = Limb(spine, "UpperArmR", {0.25f, 0.45f, 0.0f});
        poser_->lowerArmRight = Limb(poser_->upperArmRight, "LowerArmR", {0.0f, -0.3f, 0.0f});
        poser_->upperLegLeft = Limb(hips, "UpperLegL", {-0.1f, 0.0f, 0.0f});
        poser_->lowerLegLeft = Limb(poser_->upperLegLeft, "LowerLegL", {0.0f, -0.4f, 0.0f});
        poser_->upperLegRight = Limb(hips, "UpperLegR", {0.1f, 0.0f, 0.0f});
        poser_->lowerLegRight = Limb(poser_->upperLegRight, "LowerLegR", {0.0f, -0.4f, 0.0f});
        root_ = root->transform();
    }

    // The position is local to the parent, so the joint offsets in SetUp add up along the chain:
    // the head rests at 1 + 0.1 + 0.5 = 1.6 above the root.
    Transform* Limb(Transform* parent, const char* name, const Vector3& at) {
        Transform* t = scene_.CreateGameObject(name, parent)->transform();
        t->SetLocalPosition(at);
        return t;
    }

    /// Where a limb points in the world: its rest direction is straight down.
    Vector3 Pointing(Joint joint) const { return poser_->JointTransform(joint)->rotation() * Vec3::Down; }

    /// Every joint's rotation and the hips' position, to compare poses exactly.
    std::array<Quaternion, Joint::JointCount> Rotations() const {
        std::array<Quaternion, Joint::JointCount> out;
        for (int j = 0; j < Joint::JointCount; ++j)
            out[j] = poser_->JointTransform(static_cast<Joint>(j))->localRotation();
        return out;
    }

    // Adding 0.5 before the cast rounds to the nearest frame, where plain truncation could lose
    // one to float error: 0.5 s gives 30 frames and Run(Frame) exactly one.
    void Run(float seconds) { loop_.Frames(static_cast<int>(seconds / Frame + 0.5f), Frame); }

    Scene scene_;
    FrameLoop loop_{scene_};
    Animator* animator_ = nullptr;
    CharacterPoser* poser_ = nullptr;
    Transform* root_ = nullptr;
};

TEST_F(CharacterPoserTest, RidingIdleSitsOnTheSeatAndBobs) {
    Run(0.5f);
    EXPECT_GT(Pointing(Joint::UpperLegL).z, 0.9f) << "thighs lie forward along the seat";
    EXPECT_GT(Pointing(Joint::UpperLegR).z, 0.9f);
    // Both start far outside the hips' range, so the first sample replaces them.
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < 60; ++i) {
        Run(Frame);
        low = std::min(low, poser_->hips->localPosition().y);
        high = std::max(high, poser_->hips->localPosition().y);
    }
    // The samples cover one second. The height from lowest to highest point must exceed one
    // bobHeight but stay within two, as for a bob that goes bobHeight to either side of its
    // middle.
    EXPECT_GT(high - low, poser_->bobHeight);
    EXPECT_LE(high - low, 2.0f * poser_->bobHeight + 1e-4f);
}

TEST_F(CharacterPoserTest, KickTriggerIsConsumedOnceSwingsTheRightLegAndReturns) {
    Run(0.5f);
    animator_->SetTrigger("Kick");
    Run(Frame);
    EXPECT_FALSE(animator_->ConsumeTrigger("Kick")) << "the poser took the trigger";
    EXPECT_TRUE(poser_->kicking());

    float highestKick = -1.0f;
    // With the frame already run these make 34 frames, about 0.57 s, which ends just inside the
    // 0.6 s kick. The support leg is checked only from frame 6 to 27, leaving out both ends, where
    // it may still be on its way between sitting and standing.
    for (int frame = 1; frame <= 33; ++frame) {
        Run(Frame);
        highestKick = std::max(highestKick, Pointing(Joint::UpperLegR).z);
        if (frame >= 6 && frame <= 27) {
            EXPECT_LT(Pointing(Joint::UpperLegL).z, 0.5f) << "the support leg stands";
        }
    }
    EXPECT_GT(highestKick, 0.9f) << "the right leg swings up forward";

    Run(0.5f);
    EXPECT_FALSE(poser_->kicking());
    const Vector3 left = Pointing(Joint::UpperLegL);
    const Vector3 right = Pointing(Joint::UpperLegR);
    // The legs mirror each other across the body, so x is compared with its sign flipped while y
    // and z must agree.
    EXPECT_NEAR(right.x, -left.x, 0.02f) << "both legs stand alike again";
    EXPECT_NEAR(right.y, left.y, 0.02f);
    EXPECT_NEAR(right.z, left.z, 0.02f);
}

TEST_F(CharacterPoserTest, SpeedMultiplierZeroFreezesThePoseAndSlowMotionStretchesTheKick) {
    animator_->SetBool("Dance", true);
    Run(0.7f);
    animator_->SetFloat("SpeedMultiplier", 0.0f);
    const auto frozen = Rotations();
    const Vector3 hips = poser_->hips->localPosition();
    // Set while the speed is zero: the kick must not move a joint during this second, yet must
    // still play once the speed rises again.
    animator_->SetTrigger("Kick");
    Run(1.0f);
    EXPECT_EQ(Rotations(), frozen);
    EXPECT_EQ(poser_->hips->localPosition(), hips);

    // A tenth of the speed: the 0.6 s kick still runs after 3 s and is over after 6.
    animator_->SetFloat("SpeedMultiplier", 0.1f);
    Run(3.0f);
    EXPECT_TRUE(poser_->kicking());
    EXPECT_NE(Rotations(), frozen);
    // 6.2 s in all at a tenth of the speed is 0.62 s of the kick's own time, just past its 0.6 s.
    Run(3.2f);
    EXPECT_FALSE(poser_->kicking());
}

// One mood for the parameterised test: the Animator bool that switches it on and the pose expected
// from it. The lean is in degrees, positive forward, and is a lower limit, so -10 still allows a
// slight lean back.
struct MoodCase {
    const char* parameter;
    /// The right upper arm's world direction the mood holds it near.
    Vector3 rightArm;
    float spineLeanAtLeast;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the parameter's name
// instead of the struct's raw bytes.
void PrintTo(const MoodCase& mood, std::ostream* out) {
    *out << mood.parameter;
}

class CharacterPoserMoods : public CharacterPoserTest, public ::testing::WithParamInterface<MoodCase> {};

TEST_P(CharacterPoserMoods, BoolParameterBlendsIntoItsPose) {
    const MoodCase& mood = GetParam();
    Run(0.5f);
    animator_->SetBool(mood.parameter, true);
    Run(Frame);
    const Vector3 early = Pointing(Joint::UpperArmR);
    Run(0.6f);
    const Vector3 settled = Pointing(Joint::UpperArmR);
    // Both vectors have unit length, so the dot product is the cosine of the angle between them;
    // above 0.75 means within about 41 degrees of the expected direction.
    EXPECT_GT(glm::dot(settled, glm::normalize(mood.rightArm)), 0.75f)
        << mood.parameter << " holds the right arm at " << settled.x << "," << settled.y << "," << settled.z;
    EXPECT_LT(glm::dot(early, glm::normalize(mood.rightArm)),
              glm::dot(settled, glm::normalize(mood.rightArm)))
        << "the change eases in rather than snapping";
    const Vector3 spineUp = poser_->spine->rotation() * Vec3::Up;
    // The z of the spine's up vector is the sine of its forward lean: 20 degrees asks for at least
    // 0.34.
    EXPECT_GE(spineUp.z, std::sin(mood.spineLeanAtLeast * Mathf::Deg2Rad)) << mood.parameter;

    animator_->SetBool(mood.parameter, false);
    Run(0.8f);
    EXPECT_GT(Pointing(Joint::UpperLegR).z, 0.9f) << "back to riding";
}

// The last argument names each instance after its bool; GoogleTest needs these names unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Bools, CharacterPoserMoods,
                         ::testing::Values(MoodCase{"Dance", {0.5f, 0.8f, 0.0f}, -10.0f},
                                           MoodCase{"Flying", {1.0f, 0.0f, 0.0f}, 20.0f}),
                         [](const auto& info) { return std::string(info.param.parameter); });

TEST_F(CharacterPoserTest, DamageTriggerFlinchesBackForItsDurationOnly) {
    Run(0.5f);
    const float ridingLean = (poser_->spine->rotation() * Vec3::Up).z;
    animator_->SetTrigger("Damage");
    float mostBack = ridingLean;
    // Keeps the furthest lean back seen over roughly 21 frames, so the test does not depend on the
    // exact frame of the peak.
    for (float t = 0.0f; t < 0.35f; t += Frame) {
        Run(Frame);
        mostBack = std::min(mostBack, (poser_->spine->rotation() * Vec3::Up).z);
    }
    EXPECT_LT(mostBack, ridingLean - 0.25f) << "the torso jolts back";
    Run(0.1f);
    EXPECT_NEAR((poser_->spine->rotation() * Vec3::Up).z, ridingLean, 0.08f);
}

TEST_F(CharacterPoserTest, WalkedOffTheSeatItStandsUp) {
    Run(0.5f);
    for (int i = 0; i < 40; ++i) {
        // Each step is 0.05 in a sixtieth of a second, or 3 units a second. Nothing else tells the
        // poser about the walk, so it has to notice the root's movement itself.
        root_->SetLocalPosition(root_->localPosition() + Vector3(0.0f, 0.0f, 0.05f));
        Run(Frame);
    }
    EXPECT_TRUE(poser_->dismounted());
    Run(0.8f);
    // A y below -0.95 puts the thigh within about 18 degrees of straight down.
    EXPECT_LT(Pointing(Joint::UpperLegL).y, -0.95f) << "legs straight down once it stopped";
    EXPECT_LT(Pointing(Joint::UpperLegR).y, -0.95f);
}

}  // namespace
