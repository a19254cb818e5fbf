// How composite widgets act on their parts: the application may delete any
// of them (each is held by a gui::ComponentLink, null once it went), and a
// widget acts on those that live and works on without the others. A getter
// that hands a part out by pointer answers null for one that went; one that
// hands it out by reference requires it (LivingPart). A part the application
// detached may outlive its widget: the widget's destructor takes back what
// it gave the part (its command target, hooks, observers).
#pragma once

#include "gui/commandsender.h"
#include "gui/component.h"

#include <cstddef>
#include <initializer_list>

namespace quillomard::gui_cs0
{

// Throws InvalidUsageException, in every variant: "<the widget's class>: the
// <what> was deleted."
[[noreturn]] void ThrowPartDeleted(const gui::Component& widget, const char* what);

// The part a getter hands out by reference. A part the application deleted
// is none to hand out: asking for it is a usage error (ThrowPartDeleted),
// never a read through null.
template <typename Part>
Part& LivingPart(Part* part, const gui::Component& widget, const char* what)
{
    if (part == nullptr)
        ThrowPartDeleted(widget, what);
    return *part;
}

// The action on each part of the range that is not null, in order, with
// the part's place in the range; the forms below all come here.
template <typename Parts, typename Action>
void ForEachLivingPartAt(const Parts& parts, const Action& action)
{
    std::size_t place = 0;
    for (auto* part : parts)
    {
        if (part != nullptr)
            action(*part, place);
        ++place;
    }
}

// The action on each part of the range that is not null, in order.
template <typename Parts, typename Action>
void ForEachLivingPart(const Parts& parts, const Action& action)
{
    ForEachLivingPartAt(parts, [&action](auto& part, std::size_t) { action(part); });
}

template <typename Part, typename Action>
void ForEachLivingPart(std::initializer_list<Part*> parts, const Action& action)
{
    ForEachLivingPart<std::initializer_list<Part*>>(parts, action);
}

// The action on each part that is not null with the value of its place in
// values (as many as there are parts), in order.
template <typename Parts, typename Value, typename Action>
void ForEachLivingPart(const Parts& parts, std::initializer_list<Value> values,
                       const Action& action)
{
    ForEachLivingPartAt(parts, [&values, &action](auto& part, std::size_t place)
                        { action(part, values.begin()[place]); });
}

template <typename Part, typename Value, typename Action>
void ForEachLivingPart(std::initializer_list<Part*> parts, std::initializer_list<Value> values,
                       const Action& action)
{
    ForEachLivingPart<std::initializer_list<Part*>>(parts, values, action);
}

// The widget a part belongs to: its parent, when that is a widget of the
// kind. A part the application detached belongs to none, since it may
// outlive the widget.
template <typename Widget, typename Part>
Widget* OwnerOf(Part& part)
{
    return dynamic_cast<Widget*>(part.GetParent());
}

// Shows or hides a part while it is in the widget's tree. A part the
// application moved elsewhere keeps what the application gives it: hiding a
// window of the application's own may activate another one, whose handlers
// may delete anything, the widget among it.
inline void SetPartVisible(const gui::Component& widget, gui::Component* part, bool visible)
{
    if (part != nullptr && part->IsDescendantOf(widget))
        part->SetVisible(visible);
}

// For a widget's destructor: each part that lives and sends its commands to
// the widget sends none any more.
inline void ForgetCommandTarget(const gui::MessageHandler& widget,
                                std::initializer_list<gui::CommandSender*> parts)
{
    for (gui::CommandSender* part : parts)
        if (part != nullptr && part->GetCommandTarget() == &widget)
            part->SetCommandTarget(nullptr);
}

} // namespace quillomard::gui_cs0
