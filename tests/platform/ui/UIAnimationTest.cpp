/*
 * Checks screen intros, outros and UI tweens by stepping the scene in whole frames and reading the
 * values left on the components. The fixture builds one animated screen, and its tests look at the
 * start, waiting and end poses. The last test needs no scene: it writes fractions directly and
 * reads back what was kept.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UITweens.h"

namespace {

class UIAnimationPlay : public UITestScene {
protected:
    /// A screen whose title fades and scales in and whose button slides up after a delay.
    UIAnimation* MakeScreen() {
        GameObject* screen = Element("Screen", canvas->gameObject(), {0.5f, 0.5f}, {1080, 1920});
        title = Element("Title", screen, {0.5f, 1.0f}, {800, 200}, {0, -300});
        button = Element("Button", screen, {0.5f, 0.0f}, {400, 160}, {0, 300});
        // Kept inactive until its elements are filled in, because switching the screen back on
        // starts the intro; the tests read the start pose as soon as this method returns.
        screen->SetActive(false);
        auto* animation = screen->AddComponent<UIAnimation>();
        UIAnimationElement fadeIn;
        fadeIn.target = title;
        fadeIn.scale = 0.5f;
        fadeIn.alpha = 0.0f;
        fadeIn.duration = 0.3f;
        fadeIn.outroDuration = 0.2f;
        UIAnimationElement slideIn;
        slideIn.target = button;
        // The start height is 300 - 600 = -300. With the pivot on its bottom edge, the 160-high
        // button is then wholly below the screen.
        slideIn.offset = {0, -600};
        slideIn.delay = 0.2f;
        slideIn.duration = 0.4f;
        slideIn.outroDelay = 0.1f;
        slideIn.outroDuration = 0.3f;
        animation->elements = {fadeIn, slideIn};
        screen->SetActive(true);
        return animation;
    }

    // Adding 0.5 rounds to the nearest frame instead of cutting down: 0.15 s is 9 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    float TitleAlpha() const { return title->GetComponent<CanvasGroup>()->alpha; }
    float ButtonY() const { return button->GetComponent<RectTransform>()->anchoredPosition.y; }

    GameObject* title = nullptr;
    GameObject* button = nullptr;
};

TEST_F(UIAnimationPlay, IntroStartsHiddenAndEndsInTheTemplatePose) {
    MakeScreen();
    EXPECT_FLOAT_EQ(TitleAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(title->transform()->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(ButtonY(), -300.0f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(ButtonY(), -300.0f) << "the delayed element waits out of sight";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(title->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(ButtonY(), 300.0f);
}

TEST_F(UIAnimationPlay, OutroReportsItsLongestElementAndEndsHidden) {
    UIAnimation* animation = MakeScreen();
    Seconds(1.0f);
    // The button needs 0.1 + 0.3 = 0.4 s and the title's fade 0.2 s, so the button decides.
    EXPECT_FLOAT_EQ(animation->PlayOutro(), 0.4f);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(TitleAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(ButtonY(), -300.0f);
}

TEST_F(UIAnimationPlay, RunsWhileTheGameIsPaused) {
    // Set before the intro starts. It is static state, so the test puts it back to 1 at the end.
    Time::timeScale = 0.0f;
    MakeScreen();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(TitleAlpha(), 1.0f);
    Time::timeScale = 1.0f;
}

TEST_F(UIAnimationPlay, FadeTweensReachTheirTargetAndFillStaysWithinZeroToOne) {
    GameObject* gauge = Element("Gauge", canvas->gameObject(), {0.5f, 0.5f}, {200, 200});
    auto* image = gauge->AddComponent<Image>();
    image->fillMethod = FillMethod::Radial360;
    TweenFade(image, 0.25f, 0.5f);
    TweenFillAmount(image, 1.0f, 0.5f).SetEase(Ease::OutBack);
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Frame();
        // Sampled after every frame because the overshoot comes midway and has settled by the end;
        // 40 frames outlast the 0.5 s tweens.
        highest = std::max(highest, static_cast<float>(image->fillAmount));
    }
    EXPECT_FLOAT_EQ(image->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(highest, 1.0f) << "an overshooting ease must not push the fill past full";
}

TEST(Fraction, FillAmountsAndSliderValuesClampOnEveryWrite) {
    struct Case {
        float written;
        float expected;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
    for (const Case& c : cases) {
        Image image;
        image.SetFillAmount(c.written);
        EXPECT_FLOAT_EQ(image.fillAmount, c.expected) << c.written;
        image.fillAmount = c.written;
        EXPECT_FLOAT_EQ(image.fillAmount, c.expected) << c.written;
    }
    Fraction f = 0.9f;
    // 0.9 + 0.5 = 1.4, so compound assignment has to clamp too.
    f += 0.5f;
    EXPECT_FLOAT_EQ(f, 1.0f);
}

}  // namespace
