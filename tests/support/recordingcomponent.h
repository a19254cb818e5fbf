// A component for tests that writes "name:event" to a shared log for the tree
// notifications, the state-change hooks, the geometry operations, time
// notifications, its deletion and every message it handles (by kind id), and
// can run an action during any of them. Its protected services are public.
#pragma once

#include "gui/component.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

class RecordingComponent : public gui::Component
{
public:
    using Log = std::vector<std::string>;

    RecordingComponent(std::string name_, Log& log_, gui::Component* parent = nullptr)
        : name(std::move(name_)), log(&log_)
    {
        Names()[this] = name;
        if (parent != nullptr)
            AttachTo(*parent);
    }
    // The actions go first: they may refer to what their test no longer has.
    ~RecordingComponent() override
    {
        action = nullptr;
        onMessage = nullptr;
        Write("delete");
    }

    std::string name;
    Log* log;
    // Runs after an event is logged, with the event's name.
    std::function<void(const std::string&)> action;
    // Answer of HandleMessage; the base's translation runs when unset.
    std::function<bool(gui::Message&)> onMessage;
    // What RecalcSize sets the size to, when set.
    std::function<void(RecordingComponent&)> recalcSize;

    using Component::DefaultProcessQueryFocus;
    using Component::GetBaseShader;
    using Component::GetChildren;
    using Component::HitTestSelf;
    using Component::OnWindowResize;
    using Component::PropagateChangedBranchVisible;
    using Component::SendMessageToChildren;
    using Component::SendMessageToFirstChild;
    using Component::SendMessageToLastChild;
    using Component::SendMessageToNextSibling;
    using Component::SendMessageToParent;
    using Component::SendMessageToPreviousSibling;
    using Component::SendMessageToSelfAndSiblings;
    using Component::SendMessageToSiblings;
    using Component::SetActiveGeomUpdateEvent;
    using Component::SetCanDisable;
    using Component::SetCanFocus;

    // The name of a recording component, also while it is being destroyed
    // (a parent names a dying child in its detach notification).
    static const std::string& NameOf(const gui::Component& component)
    {
        return Names()[&component];
    }

    // The log's entries of one component, without the name.
    static std::vector<std::string> EventsOf(const Log& log, const std::string& who)
    {
        std::vector<std::string> events;
        for (const std::string& entry : log)
        {
            if (entry.compare(0, who.size() + 1, who + ":") == 0)
                events.push_back(entry.substr(who.size() + 1));
        }
        return events;
    }

protected:
    static std::map<const gui::Component*, std::string>& Names()
    {
        static std::map<const gui::Component*, std::string> names;
        return names;
    }

    void Write(const std::string& event)
    {
        log->push_back(name + ":" + event);
        if (action)
            action(event);
    }

    bool HandleMessage(gui::Message& message) override
    {
        Write("msg" + std::to_string(message.id));
        return onMessage ? onMessage(message) : Component::HandleMessage(message);
    }
    void OnAttachedChild(gui::Component& child) override { Write("attached " + NameOf(child)); }
    void OnDetachedChild(gui::Component& child) override { Write("detached " + NameOf(child)); }
    void OnAttachedToParent() override { Write("attached to parent"); }
    void OnDetachedFromParent() override { Write("detached from parent"); }
    void RecalcSize() override
    {
        Write("size");
        if (recalcSize)
            recalcSize(*this);
    }
    void RecalcLayout() override { Write("layout"); }
    void UpdateGeometryCache() override { Write("cache"); }
    void OnTimeDelta(double seconds) override { Write("time " + std::to_string(seconds)); }
    void OnChangedBranchVisible(bool visible) override
    {
        Write(visible ? "branch shown" : "branch hidden");
    }
    void OnChangedVisible() override { Write("visible"); }
    void OnChangedEnabled() override { Write("enabled"); }
    void OnChangedFocused() override { Write("focused"); }
    void OnChangedActive() override { Write("active"); }
    void OnChangedFlags() override { Write("flags"); }
};

} // namespace quillomard::testing_support
