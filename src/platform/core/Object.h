#pragma once
// What game objects and components share: a name and a life that handles can watch.

#include <memory>
#include <string>

#include "platform/core/Ref.h"

class Object {
public:
    virtual ~Object() = default;

    /// False once the object has been marked for destruction.
    bool IsAlive() const { return token_->alive; }
    std::weak_ptr<LifeToken> LifeTokenOf() const { return token_; }

protected:
    friend class Scene;
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};
