#pragma once
// Rig A's break bookkeeping: the parts obstacles marked, and the break they start at once on the
// scene's CircleTest.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;

class NewGameManager : public Component {
public:
    static inline NewGameManager* Instance = nullptr;

    std::vector<Ref<GameObject>> LeftBreakObjects;
    std::vector<Ref<GameObject>> RightBreakObjects;
    int LeftBreakMinIndex = 0;
    int RightBreakMinIndex = 0;

    void Awake() override;
    void OnDestroy() override;

    /// Breaks each half of the rig from its smallest marked Index outward.
    void FindMinIndex();
};
