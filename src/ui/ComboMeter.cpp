#include "ui/ComboMeter.h"

#include "gameplay/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ring/CircleManager.h"
#include "services/LanguageManager.h"

REGISTER_COMPONENT(ComboMeter, Field("Meter", &ComboMeter::Meter), Field("Fill", &ComboMeter::Fill),
                   Field("Label", &ComboMeter::Label));

float ComboMeter::Fullness() {
    const CircleManager* ring = CircleManager::Instance;
    if (!ring) return 0.0f;
    const int parts = ring->LeftObjectsCount + ring->RightObjectsCount;
    return Mathf::Clamp01(static_cast<float>(parts) / static_cast<float>(2 * CircleManager::MaxHalfCount));
}

void ComboMeter::Start() {
    if (Text* label = Label.Get()) label->text = LanguageManager::TextFor("ComboMeter");
}

// After the frame's pickups and breaks, so the meter shows the ring as it is drawn.
void ComboMeter::LateUpdate() {
    // The combo bar stands in its place during a combo, and the finish stacks the ring away.
    const CircleManager* ring = CircleManager::Instance;
    const GameManager* game = GameManager::Instance;
    const bool shown = !(ring && ring->ComboActive) && !(game && game->IsLevelSuccess);
    GameObject* meter = Meter.Get();
    if (meter && meter->activeSelf() != shown) meter->SetActive(shown);
    if (Image* fill = Fill.Get()) fill->SetFillAmount(Fullness());
}
