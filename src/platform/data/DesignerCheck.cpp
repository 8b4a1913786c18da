/*
 * Collects one-line complaints about designer data and runs the checks that produce them. The
 * component overloads build a line, mostly through Where, and hand it to the string overload of
 * Fail, which drops repeats and stores the rest. The shared started_ flag switches the behaviour:
 * until it is set, lines are only collected and checks given to AfterFirstFrame wait for
 * RunDeferred; afterwards new lines are also logged and checks run at once.
 */
#include "platform/data/DesignerCheck.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

void DesignerCheck::Fail(std::string line) {
    if (std::find(failures_.begin(), failures_.end(), line) != failures_.end()) return;
    if (started_) spdlog::error("{}", line);
    failures_.push_back(std::move(line));
}

void DesignerCheck::AfterFirstFrame(std::function<void()> check) {
    if (started_)
        check();
    else
        deferred_.push_back(std::move(check));
}

void DesignerCheck::RunDeferred() {
    // A check may defer another; each runs once.
    while (!deferred_.empty()) {
        // Moved out and erased before the call, because the check may append to deferred_ and so
        // move the elements a reference to its front would point at.
        const std::function<void()> check = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        check();
    }
}

void DesignerCheck::Fail(const Component& component, const std::string& fieldPath,
                         const std::string& message) {
    Fail(Where(component, fieldPath) + ": " + message);
}

bool DesignerCheck::Require(bool ok, const Component& component, const std::string& fieldPath,
                            const std::string& message) {
    if (!ok) Fail(component, fieldPath, message);
    return ok;
}

void DesignerCheck::FailMissingObject(const Component& needer, const std::string& objectName) {
    const std::string type = needer.type() ? needer.type()->name : "a component";
    const std::string message = "no object \"" + objectName + "\" (" + type + " needs it)";
    const DataOrigin* origin = needer.origin();
    // A scene file lists its objects under /objects; elsewhere the needer's own place is named.
    if (origin && origin->jsonPath.rfind("/objects/", 0) == 0) {
        Fail(origin->file + ": /objects: " + message);
    } else {
        Fail(needer, "", "the scene has " + message);
    }
}

std::string DesignerCheck::Where(const Component& component, const std::string& fieldPath) {
    if (const DataOrigin* origin = component.origin()) {
        // "/components/0" with "/speed" gives "/components/0/speed"; an empty result is the
        // document itself and shows as "/".
        const std::string path = origin->jsonPath + fieldPath;
        return origin->file + ": " + (path.empty() ? "/" : path);
    }
    const std::string type = component.type() ? component.type()->name : "component";
    const GameObject* object = component.gameObject();
    return (object ? object->name : std::string("(no object)")) + ": " + type + fieldPath;
}
